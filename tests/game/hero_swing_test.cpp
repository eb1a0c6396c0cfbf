// Web swinging: the swing button's launch and its locks, the two ways a swing ends, the head
// probe, and the seven swing-state hooks.
//
// Edge cases: a second press within a second of an accepted one is ignored even after the swing
// ended; a press during a zip is ignored; the upward launch holds at exactly 180 m and not above;
// a wall within the probe ends the swing at once with gravity still off and the web hidden; an
// EnableOnly or DisableOnly root-motion state leaves root motion as entry set it; a normal end
// gives back only the lock-on the swing took.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "combat/LockOn_Target.h"
#include "hero/DisableGravity.h"
#include "hero/FlipCheck.h"
#include "hero/FlyRootMotion.h"
#include "hero/Jumping.h"
#include "hero/ResetSwing.h"
#include "hero/VSwingManager.h"
#include "hero/vSwingRootMotions.h"
#include "hero/vSwingState.h"
#include "hero/vWebRenderer.h"
#include "hero/vWebShooter.h"
#include "platform/Engine.h"
#include "platform/Entity.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/StateInfo.h"
#include "platform/character/HeroCombatInput.h"
#include "platform/character/HeroController.h"
#include "platform/character/OrbitCamera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/LineDrawer.h"
#include "support/TestScene.h"

namespace {

using sky::Vec3;

// The number is free to choose, but the wall and the head probe must share it: build() names the
// layer "Climbable", puts the test wall on it and limits the probe's mask to it. Ground and glass
// stay off it, so the probe passes over them.
constexpr int kWallLayer = 9;
// Forward speed of the fixture's swing state.
constexpr float kSwingSpeed = 10;

// The smallest controller that can swing. The doSwing trigger takes Idle to Swing, and clearing
// the Swing bool brings it back, so that bool has to be true by the time the state is entered or
// the swing would leave it again.
std::shared_ptr<const sky::AnimatorController> swingAnimator() {
    auto c = std::make_shared<sky::AnimatorController>("Swinger");
    c->addBool("IsGrounded", true);
    c->addFloat("GroundDistance");
    c->addTrigger("doSwing");
    // Only Swing drives a transition here. The other bools are declared so that the manager and
    // the state hooks have parameters to write and the tests have something to read back.
    for (const char* b : {"Swing", "FallingFromSwing", "OnFlip", "isClimbing", "IsJumping"}) c->addBool(b);
    c->addState("Idle", 1, true);
    c->addState("Swing", 1, true).withRootMotion({0, 0, kSwingSpeed});
    c->addTransition("Idle", "Swing").whenTrigger("doSwing");
    c->addTransition("Swing", "Idle").whenFalse("Swing");
    c->setDefaultState("Idle");
    return c;
}

// Ground, a hero with the swing manager, its head probe looking along +z, the lock-on, a web line
// shown as a swing would show it, and the follow camera. A wall on the probe's layer is added
// per test.
class SwingTest : public ::testing::Test {
protected:
    void SetUp() override { build(); }
    // Takes the z of the wall's near face; zero or less means no wall. SetUp has already built a
    // scene without one, so a test that calls this again gets a new scene and every pointer member
    // reassigned. References taken before the second call must not be used after it.
    void build(float wallFront = -1) {
        // The reset has to come before the naming, or it would wipe the "Climbable" name again.
        sky::Layers::reset();
        sky::Layers::setName(kWallLayer, "Climbable");
        skytest::loadScene([this, wallFront](sky::Scene& s) {
            sky::Entity& g = s.createEntity("Ground");
            g.transform().setPosition({0, -0.5f, 0});
            g.addComponent<sky::BoxCollider>(Vec3(200, 1, 400));
            if (wallFront > 0) wallAt(s, wallFront);

            sky::Entity& h = s.createEntity("Hero");
            h.tag = "Player";
            body = &h.addComponent<sky::RigidBody>();
            body->setMass(70);
            body->setFreezeRotation(true);
            h.addComponent<sky::CapsuleCollider>(0.35f, 1.8f, Vec3(0, 0.9f, 0));
            anim = &h.addComponent<sky::Animator>(swingAnimator());
            // swingsStarted() counts the animator's lines in the trace, so the animator has to be
            // traced.
            anim->traced = true;
            hero = &h.addComponent<sky::kit::HeroController>();
            h.addComponent<sky::kit::HeroCombatInput>();
            lockOn = &h.addComponent<LockOn_Target>();
            swing = &h.addComponent<VSwingManager>();
            // A child of the hero, so the probe's origin travels with him at 1.7 m above his feet.
            sky::Entity& head = s.createEntity("Head", &h.transform());
            head.transform().setLocalPosition({0, 1.7f, 0});
            swing->headRayCast = &head.transform();
            swing->headlayer = sky::LayerMask::of(kWallLayer);

            // The fixture's Swing state carries no hooks, so nothing shows this line when the
            // state is entered. Tests that check the line is hidden at the end switch it on by
            // hand first.
            sky::Entity& l = s.createEntity("WebLine", &h.transform());
            line = &l.addComponent<sky::LineDrawer>();
            web = &h.addComponent<vWebRenderer>();
            web->line = line;

            sky::Entity& c = s.createEntity("MainCamera");
            cam = &c.addComponent<sky::kit::OrbitCamera>();
            cam->target = &h.transform();
        });
        // Opened after the scene is loaded, so the counting helpers see only what happens from
        // here on. The two frames let the components start before a test presses anything.
        sky::engine().trace.openInMemory();
        skytest::runFrames(2);
    }
    void TearDown() override { sky::engine().trace.close(); }

