// The hero's modes and weapons: melee and shooter mode, the weapon switcher and its equip through
// the kit's action input, the shooter's aim timeout, melee weapon props, the laser sight, the
// dash to cover and the death relay.
//
// Edge cases: the next-weapon button with one weapon re-equips it; a weapon without a trigger
// action leaves the list shorter, and equipping still puts the selected weapon (never its
// neighbour's) in the hand; a mode switched twice in a frame leaves one weapon shown; aiming ends
// AimOutTime after the last shot or drag and at game over; a dash ends on the first frame whose
// distance before the move is below 0.75; a dash with no cover seen does nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/LockOn_Target.h"
#include "hero/ActivateWeapon.h"
#include "hero/ModeSwitcher.h"
#include "hero/ShowLaserOnAimOnly.h"
#include "hero/ShowWeapon.h"
#include "hero/raycasting.h"
#include "hero/vCoverShooterInput.h"
#include "hero/vSendDeathMsg.h"
#include "hero/vWeaponSwitcher.h"
#include "platform/Engine.h"
#include "platform/Entity.h"
#include "platform/Methods.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/StateInfo.h"
#include "platform/character/GunHandler.h"
#include "platform/character/HeldAction.h"
#include "platform/character/HeroCombatInput.h"
#include "platform/character/HeroController.h"
#include "platform/character/RangedWeapon.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "state/GameConstants.h"
#include "support/TestScene.h"

namespace {

using sky::Vec3;
using sky::kit::RangedWeapon;

// A hero with the kit's controller, input and shooter manager, the lock-on and the mode switch;
// ranged weapons under the hand, each with a trigger-action child unless asked otherwise; the
// three HUD groups of the mode switch.
class WeaponTest : public ::testing::Test {
protected:
    // The pending equip press and the game-over flag are static, so they outlive the fixture. A
    // value left set here would leak into whichever test runs next.
    void TearDown() override {
        sky::kit::HeroCombatInput::equipPressed = 0;
        GameConstants::isGameOver = false;
    }
    // Builds the scene with one gun per entry of withAction, where false leaves that gun without
    // its trigger-action child. Two frames then run, so a test starts from components that have
    // already had their first updates.
    void build(std::vector<bool> withAction) {
        sky::Layers::reset();
        skytest::loadScene([&, withAction](sky::Scene& s) {
            sky::Entity& h = s.createEntity("Hero");
            h.tag = "Player";
            hero = &h.addComponent<sky::kit::HeroController>();
            input = &h.addComponent<sky::kit::HeroCombatInput>();
            guns = &h.addComponent<sky::kit::GunHandler>();
            lockOn = &h.addComponent<LockOn_Target>();
            modes = &h.addComponent<ModeSwitcher>();
            // The list is refilled from this scene, so pointers from an earlier build in the same
            // test can't linger.
            guns_.clear();
            for (size_t i = 0; i < withAction.size(); ++i) {
                sky::Entity& g = s.createEntity("Gun" + std::to_string(i), &h.transform());
                guns_.push_back(&g.addComponent<RangedWeapon>());
                if (withAction[i]) s.createEntity("Equip", &g.transform()).addComponent<sky::kit::HeldAction>();
                // Filled in the same order as guns_, so CurrentWeaponIndex i means guns_[i] in the
                // tests.
                modes->weapons.emplace_back(guns_.back());
            }
            modes->Melee = &s.createEntity("Melee");
            modes->Shooter = &s.createEntity("Shooter");
            modes->TouchPad = &s.createEntity("TouchPad");
        });
        skytest::runFrames(2);
    }
    // A destroyed component may still be listed for the moment, so those are skipped. Null means
    // no live switcher, which is what the tests expect after a return to melee mode.
    vWeaponSwitcher* switcher() const {
        for (vWeaponSwitcher* w : hero->entity().getComponents<vWeaponSwitcher>())
            if (!w->destroyed()) return w;
        return nullptr;
    }
    // Counting, instead of asking one gun, lets a test that expects 1 fail both when no gun is
    // shown and when a second one was left visible.
    int shownGuns() const {
        int n = 0;
        for (RangedWeapon* g : guns_) n += g->shown() ? 1 : 0;
        return n;
    }

