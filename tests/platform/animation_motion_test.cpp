// Root motion, the IK pass, humanoid bones, legacy clips and the animator trace.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/HumanBone.h"
#include "platform/animation/LegacyClipPlayer.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestScene.h"

using namespace sky;
using skytest::loadScene;
using skytest::runFrames;

namespace {

// A quarter second is exact in binary, so frame times add up without rounding: five frames make
// 1.25 s, and a 0.5 s clip ends exactly on a frame boundary.
constexpr double kStep = 0.25;
void step(int frames = 1) { runFrames(frames, kStep); }

// Compares axis by axis, so a failure names the component that is off. The default tolerance
// leaves room for the rounding that comes from rotating a velocity by the entity's yaw.
void expectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Walks forward at 2 m/s; "Turn" spins at 90 degrees per second in place.
std::shared_ptr<AnimatorController> walkController() {
    auto c = std::make_shared<AnimatorController>("Walker");
    c->addTrigger("Turn");
    // Root velocities are in the entity's own frame, with +z as forward. No start state is chosen
    // here, so the tests rely on the first state added, Walk, being the one an animator begins in.
    c->addState("Walk", 1, true).withRootMotion({0, 0, 2});
    c->addState("Turn", 1, true).withRootMotion({0, 0, 0}, 90);
    // No transition leads back, so one trigger leaves the walker turning for the rest of a test.
    c->addTransition("Walk", "Turn").whenTrigger("Turn");
    return c;
}

// Plain pointers to objects that belong to the loaded scene; they are good only as long as that
// scene keeps them.
struct Walker {
    Entity* entity = nullptr;
    Animator* animator = nullptr;
};

// Loads a scene with one walker. The 90 degree yaw makes local and world axes differ, so motion
// applied in the wrong frame would show up on z instead of x. The extra callback runs last inside
// the scene setup, so it can add a body or change the start position before any test frame is
// stepped.
Walker spawnWalker(const std::function<void(Entity&)>& extra = {}) {
    Walker w;
    loadScene([&](Scene& s) {
        w.entity = &s.createEntity("Hero");
        w.entity->transform().setEulerAngles({0, 90, 0});   // facing +x
        w.animator = &w.entity->addComponent<Animator>(walkController());
        w.animator->applyRootMotion = true;
        if (extra) extra(*w.entity);
    });
    return w;
}

} // namespace

TEST(RootMotion, TheStateVelocityMovesTheEntityInItsOwnFrameInScaledTime) {
    Walker w = spawnWalker();
    // Walking at 2 m/s for 1.25 s covers 2.5 m, and the yaw turns local +z into world +x.
    step(5);   // 1.25 s, every frame of it in Walk
    expectNear(w.entity->transform().position(), {2.5f, 0, 0});
    expectNear(w.animator->rootMotionVelocity(), {2, 0, 0});

    // At time scale 0 the three frames still run but cover no scaled time, so the position must
    // not change.
    sky::clock().setTimeScale(0);
    step(3);
    expectNear(w.entity->transform().position(), {2.5f, 0, 0});
    sky::clock().setTimeScale(1);

    // Playback speed multiplies the state's velocity: 2 m/s times 2 for 0.5 s adds 2 m, taking x
    // from 2.5 to 4.5.
    w.animator->setSpeed(2);
    step(2);
    SCOPED_TRACE("playback speed speeds the motion up");
    expectNear(w.entity->transform().position(), {4.5f, 0, 0});

    // With root motion off the entity stays put, yet the velocity is still worked out, now 4 m/s
    // because the playback speed is still 2. Game code can read it and move the entity itself.
    w.animator->applyRootMotion = false;
    step(2);
    expectNear(w.entity->transform().position(), {4.5f, 0, 0});
    SCOPED_TRACE("still reported when not applied");
    expectNear(w.animator->rootMotionVelocity(), {4, 0, 0});
}