    // The box is 1 m thick and placed by its centre, hence the half metre added to frontZ: a front
    // at 4 gives a centre at 4.5 and a wall from 4 to 5. Its 200 m height, centred at 100, reaches
    // from the ground to 200.
    static void wallAt(sky::Scene& s, float frontZ) {
        sky::Entity& w = s.createEntity("Wall");
        w.layer = kWallLayer;
        // Tall: the launch carries the hero up at 35 m/s.
        w.transform().setPosition({0, 100, frontZ + 0.5f});
        w.addComponent<sky::BoxCollider>(Vec3(20, 200, 1));
    }
    // Counts log lines whose text equals the message exactly, since the trace was last opened.
    int debugLines(const std::string& message) const {
        int n = 0;
        for (const std::string& s : sky::engine().trace.memoryLines()) {
            auto j = nlohmann::json::parse(s);
            if (j["type"] == "log" && j["message"] == message) ++n;
        }
        return n;
    }
    // Counts trace lines that name doSwing. The tests take this as the number of accepted presses,
    // so an ignored press must not touch the trigger at all.
    int swingsStarted() const {
        int n = 0;
        for (const std::string& s : sky::engine().trace.memoryLines()) {
            auto j = nlohmann::json::parse(s);
            if (j["type"] == "anim" && j["parameter"] == "doSwing") ++n;
        }
        return n;
    }