    // Set by build and owned by the scene, so these are null until a test has called it.
    sky::kit::HeroController* hero = nullptr;
    sky::kit::HeroCombatInput* input = nullptr;
    sky::kit::GunHandler* guns = nullptr;
    LockOn_Target* lockOn = nullptr;
    ModeSwitcher* modes = nullptr;
    std::vector<RangedWeapon*> guns_;
};

// Follows a whole round trip. Entering shooter mode acts on the HUD groups and the lock-on at
// once, but the gun reaches the hand a frame later, when the action input consumes the press.
TEST_F(WeaponTest, MeleeAtStartThenShooterEquipsTheWeaponThroughTheActionInput) {
    build({true, true});
    EXPECT_FALSE(modes->SMode);
    EXPECT_TRUE(lockOn->enabled());
    EXPECT_TRUE(modes->Melee->activeSelf());
    EXPECT_FALSE(modes->Shooter->activeSelf());
    EXPECT_TRUE(modes->TouchPad->activeSelf());
    EXPECT_EQ(shownGuns(), 0);

    // Picks the second gun, so the result can't be confused with the fallback to the first one.
    modes->CurrentWeaponIndex = 1;
    modes->SetShooterMode();
    EXPECT_FALSE(lockOn->enabled());
    EXPECT_FALSE(modes->Melee->activeSelf());
    EXPECT_TRUE(modes->Shooter->activeSelf());
    EXPECT_TRUE(modes->TouchPad->activeSelf());
    ASSERT_NE(switcher(), nullptr);
    // Has to be read before the next frame, because the action input sets the value back to 0 when
    // it takes the press.
    EXPECT_EQ(sky::kit::HeroCombatInput::equipPressed, sky::kit::HeroCombatInput::kEquipCode);
    skytest::runFrames(1);
    EXPECT_EQ(sky::kit::HeroCombatInput::equipPressed, 0) << "the action input took the press";
    EXPECT_EQ(guns->currentWeapon.get(), guns_[1]);
    EXPECT_TRUE(guns_[1]->shown());
    EXPECT_EQ(shownGuns(), 1);

    modes->ToggleMode();
    skytest::runFrames(1);
    EXPECT_FALSE(modes->SMode);
    EXPECT_TRUE(lockOn->enabled());
    EXPECT_EQ(shownGuns(), 0);
    EXPECT_EQ(guns->currentWeapon.get(), nullptr) << "no hidden gun left in the hand";
    EXPECT_EQ(switcher(), nullptr);
}

// No frame runs between the two calls, so the first switcher has had no update when the second
// call replaces it. The index changes from one call to the other, which shows that the later
// choice wins.
TEST_F(WeaponTest, ModeSwitchedTwiceInAFrameLeavesOneSwitcherAndOneWeapon) {
    build({true, true});
    modes->SetShooterMode();
    modes->CurrentWeaponIndex = 1;
    modes->SetShooterMode();
    skytest::runFrames(2);
    // Counts the components directly instead of going through switcher(), which would stop at the
    // first live one and hide a duplicate.
    EXPECT_EQ(hero->entity().getComponents<vWeaponSwitcher>().size(), 1u);
    EXPECT_EQ(shownGuns(), 1);
    EXPECT_EQ(guns->currentWeapon.get(), guns_[1]);
}

// With two guns the valid indices are 0 and 1, so 7 is out of range and must lead to guns_[0].
TEST_F(WeaponTest, WeaponIndexOutsideTheListFallsBackToTheFirst) {
    build({true, true});
    modes->CurrentWeaponIndex = 7;
    modes->SetShooterMode();
    skytest::runFrames(1);
    EXPECT_EQ(guns->currentWeapon.get(), guns_[0]);
}

// Adds its switchers by hand instead of entering shooter mode, which gives the test control over
// the weapon list and the moment of the start.
TEST_F(WeaponTest, NextWeaponCyclesAndWrapsAndOneWeaponReEquipsItself) {
    build({true, true, true});
    auto& w = hero->entity().addComponent<vWeaponSwitcher>();
    // The list is filled before doStart, so that the start already works on the full set of guns.
    for (RangedWeapon* g : guns_) w.weapons.emplace_back(g);
    w.doStart();
    skytest::runFrames(1);
    std::vector<RangedWeapon*> held;
    for (int i = 0; i < 4; ++i) {
        w.ChangeWeaponButtonClick();
        // The click only requests the equip. A frame has to pass before the hand holds the new
        // gun.
        skytest::runFrames(1);
        held.push_back(guns->currentWeapon.get());
        EXPECT_EQ(shownGuns(), 1);
    }
    // With three guns the four clicks select index 1, 2, 0 and 1, so the third click shows the
    // wrap and the fourth that cycling goes on after it.
    EXPECT_EQ(held, (std::vector<RangedWeapon*>{guns_[1], guns_[2], guns_[0], guns_[1]}));

    // A list of one wraps from index 0 straight back to 0. The index alone would not show that
    // anything happened, so the press is checked as well.
    auto& one = hero->entity().addComponent<vWeaponSwitcher>();
    one.weapons.emplace_back(guns_[2]);
    one.doStart();
    // Lets the action input take a press made by the start, so the code read below comes from the
    // click.
    skytest::runFrames(1);
    one.ChangeWeaponButtonClick();
    EXPECT_EQ(one.selectedWeaponIndex, 0);
    EXPECT_EQ(sky::kit::HeroCombatInput::equipPressed, sky::kit::HeroCombatInput::kEquipCode);
    skytest::runFrames(1);
    EXPECT_EQ(guns->currentWeapon.get(), guns_[2]);
    EXPECT_TRUE(guns_[2]->shown());
}

// The gun without an action stands first, which shifts the action list against the weapon list:
// its entries 0 and 1 belong to guns 1 and 2. Looking up an action by weapon index would therefore
// pick a neighbour's or run past the end.
TEST_F(WeaponTest, WeaponWithoutTriggerActionStillPutsTheSelectedWeaponInTheHand) {
    build({false, true, true});
    auto& w = hero->entity().addComponent<vWeaponSwitcher>();
    for (RangedWeapon* g : guns_) w.weapons.emplace_back(g);
    w.selectedWeaponIndex = 1;
    w.doStart();
    EXPECT_EQ(w.triggerActionList.size(), 2u) << "the weapon without one has no entry";
    skytest::runFrames(1);
    EXPECT_EQ(guns->currentWeapon.get(), guns_[1]) << "index 1 of the shorter list is the third gun's";

    w.ChangeWeaponButtonClick();
    skytest::runFrames(1);
    EXPECT_EQ(guns->currentWeapon.get(), guns_[2]) << "index 2 lies past the shorter list";
    // From index 2 the selection wraps to 0, the gun that has no action to trigger, so it must
    // reach the hand by another way than the press.
    w.ChangeWeaponButtonClick();
    skytest::runFrames(1);
    EXPECT_EQ(guns->currentWeapon.get(), guns_[0]) << "equipped directly";
    EXPECT_EQ(shownGuns(), 1);
}

// Checks the timeout from both sides: 0.9 s after the last activity the hero still aims, and at
// about 1.1 s he has stopped.
TEST_F(WeaponTest, ShooterAimEndsAimOutTimeAfterTheLastShotOrDragAndAtGameOver) {
    build({true});
    auto& aim = hero->entity().addComponent<vCoverShooterInput>();
    skytest::runFrames(1);
    aim.GetInShootMode();
    EXPECT_TRUE(guns->alwaysAiming);
    skytest::runSeconds(0.9);
    EXPECT_TRUE(guns->alwaysAiming);
    skytest::runSeconds(0.2);
    EXPECT_FALSE(guns->alwaysAiming);
    // About 1.1 s have passed, yet the timer reads exactly the limit, so it stands there once
    // aiming has ended instead of running on.
    EXPECT_FLOAT_EQ(aim.timeSinceLastShot, aim.AimOutTime);

    aim.GetInShootMode();
    aim.TouchPad_PointerDown();
    // Three seconds are far beyond the timeout, so only the held pointer can explain that aiming
    // goes on.
    skytest::runSeconds(3);
    EXPECT_TRUE(guns->alwaysAiming) << "held by the drag";
    // Releasing the pointer starts a full timeout. Had the three seconds of dragging counted,
    // aiming would be over before the check at 0.9 s.
    aim.TouchPad_PointerUP();
    skytest::runSeconds(0.9);
    EXPECT_TRUE(guns->alwaysAiming);
    skytest::runSeconds(0.2);
    EXPECT_FALSE(guns->alwaysAiming);

    aim.GetInShootMode();
    aim.TouchPad_PointerDown();
    // The pointer is still down and would keep the aim alive. Two frames are also too short for
    // the timeout, so the game-over flag must be what ends it.
    GameConstants::isGameOver = true;
    skytest::runFrames(2);
    EXPECT_FALSE(guns->alwaysAiming);
}

// Sets alwaysAiming by hand, without the shooter input, so the laser is tested against that flag
// alone and has one frame to follow each change.
TEST_F(WeaponTest, LaserShowsOnlyWhileAiming) {
    build({true});
    guns->equip(*guns_[0]);
    sky::Entity& laser = sky::engine().scene()->createEntity("Laser", &guns_[0]->transform());
    auto& sight = guns_[0]->entity().addComponent<ShowLaserOnAimOnly>();
    sight.laser = &laser;
    skytest::runFrames(1);
    EXPECT_FALSE(laser.activeSelf());
    guns->alwaysAiming = true;
    skytest::runFrames(1);
    EXPECT_TRUE(laser.activeSelf());
    guns->alwaysAiming = false;
    skytest::runFrames(1);
    EXPECT_FALSE(laser.activeSelf());
}

// --- melee weapon props --------------------------------------------------------------------------

TEST(MeleeWeapons, ActivateWeaponShowsAndHidesAsItsActionSays) {
    sky::Animator* anim = nullptr;
    ShowWeapon* props = nullptr;
    skytest::loadScene([&](sky::Scene& s) {
        sky::Entity& h = s.createEntity("Hero");
        auto c = std::make_shared<sky::AnimatorController>("Fighter");
        c->addState("Idle", 1, true);
        anim = &h.addComponent<sky::Animator>(c);
        // The props component sits on a child of the animator's entity. The hook is handed just
        // the animator, so it has to find the props below it.
        sky::Entity& rig = s.createEntity("Rig", &h.transform());
        props = &rig.addComponent<ShowWeapon>();
        props->Weapons = {&s.createEntity("Bat", &rig.transform()), &s.createEntity("Pipe", &rig.transform())};
    });
    skytest::runFrames(1);
    // Nothing in the setup hides the props, so their being inactive here is the work of the
    // component's own start.
    EXPECT_FALSE(props->Weapons[0]->activeSelf());
    EXPECT_FALSE(props->Weapons[1]->activeSelf());

    // One row per action: the prop's state beforehand, then the state expected after entering and
    // after leaving the animation state.
    struct Case {
        wAction action;
        bool before, afterEnter, afterExit;
    };
    const sky::StateInfo info;
    // Each starting value is the opposite of what the action brings about, so an action that did
    // nothing would fail. Hide, for example, leaves a shown prop alone on entry and hides it on
    // exit.
    for (Case c : {Case{wAction::Show, false, true, true}, Case{wAction::Hide, true, true, false},
                   Case{wAction::Show_Hide, false, true, false}, Case{wAction::HideOnStart, true, false, false}}) {
        ActivateWeapon hook;
        hook.Action = c.action;
        // IDs count from 0, so 1 is the second prop. The first stays hidden throughout and reveals
        // a hook that touches the wrong one.
        hook.Weapon_ID = 1;
        props->Weapons[1]->setActive(c.before);
        hook.onStateEnter(*anim, info);
        EXPECT_EQ(props->Weapons[1]->activeSelf(), c.afterEnter) << static_cast<int>(c.action);
        hook.onStateExit(*anim, info);
        EXPECT_EQ(props->Weapons[1]->activeSelf(), c.afterExit) << static_cast<int>(c.action);
        EXPECT_FALSE(props->Weapons[0]->activeSelf());
    }
    // With two props the valid IDs are 0 and 1. No expectation follows, since it is enough that 5
    // and -1 are ignored without a crash.
    ActivateWeapon outOfRange;
    outOfRange.Weapon_ID = 5;
    outOfRange.onStateEnter(*anim, info);
    props->ShowMeleeWeapon(-1);
}

// --- the dash to cover ---------------------------------------------------------------------------

class DashTest : public ::testing::Test {
protected:
    void SetUp() override {
        sky::Layers::reset();
        skytest::loadScene([this](sky::Scene& s) {
            sky::Entity& h = s.createEntity("Hero");
            player = &h;
            sky::Entity& eye = s.createEntity("Eye", &h.transform());
            // Raises the eye to the height of the crate's centre, so a level look along z meets
            // the box, whose near face is at z = 19.
            eye.transform().setLocalPosition({0, 1, 0});
            dash = &eye.addComponent<raycasting>();
            dash->Player = &h;
            dash->MoveParticle = &s.createEntity("DashEffect");
            // Hidden by hand, so that finding it active later proves a dash has started.
            dash->MoveParticle->setActive(false);
            crate = &s.createEntity("Crate");
            crate->transform().setPosition({0, 1, 20});
            crate->addComponent<sky::BoxCollider>(Vec3(2, 2, 2));
        });
        skytest::runFrames(1);
    }
    // SetUp has already run a frame with the crate untagged, so a test must run another one after
    // this call before the eye can recognise the cover.
    void coverTag(const char* tag) { crate->tag = tag; }
    float z() const { return player->transform().position().z; }