TEST(RootMotion, AngularVelocityTurnsClockwiseSeenFromAbove) {
    Walker w = spawnWalker();
    // One frame in Walk first, so the trigger causes a real switch between states. The walk shifts
    // the position, which is why only the angle and the facing are checked below.
    step();
    w.animator->setTrigger("Turn");
    // Four frames of 0.25 s at 90 degrees per second add 90 to the starting yaw of 90. Had the
    // switch frame still counted as Walk, the result would be 157.5 instead of 180.
    step(4);   // the switch frame turns too: a second of turning at 90 deg/s
    EXPECT_NEAR(w.entity->transform().eulerAngles().y, 180, 1e-3);
    expectNear(w.entity->transform().forward(), {0, 0, -1});
}

TEST(RootMotion, AKinematicBodyIsMovedToTheNewPose) {
    RigidBody* body = nullptr;
    // The body is added in the setup callback, so it is there from the first frame. Being
    // kinematic, it takes its pose from the entity rather than from gravity or velocity.
    Walker w = spawnWalker([&](Entity& e) {
        e.addComponent<SphereCollider>(0.5f);
        body = &e.addComponent<RigidBody>();
        body->setKinematic(true);
    });
    step(5);
    expectNear(w.entity->transform().position(), {2.5f, 0, 0});
    w.animator->applyRootMotion = false;
    // One more frame with root motion off: the entity no longer moves, so the body's position can
    // be compared with a pose that stands still. Checked straight after the last moving frame, the
    // body might still be a frame behind.
    step();
    SCOPED_TRACE("the simulation's body follows");
    expectNear(body->position(), {2.5f, 0, 0});
}

TEST(RootMotion, ANonKinematicBodyTakesTheHorizontalVelocityAndKeepsFalling) {
    RigidBody* body = nullptr;
    Walker w = spawnWalker([&](Entity& e) {
        // Starting 10 m up leaves the body in free fall for the whole second, with nothing below
        // to stop it.
        e.transform().setPosition({0, 10, 0});
        e.addComponent<SphereCollider>(0.5f);
        body = &e.addComponent<RigidBody>();
    });
    step(4);   // one second
    const Vec3 v = body->velocity();
    // The x and z velocity come from root motion, while y is left to the simulation. If root
    // motion wrote all three components, y would be reset to 0 each frame and the fall would never
    // build up.
    EXPECT_NEAR(v.x, 2, 1e-3);
    EXPECT_NEAR(v.z, 0, 1e-3);
    EXPECT_LT(v.y, -5) << "gravity still pulls the body down";
    const Vec3 p = w.entity->transform().position();
    // A full second at 2 m/s would be 2 m. The bound of 1.4 still holds if one frame passes before
    // the velocity takes effect, which would leave 1.5 m.
    EXPECT_GT(p.x, 1.4f) << "the simulation carried the body along";
    EXPECT_LT(p.y, 8);
}

namespace {

// Sets its goals from inside the IK callback, where the animator accepts them, and counts the
// calls. The left hand gets only a position and the right hand only a rotation, so the test can
// tell the two weights apart. The animator reference must be filled in before the first pass.
class HandAimer : public Behaviour {
    SKY_COMPONENT(HandAimer, Behaviour)
public:
    Ref<Animator> animator;
    Vec3 target{1, 2, 3};
    int passes = 0;
    void onAnimatorIk() override {
        ++passes;
        animator->setIkPositionWeight(IkGoal::LeftHand, 1);
        animator->setIkPosition(IkGoal::LeftHand, target);
        animator->setIkRotationWeight(IkGoal::RightHand, 0.5f);
        animator->setIkRotation(IkGoal::RightHand, math::angleAxis(90, math::kUp));
        animator->setLookAtPosition(target);
        animator->setLookAtWeight(2);   // clamped to 1
    }
};
SKY_METHODS(HandAimer) {}

// Tries to set goals from its frame update, which the animator must refuse.
class EagerAimer : public Behaviour {
    SKY_COMPONENT(EagerAimer, Behaviour)
public:
    Ref<Animator> animator;
    void update() override {
        animator->setIkPositionWeight(IkGoal::RightHand, 1);
        animator->setIkPosition(IkGoal::RightHand, {9, 9, 9});
        animator->setLookAtWeight(1);
    }
};
SKY_METHODS(EagerAimer) {}

// Counts trace lines that hold both the quoted word "warn" and the given text. It is a plain
// substring search over the raw lines, so the trace must be open in memory before the frames of
// interest run.
int warningsContaining(const std::string& text) {
    int n = 0;
    for (const auto& line : engine().trace.memoryLines())
        if (line.find("\"warn\"") != std::string::npos && line.find(text) != std::string::npos) ++n;
    return n;
}

} // namespace

