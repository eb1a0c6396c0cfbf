// Camera-state switching through ManageCameraStates and the animator hooks, the "camera" trace
// line, and hand IK driven by the IK hooks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hero/ChangeCamStateAT.h"
#include "hero/ChangeCamStateOnEnd.h"
#include "hero/ChangeCamStateOnStart.h"
#include "hero/IKControl.h"
#include "hero/ManageCameraStates.h"
#include "hero/StateIKManager.h"
#include "hero/UseAnimIK.h"
#include "platform/Engine.h"
#include "platform/Entity.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/character/HeroCombatInput.h"
#include "platform/character/OrbitCamera.h"
#include "platform/physics/Layers.h"
#include "support/TestScene.h"

namespace {

using sky::Vec3;
using sky::kit::OrbitCamera;

// A hero (animator, combat input, IK control, two hand targets) and its follow camera with the
// camera-state switch. The animator's states carry the hooks under test; the tests move between
// them with play().
class HeroCameraTest : public ::testing::Test {
protected:
    // Builds a hero and its follow camera in a fresh scene and checks how requests reach them. A
    // camera request goes from ManageCameraStates, or from a hook on an animator state, into the
    // combat input's cameraRequest, and the camera takes it on a following frame. Hand IK goes
    // from flags and targets on IKControl to the animator's goals, also frame by frame. Tests
    // therefore run at least one frame between a request and its check. Idle carries no hook, so
    // entering it shows only what the state just left does on exit.
    void SetUp() override {
        sky::Layers::reset();
        auto c = std::make_shared<sky::AnimatorController>("HeroCam");
        c->addState("Idle", 1, true);
        auto& at = c->addState("AimIn", 1, true);
        auto& hookAt = at.addHook<ChangeCamStateAT>();
        hookAt.state = "WebShootAim";
        // A normalized time, so halfway through the state. The timed test looks on both sides of
        // it, after about 0.3 s and 0.7 s.
        hookAt.Time = 0.5f;
        c->addState("Enter", 1, true).addHook<ChangeCamStateOnStart>().state = "Combat";
        c->addState("Leave", 1, true).addHook<ChangeCamStateOnEnd>().state = "ClimbFree";
        c->addState("HandsIK", 1, true).addHook<UseAnimIK>();
        auto& rightOnly = c->addState("RightIK", 1, true).addHook<StateIKManager>();
        rightOnly.useRightIK = true;
        // Neither flag is set here, so entering this state is expected to switch both off.
        c->addState("NoIK", 1, true).addHook<StateIKManager>();
        c->setDefaultState("Idle");
        controller = c;

        skytest::loadScene([this](sky::Scene& s) {
            sky::Entity& h = s.createEntity("Hero");
            anim = &h.addComponent<sky::Animator>(controller);
            input = &h.addComponent<sky::kit::HeroCombatInput>();
            ik = &h.addComponent<IKControl>();
            left = &s.createEntity("LeftTarget", &h.transform()).transform();
            right = &s.createEntity("RightTarget", &h.transform()).transform();
            left->setPosition({-0.5f, 1.2f, 0.4f});
            right->setPosition({0.5f, 1.3f, 0.4f});
            sky::Entity& c = s.createEntity("MainCamera");
            cam = &c.addComponent<OrbitCamera>();
            cam->target = &h.transform();
            cams = &c.addComponent<ManageCameraStates>();
            cams->inputManager = input;
            hero = &h;
        });
        // Opened after the scene is built, so the trace begins with the two start-up frames. Tests
        // that expect no camera lines rely on those frames being silent.
        sky::engine().trace.openInMemory();
        skytest::runFrames(2);
    }
    void TearDown() override { sky::engine().trace.close(); }

    // The single frame lets the animator enter the state and run its entry hooks; `seconds` is the
    // further time spent in it.
    void playState(const char* name, double seconds = 0.1) {
        anim->play(name);
        skytest::runFrames(1);
        skytest::runSeconds(seconds);
    }
    // Returns the traced state names in the order they were written. Each line must be valid JSON,
    // as parse() throws on anything else.
    std::vector<std::string> cameraLines() const {
        std::vector<std::string> out;
        for (const std::string& line : sky::engine().trace.memoryLines()) {
            auto j = nlohmann::json::parse(line);
            if (j["type"] == "camera") out.push_back(j["state"]);
        }
        return out;
    }