    sky::Entity* player = nullptr;
    sky::Entity* crate = nullptr;
    raycasting* dash = nullptr;
};

// The distance starts at about 20.02 and is halved to 10.01, 5.01, 2.50, 1.25 and 0.63. The last
// value is the first one below the arrival limit, so the dash ends in that frame.
TEST_F(DashTest, HalvesTheDistanceEachFrameAndStopsBelowThreeQuarters) {
    coverTag("cover");
    skytest::runFrames(1);
    ASSERT_EQ(dash->lookingAtCover.get(), crate);
    dash->Dash();
    // From 20 m (less 1 m of height): each frame moves half of the distance measured before it.
    std::vector<float> distances;
    // The cap of 12 frames keeps a dash that never arrives from hanging the test. The distance is
    // taken before the frame, as the arrival rule also looks at the distance before the move.
    for (int i = 0; i < 12 && dash->dashtowards; ++i) {
        distances.push_back(sky::math::distance(player->transform().position(), crate->transform().position()));
        skytest::runFrames(1);
        EXPECT_TRUE(dash->MoveParticle->activeSelf());
    }
    EXPECT_FALSE(dash->dashtowards);
    // Stops here if too few samples were taken, because the unsigned size() - 2 further down would
    // wrap round.
    ASSERT_GE(distances.size(), 2u);
    for (size_t i = 0; i + 1 < distances.size(); ++i) EXPECT_NEAR(distances[i + 1], distances[i] / 2, 1e-3f);
    EXPECT_LT(distances.back(), raycasting::kArrival);
    EXPECT_GE(distances[distances.size() - 2], raycasting::kArrival);
    // The effect outlives the dash by about a second: it is still there after 0.9 s and gone after
    // 1.1 s.
    skytest::runSeconds(0.9);
    EXPECT_TRUE(dash->MoveParticle->activeSelf());
    skytest::runSeconds(0.2);
    EXPECT_FALSE(dash->MoveParticle->activeSelf());
}

TEST_F(DashTest, NoCoverSeenMeansNoDash) {
    coverTag("Cover");  // the tag is compared exactly
    skytest::runFrames(1);
    dash->Dash();
    skytest::runFrames(3);
    EXPECT_FALSE(dash->dashtowards);
    EXPECT_EQ(z(), 0);
    EXPECT_FALSE(dash->MoveParticle->activeSelf());
}

// Turning the eye by 180 degrees puts the crate behind it, and the remembered target must survive
// that. The dash is then started by the key, not by a call to Dash.
TEST_F(DashTest, CoverSeenOnceIsRememberedAndTheGKeyDashes) {
    coverTag("cover");
    skytest::runFrames(1);
    dash->transform().setLocalEulerAngles({0, 180, 0});
    skytest::runFrames(1);
    EXPECT_EQ(dash->lookingAtCover.get(), crate);
    sky::input().pressKey("g");
    skytest::runFrames(1);
    sky::input().releaseKey("g");
    skytest::runFrames(20);
    // The halving steps bring z to about 10, 15, 17.5 and 18.75, so 18 is passed on the fourth
    // move and 20 frames are ample.
    EXPECT_GT(z(), 18);
}

// --- the death relay -----------------------------------------------------------------------------

class DeathListener : public sky::Behaviour {
    SKY_COMPONENT(DeathListener, sky::Behaviour)
public:
    // A counter instead of a flag, so a message delivered twice to the same listener would show.
    int deaths = 0;
    void OnEnemyDeath() { ++deaths; }
};
// The relay sends its message by name, so the handler must be registered under the exact text held
// in the relay's MSG.
SKY_METHODS(DeathListener) { m.add("OnEnemyDeath", &DeathListener::OnEnemyDeath); }

// The chain is Objective, Spawner, Thug, with the relay on the Thug. Each of the three must hear
// the death exactly once.
TEST(DeathRelay, TellsTheEnemyItselfAndEveryAncestor) {
    DeathListener* spawner = nullptr;
    DeathListener* objective = nullptr;
    DeathListener* self = nullptr;
    DeathListener* bystander = nullptr;
    vSendDeathMsg* relay = nullptr;
    skytest::loadScene([&](sky::Scene& s) {
        sky::Entity& o = s.createEntity("Objective");
        objective = &o.addComponent<DeathListener>();
        sky::Entity& sp = s.createEntity("Spawner", &o.transform());
        spawner = &sp.addComponent<DeathListener>();
        sky::Entity& e = s.createEntity("Thug", &sp.transform());
        self = &e.addComponent<DeathListener>();
        relay = &e.addComponent<vSendDeathMsg>();
        // A sibling of the Thug: it shares his ancestors but is not one of them, so a message
        // spread downwards from the Spawner would be caught here.
        bystander = &s.createEntity("Other", &sp.transform()).addComponent<DeathListener>();
    });
    skytest::runFrames(1);
    relay->SendDeathMSG();
    EXPECT_EQ(self->deaths, 1);
    EXPECT_EQ(spawner->deaths, 1);
    EXPECT_EQ(objective->deaths, 1);
    EXPECT_EQ(bystander->deaths, 0);
    // A name nobody has registered must pass quietly and leave the earlier count as it was.
    relay->MSG = "NobodyListens";
    relay->SendDeathMSG();
    EXPECT_EQ(spawner->deaths, 1);
}

} // namespace
