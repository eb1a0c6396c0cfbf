// The swing, mode and weapon content in the real scenes: every gun can be equipped through its own
// trigger action and has a laser sight, every level enemy reports its death, and the dash
// button carries the hero to the cover it looks at.
#include <gtest/gtest.h>

#include <string>

#include "content/Scenes.h"
#include "enemies/Enemy.h"
#include "hero/ModeSwitcher.h"
#include "hero/ShowLaserOnAimOnly.h"
#include "hero/vSendDeathMsg.h"
#include "level/GameManager.h"
#include "platform/Engine.h"
#include "platform/Entity.h"
#include "platform/Scene.h"
#include "platform/character/BrawlerAi.h"
#include "platform/character/HeldAction.h"
#include "platform/character/RangedWeapon.h"
#include "platform/physics/Layers.h"
#include "platform/services/LocalAdService.h"
#include "platform/ui/UiInput.h"
#include "state/GameConstants.h"
#include "support/TestScene.h"
#include "GamePlayFixture.h"

namespace {

using namespace sky;

// Loads the GamePlay and Sandbox scenes and checks links that exist only once a scene is built.
// Each test loads its scene, runs a frame, then finds objects by name or path, so renaming one in
// the content breaks the lookup here. The first two tests only inspect how weapons and enemies are
// put together; the last one presses a HUD button and follows the hero's position.
class SwingContentTest : public GamePlayFixture {
protected:
};

TEST_F(SwingContentTest, EveryGunHasItsOwnTriggerActionAndALaserSight) {
    engine().loadScene("GamePlay");
    skytest::runFrames(1);
    auto* modes = find("Hero").getComponent<ModeSwitcher>();
    ASSERT_NE(modes, nullptr);
    // The count is exact, so adding or removing a weapon means changing it here too.
    ASSERT_EQ(modes->weapons.size(), 2u);
    for (const auto& ref : modes->weapons) {
        kit::RangedWeapon* gun = ref.get();
        ASSERT_NE(gun, nullptr);
        SCOPED_TRACE(gun->entity().name);
        auto* action = gun->entity().getComponentInChildren<kit::HeldAction>(true);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->weaponToEquip.get(), gun) << "the action equips the gun it sits under";
        auto* sight = gun->entity().getComponent<ShowLaserOnAimOnly>();
        ASSERT_NE(sight, nullptr);
        EXPECT_NE(sight->laser.get(), nullptr);
    }
}

TEST_F(SwingContentTest, EveryLevelEnemyReportsItsDeath) {
    engine().loadScene("GamePlay");
    skytest::runFrames(1);
    int enemies = 0;
    // Looks only at direct children of each level; an enemy nested one step deeper would be passed
    // over.
    for (Transform* level : find("GameLevels").transform().children())
        for (Transform* t : level->children()) {
            Entity& e = t->entity();
            if (!e.getComponent<kit::BrawlerAi>() && !e.getComponent<Enemy>()) continue;
            ++enemies;
            EXPECT_NE(e.getComponent<vSendDeathMsg>(), nullptr) << e.path();
        }
    // Keeps the test from passing on an empty search, where the loop would have checked nothing.
    EXPECT_GT(enemies, 0);
}

TEST_F(SwingContentTest, TheDashButtonCarriesTheHeroToTheCoverAhead) {
    engine().loadScene("Sandbox");
    skytest::runFrames(1);
    Entity& hero = find("Hero");
    // The hero's start is derived from this position: the factor (1, 0, 1) sets the height to 0,
    // and taking 3 off z puts the hero on the wall's lower z side.
    Entity& cover = find("SwingHooks/CoverWall");
    // Facing the cover wall from 3 m.
    hero.transform().setPosition(cover.transform().position() * Vec3(1, 0, 1) - Vec3(0, 0, 3));
    skytest::runFrames(2);
    EXPECT_FALSE(find("Hero/DashEffect").activeSelf());
    tap("HUD/CombatControls/Dash");
    EXPECT_TRUE(find("Hero/DashEffect").activeSelf()) << "the dash effect shows on the way";
    skytest::runFrames(10);
    const Vec3 d = hero.transform().position() - cover.transform().position();
    // The gap starts at 3 on z, so a hero that never moved fails. The distance runs to the cover's
    // origin, not its surface, hence the tolerance.
    EXPECT_LT(std::abs(d.z), 1.5f) << "the hero is at the cover";
}

} // namespace