TEST(AnimatorIk, GoalsAreTakenOnlyDuringTheIkPass) {
    Animator* animator = nullptr;
    HandAimer* aimer = nullptr;
    HandAimer* disabledAimer = nullptr;
    loadScene([&](Scene& s) {
        auto& e = s.createEntity("Hero");
        animator = &e.addComponent<Animator>(walkController());
        // Both aimers drive the same animator, so refused and accepted writes meet in the same
        // goals.
        e.addComponent<EagerAimer>().animator = animator;
        aimer = &e.addComponent<HandAimer>();
        aimer->animator = animator;
        disabledAimer = &e.addComponent<HandAimer>();
        disabledAimer->animator = animator;
        disabledAimer->setEnabled(false);
    });
    // Opened before the frames are stepped, so that the refusal warning lands in the lines counted
    // below.
    engine().trace.openInMemory();
    step(3);
    EXPECT_EQ(aimer->passes, 3) << "one IK pass per frame";
    EXPECT_EQ(disabledAimer->passes, 0) << "disabled behaviours get no IK pass";
    expectNear(animator->ikGoal(IkGoal::LeftHand).position, {1, 2, 3});
    EXPECT_FLOAT_EQ(animator->ikGoal(IkGoal::LeftHand).positionWeight, 1);
    EXPECT_FLOAT_EQ(animator->ikGoal(IkGoal::RightHand).rotationWeight, 0.5f);
    EXPECT_FLOAT_EQ(animator->lookAtWeight(), 1);
    // The update-time writes were refused: the right hand has no position goal.
    EXPECT_FLOAT_EQ(animator->ikGoal(IkGoal::RightHand).positionWeight, 0);
    // The refused position of 9, 9, 9 left no mark, even though the same goal accepted a rotation
    // weight during the pass.
    expectNear(animator->ikGoal(IkGoal::RightHand).position, {0, 0, 0});
    // Three frames with three refused calls each make nine refusals but a single warning, which
    // keeps a misplaced call from flooding the trace.
    EXPECT_EQ(warningsContaining("IK pass"), 1) << "refusals are reported once";
    EXPECT_FALSE(animator->inIkPass());

    // Switching the pass off stops the callback itself, so the count stays at 3 after another
    // frame.
    animator->ikPass = false;
    step();
    EXPECT_EQ(aimer->passes, 3);
}

TEST(HumanBones, ADefaultRigGivesEveryBoneAndLookupsFollowTheHierarchy) {
    Entity* hero = nullptr;
    Animator* animator = nullptr;
    int created = 0;
    loadScene([&](Scene& s) {
        hero = &s.createEntity("Hero");
        animator = &hero->addComponent<Animator>(walkController());
        // The return value is the number of bones newly created. A second call finds them all in
        // place and returns 0, so the call can be repeated on a rigged character.
        created = createDefaultRig(*hero);
    });
    EXPECT_EQ(created, static_cast<int>(kHumanBoneCount));
    EXPECT_EQ(createDefaultRig(*hero), 0) << "existing bones are kept";
    for (HumanBone b : {HumanBone::Hips, HumanBone::Spine, HumanBone::Chest, HumanBone::Neck, HumanBone::Head,
                        HumanBone::LeftHand, HumanBone::RightHand, HumanBone::LeftFoot, HumanBone::RightFoot}) {
        Transform* t = animator->boneTransform(b);
        // A fatal check, because the lines after it dereference the transform.
        ASSERT_NE(t, nullptr) << humanBoneName(b);
        EXPECT_EQ(t->entity().name, humanBoneName(b));
        EXPECT_TRUE(t->isChildOf(hero->transform()));
    }
    Transform* head = animator->boneTransform(HumanBone::Head);
    EXPECT_GT(head->position().y, animator->boneTransform(HumanBone::Chest)->position().y);
    EXPECT_GT(animator->boneTransform(HumanBone::RightHand)->position().x, 0) << "right is +x";

    // A bone moved out of the character, or destroyed, is no longer its bone.
    head->setParent(nullptr);
    // Checked without stepping a frame: the lookup tests the hierarchy as it is now and does not
    // hand out a bone remembered from earlier.
    EXPECT_EQ(animator->boneTransform(HumanBone::Head), nullptr);
    engine().scene()->destroy(animator->boneTransform(HumanBone::LeftHand)->entity());
    // The destroyed hand is looked up only after a frame has run, so the removal has had time to
    // take effect.
    step();
    EXPECT_EQ(animator->boneTransform(HumanBone::LeftHand), nullptr);
}