    // The scene owns all of these; the fixture only points at them, and build() fills them in.
    sky::RigidBody* body = nullptr;
    sky::Animator* anim = nullptr;
    sky::kit::HeroController* hero = nullptr;
    LockOn_Target* lockOn = nullptr;
    VSwingManager* swing = nullptr;
    sky::LineDrawer* line = nullptr;
    vWebRenderer* web = nullptr;
    sky::kit::OrbitCamera* cam = nullptr;
};

// Everything up to the velocity checks is read without running a frame, so the press itself has to
// do all of it. No physics step has touched the velocity yet, which is why it can be compared
// exactly. The frames afterwards let the animator reach the Swing state and the hero move.
TEST_F(SwingTest, PressStartsASwingWithGravityOffCameraLockedAndLockOnOff) {
    swing->SwingButtonDown();
    EXPECT_TRUE(swing->isSwinging);
    EXPECT_FALSE(swing->cangetInput);
    EXPECT_TRUE(anim->getBool("Swing"));
    EXPECT_FALSE(anim->getBool("FallingFromSwing"));
    EXPECT_TRUE(anim->applyRootMotion);
    EXPECT_TRUE(hero->isSwinging);
    EXPECT_FALSE(hero->gravityAndCollisionOn());
    EXPECT_TRUE(cam->lockCamera);
    EXPECT_FALSE(lockOn->enabled());
    EXPECT_EQ(body->velocity().z, VSwingManager::kLaunchForward);
    EXPECT_EQ(body->velocity().y, VSwingManager::kLaunchUp);
    skytest::runFrames(3);
    EXPECT_TRUE(anim->isInState("Swing"));
    EXPECT_GT(hero->transform().position().z, 0.1f);
}

// Sideways speed is kept, while the other two axes are replaced, not added to. From (3, -7, -2)
// the result is (3, 35, 35) at height 180 and (3, 0, 35) at 180.01: even above the limit the old
// fall of -7 is dropped.
TEST_F(SwingTest, LaunchGoesUpOnlyAtOrBelow180AndAlwaysAlongWorldZ) {
    struct Case {
        float y;
        float up;
    };
    for (Case c : {Case{0, 35}, Case{179.9f, 35}, Case{180, 35}, Case{180.01f, 0}, Case{400, 0}}) {
        const Vec3 v = VSwingManager::launchVelocity({3, -7, -2}, c.y);
        EXPECT_EQ(v, Vec3(3, c.up, 35)) << "at height " << c.y;
    }
}

// The lock is timed from the accepted press, not from the end of the swing. Pressed at 0 s and
// ended at 0.3 s, the swing leaves the press at 0.6 s ignored, yet input is open again at 1.1 s; a
// second counted from the end would last until 1.3 s.
TEST_F(SwingTest, SecondPressWithinASecondIsIgnoredEvenAfterTheSwingEnded) {
    swing->SwingButtonDown();
    skytest::runSeconds(0.3);
    swing->ExitSwing();
    skytest::runSeconds(0.3);
    swing->SwingButtonDown();
    EXPECT_FALSE(swing->isSwinging);
    EXPECT_EQ(swingsStarted(), 1);
    skytest::runSeconds(0.5);
    EXPECT_TRUE(swing->cangetInput);
    swing->SwingButtonDown();
    EXPECT_TRUE(swing->isSwinging);
    EXPECT_EQ(swingsStarted(), 2);
}

TEST_F(SwingTest, PressWhileSwingingOrZippingIsIgnored) {
    swing->SwingButtonDown();
    // Outlasts the one-second lock, so that only the running swing, and later only the zip, can be
    // the reason a press is refused.
    skytest::runSeconds(1.1);
    ASSERT_TRUE(swing->cangetInput);
    swing->SwingButtonDown();
    EXPECT_EQ(swingsStarted(), 1) << "already swinging";
    swing->ExitSwing();

    sky::Entity& shooterObject = sky::engine().scene()->createEntity("Shooter");
    vWebShooter& zip = shooterObject.addComponent<vWebShooter>();
    skytest::runFrames(1);
    // Set by hand to stand for a zip under way; no zip is actually launched.
    zip.inFlight = true;
    swing->SwingButtonDown();
    EXPECT_FALSE(swing->isSwinging);
    EXPECT_TRUE(swing->cangetInput) << "an ignored press does not lock the button";
    zip.inFlight = false;
}

// ExitSwing() settles everything but the falling flag at once. That flag runs on a timer, so it is
// checked on both sides of three seconds: still set at 2.9 s, cleared by 3.1 s.
TEST_F(SwingTest, NormalEndFallsWithGravityBackAndFallingFlagForThreeSeconds) {
    swing->SwingButtonDown();
    line->setEnabled(true);
    skytest::runSeconds(0.5);
    swing->ExitSwing();
    EXPECT_FALSE(swing->isSwinging);
    EXPECT_FALSE(hero->isSwinging);
    EXPECT_TRUE(hero->gravityAndCollisionOn());
    EXPECT_FALSE(anim->getBool("Swing"));
    EXPECT_TRUE(anim->getBool("FallingFromSwing"));
    EXPECT_FALSE(line->enabled());
    EXPECT_FALSE(cam->lockCamera);
    EXPECT_TRUE(lockOn->enabled());
    skytest::runSeconds(2.9);
    EXPECT_TRUE(anim->getBool("FallingFromSwing"));
    skytest::runSeconds(0.2);
    EXPECT_FALSE(anim->getBool("FallingFromSwing"));
}

TEST_F(SwingTest, NormalEndGivesBackOnlyTheLockOnTheSwingTook) {
    // Shooter mode keeps the lock-on off; a revive (which ends any swing) must not turn it on.
    lockOn->setEnabled(false);
    // No swing is running here, so this end has nothing to give back. The later swing starts with
    // the lock-on already off, so its end has to leave it off too.
    swing->ExitSwing();
    EXPECT_FALSE(lockOn->enabled());
    skytest::runSeconds(1.1);
    swing->SwingButtonDown();
    swing->ExitSwing();
    EXPECT_FALSE(lockOn->enabled());
}

// This end differs from ExitSwing(): the movement flags and the web line are cleared, but gravity,
// the camera lock and the lock-on are not given back, and no falling flag is set.
TEST_F(SwingTest, WallAheadOfTheHeadEndsTheSwingAtOnceWithGravityStillOff) {
    build(4);
    swing->SwingButtonDown();
    line->setEnabled(true);
    // Stops on the first frame after the swing ends, so the position below is where it ended. With
    // the wall's face at 4 and a probe of one metre, that is about 4 - 1 = 3; the half metre
    // allows for the distance covered in a frame.
    for (int i = 0; i < 120 && swing->isSwinging; ++i) skytest::runFrames(1);
    EXPECT_FALSE(swing->isSwinging);
    EXPECT_EQ(debugLines(VSwingManager::kDebugWallEnd), 1);
    EXPECT_NEAR(hero->transform().position().z, 3, 0.5f) << "ended as the wall came within a metre of the head";
    EXPECT_FALSE(hero->isSwinging);
    EXPECT_FALSE(anim->getBool("Swing"));
    EXPECT_FALSE(hero->gravityAndCollisionOn());
    EXPECT_FALSE(line->enabled());
    EXPECT_TRUE(cam->lockCamera);
    EXPECT_FALSE(lockOn->enabled());
    EXPECT_FALSE(anim->getBool("FallingFromSwing"));
    skytest::runFrames(5);
    EXPECT_EQ(debugLines(VSwingManager::kDebugWallEnd), 1) << "the probe runs only while swinging";
}

// Two obstacles the probe must not report: a wall on its layer but 30 m off, and a pane close by
// whose layer is never set to the wall's. The pane's near face is at 1.2 - 0.1 = 1.1 m, so the
// hero comes within probe range of it almost at once.
TEST_F(SwingTest, WallOnAnotherLayerOrFartherThanTheProbeDoesNotEndTheSwing) {
    build(30);
    sky::Entity& glass = sky::engine().scene()->createEntity("Glass");
    glass.transform().setPosition({0, 100, 1.2f});
    glass.addComponent<sky::BoxCollider>(Vec3(20, 200, 0.2f));
    skytest::runFrames(1);
    swing->SwingButtonDown();
    skytest::runSeconds(1);
    EXPECT_TRUE(swing->isSwinging);
    EXPECT_EQ(debugLines(VSwingManager::kDebugWallEnd), 0);
}

// --- the state hooks ---------------------------------------------------------------------------

class SwingHookTest : public SwingTest {
protected:
    // The hooks are called directly with this default state info, so the animator's own state
    // plays no part in these tests.
    sky::StateInfo info;
};

TEST_F(SwingHookTest, RootMotionHooksSwitchAsTheirActionSays) {
    vSwingRootMotions launch;
    anim->applyRootMotion = false;
    launch.onStateEnter(*anim, info);
    EXPECT_TRUE(anim->applyRootMotion);
    launch.onStateExit(*anim, info);
    EXPECT_TRUE(anim->applyRootMotion);

    struct Case {
        RootAction action;
        bool before, afterEnter, afterExit;
    };
    // Each case starts from the opposite of what entry should set, so a hook that did nothing on
    // entry would fail. The two "Only" actions keep the entry value on exit, while the paired ones
    // flip it back.
    for (Case c : {Case{RootAction::EnableOnly, false, true, true}, Case{RootAction::DisableOnly, true, false, false},
                   Case{RootAction::Enable_Disable, false, true, false}, Case{RootAction::Disable_Enable, true, false, true}}) {
        FlyRootMotion hook;
        hook.Action = c.action;
        anim->applyRootMotion = c.before;
        hook.onStateEnter(*anim, info);
        EXPECT_EQ(anim->applyRootMotion, c.afterEnter) << static_cast<int>(c.action);
        hook.onStateExit(*anim, info);
        EXPECT_EQ(anim->applyRootMotion, c.afterExit) << static_cast<int>(c.action);
    }
}

TEST_F(SwingHookTest, ResetSwingClearsEveryMovementFlagButLeavesGravityOff) {
    hero->isFlying = hero->isClimbing = hero->isSwinging = true;
    hero->disableGravityAndCollision();
    // An armed trigger left behind would send Idle into Swing on a later update, so the reset has
    // to withdraw it as well; getBool() reads it back below.
    anim->setTrigger("doSwing");
    for (const char* b : {"Swing", "isClimbing", "OnFlip"}) anim->setBool(b, true);
    ResetSwing().onStateEnter(*anim, info);
    EXPECT_FALSE(hero->anyMovementFlag());
    EXPECT_FALSE(anim->getBool("doSwing"));
    for (const char* b : {"Swing", "isClimbing", "OnFlip"}) EXPECT_FALSE(anim->getBool(b)) << b;
    EXPECT_FALSE(hero->gravityAndCollisionOn());
    // The hook clears the flags but leaves gravity for someone else to restore. This call shows
    // that the restore goes through once the flags are down.
    hero->enableGravityAndCollision();
    EXPECT_TRUE(hero->gravityAndCollisionOn()) << "nothing refuses gravity any more";
}

TEST_F(SwingHookTest, FlipJumpGravityAndWebHooks) {
    FlipCheck flip;
    flip.onStateEnter(*anim, info);
    EXPECT_TRUE(anim->getBool("OnFlip"));
    flip.onStateExit(*anim, info);
    EXPECT_FALSE(anim->getBool("OnFlip"));

    struct Case {
        bool start, end, afterEnter, afterExit;
    };
    // start sets IsJumping on entry and end clears it on exit, independently: with start alone the
    // flag outlives the state.
    for (Case c : {Case{true, true, true, false}, Case{true, false, true, true}, Case{false, true, false, false},
                   Case{false, false, false, false}}) {
        // Needed for each case, because the start-only case leaves the flag true and the next one
        // expects false after entry.
        anim->setBool("IsJumping", false);
        Jumping jump;
        jump.start = c.start;
        jump.end = c.end;
        jump.onStateEnter(*anim, info);
        EXPECT_EQ(anim->getBool("IsJumping"), c.afterEnter) << c.start << c.end;
        jump.onStateExit(*anim, info);
        EXPECT_EQ(anim->getBool("IsJumping"), c.afterExit) << c.start << c.end;
    }

    DisableGravity().onStateEnter(*anim, info);
    EXPECT_FALSE(hero->gravityAndCollisionOn());

    // Shown before entry, so the first check says that entering the state leaves the line visible;
    // hiding it is the exit's work.
    line->setEnabled(true);
    vSwingState state;
    state.onStateEnter(*anim, info);
    EXPECT_TRUE(line->enabled());
    state.onStateExit(*anim, info);
    EXPECT_FALSE(line->enabled());
}

} // namespace