    std::shared_ptr<const sky::AnimatorController> controller;
    sky::Entity* hero = nullptr;
    sky::Animator* anim = nullptr;
    sky::kit::HeroCombatInput* input = nullptr;
    IKControl* ik = nullptr;
    sky::Transform* left = nullptr;
    sky::Transform* right = nullptr;
    OrbitCamera* cam = nullptr;
    ManageCameraStates* cams = nullptr;
};

TEST_F(HeroCameraTest, ChangeCamStateFillsTheCombatInputRequestAndTheCameraTakesIt) {
    // Leaves values from an earlier request behind, so the checks can tell that ChangeCamState
    // overwrites them and does not merely set the name.
    input->cameraRequest.lookAtPointName = "LeftTarget";
    input->cameraRequest.smooth = false;
    cams->ChangeCamState("Climb");
    EXPECT_EQ(input->cameraRequest.stateName, "Climb");
    EXPECT_TRUE(input->cameraRequest.smooth);
    EXPECT_EQ(input->cameraRequest.lookAtPointName, "") << "an earlier look-at point is dropped";
    EXPECT_TRUE(input->cameraRequest.changeRequested);
    skytest::runFrames(1);
    EXPECT_EQ(cam->currentState(), "Climb");
    EXPECT_FALSE(input->cameraRequest.changeRequested);
}

TEST_F(HeroCameraTest, WithoutAnInputSetTheSwitchFindsTheHeroWhoseCameraItServes) {
    // With the pointer cleared, the switch has to look up the combat input itself before it can
    // pass the request on.
    cams->inputManager = nullptr;
    cams->ChangeCamState("Combat");
    skytest::runFrames(1);
    EXPECT_EQ(cam->currentState(), "Combat");
}

TEST_F(HeroCameraTest, WithNoCombatInputInTheSceneARequestIsReportedAndDropped) {
    // The pointer is cleared before the component is destroyed, so the switch is not left holding
    // a dead one. The frame afterwards lets the removal finish before the first request.
    cams->inputManager = nullptr;
    sky::engine().scene()->destroy(*input);
    skytest::runFrames(1);
    cams->ChangeCamState("Combat");
    cams->ChangeCamState("Climb");
    skytest::runFrames(1);
    EXPECT_EQ(cam->currentState(), "Default");
    // Both requests above fail in the same way, yet only one warning line may appear.
    int warnings = 0;
    for (const std::string& line : sky::engine().trace.memoryLines())
        if (line.find("no combat input") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1) << "reported once, not on every request";
}

// Each row: the requests in order (one frame apart); the camera lines they leave.
struct TraceCase {
    const char* name;
    std::vector<std::string> requests;
    std::vector<std::string> expected;
    friend void PrintTo(const TraceCase& c, std::ostream* os) { *os << c.name; }
};

// Combines the hero scene with a table row, so each row runs in a newly built scene and begins
// with an empty trace.
class CameraTraceTest : public HeroCameraTest, public ::testing::WithParamInterface<TraceCase> {};

TEST_P(CameraTraceTest, OnlyAChangeOfTheAskedForNameIsTraced) {
    for (const std::string& r : GetParam().requests) {
        // All requests share the one cameraRequest. Without a frame after each, a later name would
        // replace an earlier one before the camera had seen it, and "Climb", "ClimbFree", "Climb"
        // could not leave three lines.
        cams->ChangeCamState(r);
        skytest::runFrames(1);
    }
    EXPECT_EQ(cameraLines(), GetParam().expected);
}

// A name is compared with the last one asked for, not with the state the camera is in. In the last
// row the camera never leaves "Default", yet asking for "Default" is traced because "Nowhere" was
// asked for before it.
INSTANTIATE_TEST_SUITE_P(
    Requests, CameraTraceTest,
    ::testing::Values(TraceCase{"StartUpIsSilent", {}, {}},
                      TraceCase{"TheCurrentStateAgain", {"Default"}, {}},
                      TraceCase{"RepeatsCollapse", {"Climb", "Climb", "Climb"}, {"Climb"}},
                      TraceCase{"BackAndForth", {"Climb", "ClimbFree", "Climb"}, {"Climb", "ClimbFree", "Climb"}},
                      // An unknown name is still what the camera was asked for; it keeps its state.
                      TraceCase{"UnknownNameOnce", {"Nowhere", "Nowhere", "Default"}, {"Nowhere", "Default"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeroCameraTest, ADirectRequestToTheCameraIsTracedToo) {
    // Both ways of asking share one record of the last name, so the second request for "Combat"
    // adds no line.
    cam->changeState("Combat", false);
    cams->ChangeCamState("Combat");
    skytest::runFrames(1);
    EXPECT_EQ(cameraLines(), std::vector<std::string>{"Combat"});
}

TEST_F(HeroCameraTest, TimedHookSwitchesOncePastItsTimeAndNeverAgainInItsLife) {
    playState("AimIn", 0.3);
    EXPECT_EQ(cam->currentState(), "Default") << "not before its normalized time";
    skytest::runSeconds(0.4);
    EXPECT_EQ(cam->currentState(), "WebShootAim");

    // Puts the camera back first; otherwise a second switch to "WebShootAim" would not show in its
    // state.
    cams->ChangeCamState("Default");
    playState("Idle");
    // Long enough to pass the 0.5 mark again, so the unchanged camera is not just a matter of
    // leaving too early.
    playState("AimIn", 1.5);
    EXPECT_EQ(cam->currentState(), "Default") << "a second visit of the state does not switch again";
    EXPECT_EQ(cameraLines(), (std::vector<std::string>{"WebShootAim", "Default"}));
}

TEST_F(HeroCameraTest, EnterAndExitHooksSwitchOnTheirOwnMoment) {
    playState("Enter");
    EXPECT_EQ(cam->currentState(), "Combat");
    // "Combat" is still in place from the state before, which makes a switch that came too early
    // visible.
    playState("Leave", 0.5);
    EXPECT_EQ(cam->currentState(), "Combat") << "nothing while the state plays";
    playState("Idle");
    EXPECT_EQ(cam->currentState(), "ClimbFree");
}

TEST_F(HeroCameraTest, LockAndUnlockSetTheFollowCameraFlag) {
    cams->LockCam();
    EXPECT_TRUE(cam->lockCamera);
    cams->UnlockCam();
    EXPECT_FALSE(cam->lockCamera);
}

TEST_F(HeroCameraTest, RestoringTheSavedXBeforeTheDelayedSaveGoesToZero) {
    cams->transform().setPosition({7, 3, -2});
    // Nothing has been saved yet, so x goes from 7 to 0 while y and z stay as they are.
    cams->changeCamRot();
    EXPECT_EQ(cams->transform().position(), Vec3(0, 3, -2));
}

TEST_F(HeroCameraTest, TheSaveComesFiveSecondsAfterStartAndOnlyXIsRestored) {
    // 4.8 s and then 0.3 s more put the two readings on either side of the five-second mark.
    skytest::runSeconds(4.8);
    const Vec3 before = cams->tempRot;
    skytest::runSeconds(0.3);
    const Vec3 saved = cams->tempRot;
    EXPECT_NE(saved, before) << "saved once five seconds have passed";
    // Despite its name, tempRot holds a position, and all three coordinates are saved even though
    // only x is used later.
    EXPECT_EQ(saved, cams->transform().position());
    // Moves every axis by a different amount. Restoring takes back the 4 in x and leaves the 1 in
    // y and the 2 in z.
    cams->transform().setPosition(saved + Vec3(4, 1, 2));
    cams->changeCamRot();
    EXPECT_EQ(cams->transform().position(), Vec3(saved.x, saved.y + 1, saved.z + 2));
}

// Each row: the IK flags, which hand targets are set; the weights each hand gets.
struct IkCase {
    const char* name;
    bool useLeft, useRight;
    bool leftSet, rightSet;
    float leftWeight, rightWeight;
    friend void PrintTo(const IkCase& c, std::ostream* os) { *os << c.name; }
};

class HandIkTest : public HeroCameraTest, public ::testing::WithParamInterface<IkCase> {};

TEST_P(HandIkTest, EitherFlagDrivesEveryHandThatHasATarget) {
    const IkCase& c = GetParam();
    // From a frame with both hands on, so that weights going to 0 are seen.
    ik->useLeft = ik->useRight = true;
    ik->leftHandObj = left;
    ik->rightHandObj = right;
    skytest::runFrames(1);
    ik->useLeft = c.useLeft;
    ik->useRight = c.useRight;
    ik->leftHandObj = c.leftSet ? left : nullptr;
    ik->rightHandObj = c.rightSet ? right : nullptr;
    skytest::runFrames(1);
    const sky::IkTarget& l = anim->ikGoal(sky::IkGoal::LeftHand);
    const sky::IkTarget& r = anim->ikGoal(sky::IkGoal::RightHand);
    EXPECT_EQ(l.positionWeight, c.leftWeight);
    EXPECT_EQ(l.rotationWeight, c.leftWeight);
    EXPECT_EQ(r.positionWeight, c.rightWeight);
    EXPECT_EQ(r.rotationWeight, c.rightWeight);
    // The position is compared only for a hand that is driven; at weight 0 the goal's position has
    // no effect on the pose.
    if (c.leftWeight > 0) {
        EXPECT_EQ(l.position, left->position());
    }
    if (c.rightWeight > 0) {
        EXPECT_EQ(r.position, right->position());
    }
}

// A hand gets weight 1 when at least one flag is on and its own target is set, otherwise 0. In
// "RightFlagDrivesLeftHand" only useRight is on and only the left target is set, so the left hand
// gets 1 and the right 0.
INSTANTIATE_TEST_SUITE_P(Flags, HandIkTest,
                         ::testing::Values(IkCase{"Off", false, false, true, true, 0, 0},
                                           IkCase{"BothOn", true, true, true, true, 1, 1},
                                           IkCase{"OnlyLeftTarget", true, true, true, false, 1, 0},
                                           IkCase{"RightFlagDrivesLeftHand", false, true, true, false, 1, 0},
                                           IkCase{"LeftFlagDrivesRightHand", true, false, false, true, 0, 1},
                                           IkCase{"NoTargets", true, true, false, false, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeroCameraTest, HandsFollowTheirTargetsFrameByFrame) {
    ik->leftHandObj = left;
    ik->useLeft = true;
    skytest::runFrames(1);
    // The target moves after the hand has already been driven once, so a position remembered from
    // the first frame would fail the check.
    left->setPosition({-0.2f, 1.6f, 0.7f});
    skytest::runFrames(1);
    EXPECT_EQ(anim->ikGoal(sky::IkGoal::LeftHand).position, Vec3(-0.2f, 1.6f, 0.7f));
}

TEST_F(HeroCameraTest, UseAnimIKHoldsBothHandsOnlyWhileItsStatePlays) {
    ik->leftHandObj = left;
    ik->rightHandObj = right;
    playState("HandsIK");
    EXPECT_TRUE(ik->useLeft && ik->useRight);
    EXPECT_EQ(anim->ikGoal(sky::IkGoal::RightHand).positionWeight, 1);
    // Idle has no hook of its own, so it must be the exit of "HandsIK" that clears the flags and
    // brings the weights to 0.
    playState("Idle");
    EXPECT_FALSE(ik->useLeft || ik->useRight);
    EXPECT_EQ(anim->ikGoal(sky::IkGoal::LeftHand).positionWeight, 0);
}

TEST_F(HeroCameraTest, StateIKManagerSetsOnEntryAndLeavesTheFlagsOnExit) {
    ik->leftHandObj = left;
    playState("RightIK");
    EXPECT_TRUE(ik->useRight);
    EXPECT_FALSE(ik->useLeft);
    EXPECT_EQ(anim->ikGoal(sky::IkGoal::LeftHand).positionWeight, 1) << "the right flag alone still drives the left hand";
    playState("Idle");
    EXPECT_TRUE(ik->useRight) << "nothing happens on exit";
    // useRight is still on from "RightIK", so this shows that entry writes both flags, the false
    // ones included.
    playState("NoIK");
    EXPECT_FALSE(ik->useLeft || ik->useRight);
}

TEST_F(HeroCameraTest, WithHandIkOffTheLookAtWeightIsZeroUnlessAScriptAskedForALook) {
    // Both hand flags are off here, so the look-at weight can come only from this call.
    ik->LookAt({3, 2, 9}, 1);
    skytest::runFrames(1);
    EXPECT_EQ(anim->lookAtWeight(), 1);
    EXPECT_EQ(anim->lookAtPosition(), Vec3(3, 2, 9));
    // The animator's weight is checked one frame later, once the cleared look has been passed on.
    ik->ClearLookAt();
    skytest::runFrames(1);
    EXPECT_EQ(anim->lookAtWeight(), 0);
}

} // namespace