TEST(LegacyClips, AClipPlaysOnceForItsLengthInScaledTime) {
    LegacyClipPlayer* player = nullptr;
    loadScene([&](Scene& s) {
        player = &s.createEntity("RageBar").addComponent<LegacyClipPlayer>();
        player->addClip("RagaeScale", 0.5f);
        player->addClip("Pulse", 2);
    });
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(player->play("RagaeScale"));
    EXPECT_TRUE(player->isPlaying("RagaeScale"));
    EXPECT_FALSE(player->isPlaying("Pulse"));
    // Plays the first 0.25 s of the 0.5 s clip. The four frozen frames then add nothing, and the
    // next frame brings it to exactly 0.5 s, which already counts as over.
    step();
    EXPECT_TRUE(player->isPlaying());
    sky::clock().setTimeScale(0);
    step(4);
    EXPECT_TRUE(player->isPlaying()) << "a frozen game freezes the clip";
    sky::clock().setTimeScale(1);
    step();
    EXPECT_FALSE(player->isPlaying()) << "played once, over after half a second";
    // The name outlives the playback, so currentClip tells what played last and not whether it
    // still plays.
    EXPECT_EQ(player->currentClip(), "RagaeScale");

    EXPECT_FALSE(player->play("Missing"));
    EXPECT_TRUE(player->play());   // the first clip
    EXPECT_TRUE(player->isPlaying("RagaeScale"));
    // Disabling ends the running clip at once, without waiting for a frame.
    player->setEnabled(false);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(player->play("Pulse")) << "an inactive player plays nothing";
}

TEST(AnimatorTrace, TracedAnimatorsWriteEveryParameterWrite) {
    // Hero and enemy share this controller but only the hero is traced, so tracing is a setting of
    // each animator and not of the controller.
    auto c = std::make_shared<AnimatorController>();
    c->addBool("IsGrounded");
    c->addInt("id");
    c->addFloat("RageVal");
    c->addTrigger("Button1");
    c->addState("Idle");
    Animator* hero = nullptr;
    Animator* enemy = nullptr;
    loadScene([&](Scene& s) {
        auto& h = s.createEntity("Hero");
        hero = &h.addComponent<Animator>(c);
        hero->traced = true;
        enemy = &s.createEntity("Enemy").addComponent<Animator>(c);
    });
    engine().trace.openInMemory();
    // Moves the frame counter on, so the writes below are recorded as frame 1.
    step();
    hero->setTrigger("Button1");
    hero->setBool("IsGrounded", true);
    hero->setInt("id", 3);
    hero->setFloat("RageVal", 20.5f);
    hero->setInt("Missing", 1);   // not a parameter: nothing to trace
    enemy->setTrigger("Button1");

    std::vector<nlohmann::json> anim;
    for (const auto& line : engine().trace.memoryLines()) {
        auto j = nlohmann::json::parse(line);
        // Other kinds of record may share the trace, so only the animator's own are kept, in the
        // order they were written.
        if (j["type"] == "anim") anim.push_back(j);
    }
    // Six writes are made, but the unknown parameter and the untraced enemy leave none, so four
    // remain. The check is fatal because the lines below index into the list.
    ASSERT_EQ(anim.size(), 4u);
    EXPECT_EQ(anim[0]["object"], "Hero");
    EXPECT_EQ(anim[0]["parameter"], "Button1");
    EXPECT_EQ(anim[0]["value"], true);
    EXPECT_EQ(anim[1]["value"], true);
    EXPECT_EQ(anim[2]["value"], 3);
    // 20.5 is exact both as float and as double, so plain equality works here.
    EXPECT_EQ(anim[3]["value"], 20.5);
    EXPECT_EQ(anim[3]["frame"], 1);
}
