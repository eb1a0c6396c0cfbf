// The hero's content in the real scenes: the movement buttons reach their abilities, every place
// the hero plays has walls to climb and buildings to zip to, and a webbed thug holds still, fights
// again when the web is cleared, and counts as one kill however it is later beaten.
#include <gtest/gtest.h>

#include <string>

#include "content/GameLayers.h"
#include "content/Scenes.h"
#include "hero/WebBullet.h"
#include "hero/ZazavoUIManager.h"
#include "hero/vClimbManager.h"
#include "hero/vWebShooter.h"
#include "level/GameManager.h"
#include "level/Level.h"
#include "platform/Engine.h"
#include "platform/Entity.h"
#include "platform/VirtualInput.h"
#include "platform/animation/Animator.h"
#include "platform/character/BrawlerAi.h"
#include "platform/character/DamageRecord.h"
#include "platform/character/MeleeFighter.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Layers.h"
#include "platform/services/LocalAdService.h"
#include "platform/ui/UiInput.h"
#include "state/GameConstants.h"
#include "support/TestScene.h"
#include "GamePlayFixture.h"

namespace {

using namespace sky;

class HeroContentTest : public GamePlayFixture {
protected:
    // A level of the gameplay scene, started past its objective dialog.
    static void play(int levelNo) { startLevel(levelNo, 30); }
    static int climbableCount(Entity& root) {
        int n = 0;
        for (Transform* c : root.transform().children()) n += c->entity().layer == content::climbableLayer();
        return n;
    }
    static int buildingCount(Entity& root) {
        int n = 0;
        for (Transform* c : root.transform().children()) n += c->entity().layer == content::buildingLayer();
        return n;
    }
};

TEST_F(HeroContentTest, TheMovementButtonsShowAndReachTheirAbilities) {
    play(3);
    for (const char* name : {"Swing", "WebShoot", "Jump"})
        EXPECT_TRUE(find(std::string("PlayerControls/HUD/") + name).activeInHierarchy()) << name;
    EXPECT_FALSE(find("PlayerControls/HUD/Climb").activeInHierarchy()) << "no wall in front of the start";

    ASSERT_NE(vWebShooter::instance, nullptr);
    EXPECT_FALSE(find("PlayerControls/HUD/Crosshair").activeSelf()) << "no crosshair before aim";
    tap("PlayerControls/HUD/WebShoot");
    EXPECT_TRUE(vWebShooter::instance->Aiming);
    EXPECT_TRUE(find("PlayerControls/HUD/Crosshair").activeSelf());
    tap("PlayerControls/HUD/WebShoot");
    EXPECT_FALSE(vWebShooter::instance->Aiming) << "nothing under the crosshair: the second press leaves aim";

    // The jump button holds the virtual "Jump" button the combat input jumps on.
    engine().pollInput = [] { UiInput::current()->press(find("PlayerControls/HUD/Jump")); };
    skytest::runFrames(1);
    EXPECT_TRUE(input().button("Jump"));
    engine().pollInput = [] { UiInput::current()->release(find("PlayerControls/HUD/Jump")); };
    skytest::runFrames(1);
    engine().pollInput = nullptr;
    EXPECT_FALSE(input().button("Jump"));

    // The climb button starts a climb only where one is available, and lets go of it.
    ASSERT_NE(vClimbManager::instance, nullptr);
    vClimbManager::instance->OnClimbButton();
    EXPECT_FALSE(vClimbManager::instance->climbing) << "no wall in front of the start";
    // The climb press itself, with the layout held still (the HUD's modes have tests of their own).
    ZazavoUIManager::instance->setEnabled(false);
    find("PlayerControls/HUD/Climb").setActive(true);
    vClimbManager::instance->climbAvailable = true;
    tap("PlayerControls/HUD/Climb");
    EXPECT_TRUE(vClimbManager::instance->climbing);
    tap("PlayerControls/HUD/Climb");
    EXPECT_FALSE(vClimbManager::instance->climbing);
}

TEST_F(HeroContentTest, EveryPlaceHasWallsToClimbAndBuildingsToZipTo) {
    play(0);
    for (const char* env : {"Environment/CityBlocks", "Environment/Docks", "Environment/Rooftops", "Environment/Harbour"}) {
        EXPECT_GT(climbableCount(find(env)), 0) << env;
        EXPECT_GT(buildingCount(find(env)), 0) << env;
    }
    engine().loadScene("Sandbox");
    skytest::runFrames(1);
    EXPECT_GT(climbableCount(find("Street")), 0);
    EXPECT_GT(buildingCount(find("Street")), 0);
    EXPECT_GE(GameConstants::LEVELNO, vWebShooter::kFirstZipLevel) << "the Sandbox lets the hero zip";
}

TEST_F(HeroContentTest, AWebbedThugHoldsStillUntilTheWebIsClearedAndCountsOnce) {
    play(4);
    Entity& thug = find("GameLevels/Level5/Thug1");
    auto& ai = *thug.getComponent<kit::BrawlerAi>();
    auto& animator = *thug.getComponent<Animator>();
    auto& melee = *thug.getComponent<kit::MeleeFighter>();
    Level& level = *find("GameLevels/Level5").getComponent<Level>();
    // The hero stands within reach: an unwebbed thug would walk up and swing.
    thug.transform().setPosition(find("Hero").transform().position() + Vec3(0, 0, 3));

    // The hero's own web ball strikes it.
    vWebShooter& shooter = *vWebShooter::instance;
    ASSERT_TRUE(shooter.WebObject);
    Entity& ball = engine().scene()->instantiate(*shooter.WebObject, thug.transform().position() + Vec3(0, 1, -0.6f), Quat());
    auto& web = *ball.getComponent<WebBullet>();
    web.DamageLayer = shooter.EnemyLayer;
    skytest::runFrames(1);
    const int before = *level.currentKills;
    Collision struck;
    struck.entity = &thug;
    struck.transform = &thug.transform();
    web.onCollisionEnter(struck);
    EXPECT_EQ(*level.currentKills, before + 1) << "a webbed thug is a kill";
    EXPECT_NE(thug.transform().find("WebCocoon"), nullptr) << "the cocoon goes on the thug";
    skytest::runFrames(2);
    const Vec3 held = thug.transform().position();
    skytest::runSeconds(3);
    EXPECT_TRUE(animator.currentState().isName("Webbed_Stunned"));
    EXPECT_TRUE(ai.lockMovement);
    EXPECT_FALSE(melee.enabled());
    EXPECT_LT(math::distance(thug.transform().position(), held), 0.01f) << "a webbed thug does not walk";
    EXPECT_EQ(melee.requestsAccepted(), 0) << "nor swing";

    // Freed (the freeze boss clears the web), it goes for the hero again.
    animator.setBool(WebBullet::kWebbedParameter, false);
    skytest::runSeconds(3);
    EXPECT_FALSE(ai.lockMovement);
    EXPECT_TRUE(melee.enabled());
    EXPECT_GT(melee.requestsAccepted(), 0);

    // Knocked out later, the webbed thug is no second kill; a thug nobody webbed counts as usual.
    ai.takeDamage(kit::DamageRecord(1000));
    skytest::runFrames(2);
    EXPECT_EQ(*level.currentKills, before + 1);
    find("GameLevels/Level5/Thug2").getComponent<kit::BrawlerAi>()->takeDamage(kit::DamageRecord(1000));
    skytest::runFrames(2);
    EXPECT_EQ(*level.currentKills, before + 2);
}

TEST_F(HeroContentTest, AThugKnockedOutWhileWebbedStaysDown) {
    play(4);
    Entity& thug = find("GameLevels/Level5/Thug1");
    auto& ai = *thug.getComponent<kit::BrawlerAi>();
    auto& animator = *thug.getComponent<Animator>();
    animator.setBool(WebBullet::kWebbedParameter, true);
    skytest::runFrames(2);
    ai.takeDamage(kit::DamageRecord(1000));
    skytest::runFrames(2);
    EXPECT_TRUE(animator.currentState().isName("Death"));
    EXPECT_FALSE(thug.getComponent<kit::MeleeFighter>()->enabled()) << "leaving the webbed state for death gives no fists back";
}

} // namespace
