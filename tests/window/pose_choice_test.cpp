// The procedural pose a character is drawn in: the action read from its animator state's name, the
// side a combo step strikes with, the pose over the state's normalized time, and blending.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "app/gl/ProceduralPose.h"
#include "content/HeroAnimator.h"
#include "platform/animation/AnimatorController.h"

namespace sky::app {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Flattens a pose into 20 floats: the eight root, spine and head values at 0 to 7, then pitch,
// roll and bend of each limb, so the left arm starts at 8 and the right leg's bend is 19. Failure
// messages quote these indices. A value added to Pose must be listed here and in distinctPose, or
// the comparisons pass without looking at it.
std::vector<float> fields(const Pose& p) {
    std::vector<float> v{p.rootDrop, p.rootPitch, p.rootRoll, p.rootYaw, p.spinePitch, p.spineYaw, p.headPitch, p.headYaw};
    for (const Pose::Limb* l : {&p.leftArm, &p.rightArm, &p.leftLeg, &p.rightLeg}) {
        v.push_back(l->pitch);
        v.push_back(l->roll);
        v.push_back(l->bend);
    }
    return v;
}

// EXPECT_NEAR lets the loop run on after a mismatch, so one failure reports every field that
// differs. Both vectors have the same length because fields() builds them from the same list.
void expectSamePose(const Pose& a, const Pose& b, float tolerance = 1e-5f) {
    const auto fa = fields(a), fb = fields(b);
    for (size_t i = 0; i < fa.size(); ++i) EXPECT_NEAR(fa[i], fb[i], tolerance) << "field " << i;
}

// A pose whose every field differs, so a field the blend forgets shows.
Pose distinctPose(float base) {
    Pose p;
    // v climbs by 0.1 before each assignment, so base 0 gives rootDrop 0.1 up to 2.0 in the last
    // limb value, and base 1 gives 1.1 up to 3.0.
    float v = base;
    p.rootDrop = v += 0.1f;
    p.rootPitch = v += 0.1f;
    p.rootRoll = v += 0.1f;
    p.rootYaw = v += 0.1f;
    p.spinePitch = v += 0.1f;
    p.spineYaw = v += 0.1f;
    p.headPitch = v += 0.1f;
    p.headYaw = v += 0.1f;
    // A braced list is evaluated left to right, so the three increments land in a fixed order:
    // with base 0 the left arm gets 0.9, 1.0 and 1.1.
    for (Pose::Limb* l : {&p.leftArm, &p.rightArm, &p.leftLeg, &p.rightLeg}) *l = {v += 0.1f, v += 0.1f, v += 0.1f};
    return p;
}

// Kept by hand: an action added to the enum is checked for its name and finite pose only once it
// is also listed here.
constexpr Action kAll[] = {Action::Idle,  Action::Walk,  Action::Run,   Action::Jump,  Action::Fall,
                           Action::Land,  Action::Fly,   Action::Punch, Action::Kick,  Action::Hit,
                           Action::Death, Action::Climb, Action::Swing, Action::Aim,   Action::Roll,
                           Action::Crouch, Action::Block, Action::Rage, Action::Stunned, Action::Uppercut,
                           Action::SpinKick, Action::Slam, Action::Flurry};

// Many names hold several known words, so these rows pin which word wins: "JumpAttack" is a punch,
// "WallRun" a climb and "SwingFall" a fall, while "SwingRelease" stays a swing. Changing the order
// in which classify tries its words can move such names to another action. A name with no known
// word falls back to Idle.
TEST(PoseChoice, StateNamesOfTheGameAndTheDocumentedWordsPickTheirAction) {
    struct Case {
        const char* state;
        Action action;
    };
    const Case cases[] = {
        // The hero's and thugs' states.
        {"Idle", Action::Idle}, {"Walk", Action::Walk}, {"Run", Action::Run}, {"Jump", Action::Jump},
        {"Fall", Action::Fall}, {"Land", Action::Land}, {"Death", Action::Death}, {"Hit", Action::Hit},
        {"Hit_Recoil", Action::Hit}, {"Flinch", Action::Hit}, {"Bite", Action::Punch}, {"Combo1_Punch", Action::Punch}, {"Combo3_Kick", Action::Kick},
        {"Heavy_Kick", Action::Kick}, {"Kick_Round", Action::Kick}, {"Punch_Jab", Action::Punch},
        {"RageAttack1_Punch", Action::Punch}, {"RageAttack2_Kick", Action::Kick}, {"RageStart", Action::Rage},
        {"ClimbUp", Action::Climb}, {"ClimbDropBottom", Action::Climb}, {"ClimbOutTop", Action::Climb},
        {"ClimbIdle", Action::Climb}, {"Swing", Action::Swing}, {"SwingRelease", Action::Swing},
        {"SwingFall", Action::Fall}, {"Aim", Action::Aim}, {"Aim_Shoot", Action::Aim}, {"Aim_Reload", Action::Aim},
        {"WebShoot", Action::Aim}, {"ZipFly", Action::Fly}, {"RollLeft", Action::Roll}, {"DiveRight", Action::Roll},
        {"Webbed_Stunned", Action::Stunned},
        // The combo and rage moves: each set of blows reads as a pose of its own.
        {"Combo1_PunchRight", Action::Punch}, {"Combo3_KickRight", Action::Kick}, {"Combo5_Uppercut", Action::Uppercut},
        {"Combo6_SpinKick", Action::SpinKick}, {"Attack2_Uppercut", Action::Uppercut}, {"Rage1_Roar", Action::Rage},
        {"Rage1_Flurry", Action::Flurry}, {"Rage1_Slam", Action::Slam}, {"Rage2_SpinKick", Action::SpinKick},
        {"Rage2_Uppercut", Action::Uppercut},
        // Narrowest word first.
        {"DeathHit", Action::Death}, {"JumpAttack", Action::Punch}, {"RunJump", Action::Jump},
        {"HitReactFall", Action::Hit}, {"WallRun", Action::Climb}, {"AirDash", Action::Fly},
        {"LandRun", Action::Land}, {"InAir", Action::Fall},
        // The remaining words, case aside.
        {"RAGDOLL", Action::Death}, {"stagger", Action::Hit}, {"uppercut", Action::Uppercut},
        {"LedgeHang", Action::Climb}, {"Throw", Action::Aim}, {"Dodge", Action::Roll}, {"Leap", Action::Jump},
        {"Crouch", Action::Crouch}, {"TakeCover", Action::Crouch}, {"Block", Action::Block},
        {"Defend", Action::Block}, {"Taunt", Action::Rage}, {"Victory", Action::Rage}, {"Frozen", Action::Stunned},
        {"Sprint", Action::Run}, {"Chase", Action::Run}, {"Strafe", Action::Walk}, {"Patrol", Action::Walk},
        {"Locomotion", Action::Walk},
        // Nothing known, or nothing at all.
        {"", Action::Idle}, {"Nothing", Action::Idle}, {"Stand", Action::Idle},
    };
    // Comparing names rather than enum values makes a failure print readable words. The
    // std::string on one side forces a comparison of the text, since two plain C strings would be
    // compared by address.
    for (const Case& c : cases)
        EXPECT_EQ(pose::name(pose::classify(c.state)), std::string(pose::name(c.action))) << '"' << c.state << '"';
}

// Each way the hero's animator leaves a fall on touching the ground (a jump's fall, the fall after
// a swing or after a swing stopped at a wall) must be drawn as a landing, not as the swing or fall
// its name might also contain.
TEST(PoseChoice, EveryFallOfTheHeroTouchesDownInALandingPose) {
    const auto hero = content::heroAnimator();
    const int grounded = hero->parameterIndex("IsGrounded");
    // Collects each state drawn as a fall, so the check after the loop can tell that the states it
    // cares about were really visited.
    std::vector<std::string> falls;
    for (int i = 0; i < hero->stateCount(); ++i) {
        if (pose::classify(hero->state(i).name) != Action::Fall) continue;
        falls.push_back(hero->state(i).name);
        for (const auto& t : hero->transitionsFrom(i)) {
            // Transitions from any state are not an exit of this particular fall, so they are left
            // out.
            if (t.source->fromAnyState) continue;
            // One IsGrounded-is-true condition among several is enough to count as touching down;
            // exits without it may lead to any pose.
            const bool onTouchDown = std::any_of(t.conditions.begin(), t.conditions.end(), [&](const auto& c) {
                return c.parameter == grounded && c.mode == ConditionMode::True;
            });
            if (!onTouchDown) continue;
            const std::string& to = hero->state(t.target).name;
            EXPECT_EQ(pose::name(pose::classify(to)), std::string(pose::name(Action::Land))) << hero->state(i).name << " -> " << to;
        }
    }
    // Without this, a renamed or differently classified state would drop out of the loop above and
    // the test would pass having checked nothing. "SwingDropOff" must count as a fall although its
    // name lacks the word.
    for (const char* fall : {"Fall", "SwingFall", "SwingDropOff"})
        EXPECT_NE(std::find(falls.begin(), falls.end(), fall), falls.end()) << fall << " is drawn falling";
}

// -1 is left, 1 is right and 0 means the name gives no side. An odd last number means right and an
// even one left, so "Combo1Step2" goes by its 2 and gives -1. A side word beats the number:
// "Punch_Left3" stays left although 3 is odd.
TEST(PoseChoice, TheSideComesFromLeftRightOrTheLastNumber) {
    struct Case {
        const char* state;
        int side;
    };
    const Case cases[] = {
        {"LeftPunch", -1}, {"RollLeft", -1}, {"DiveRight", 1}, {"right_hook", 1},
        {"Combo1_Punch", 1}, {"Combo2_Punch", -1}, {"Combo3_Kick", 1}, {"Combo4_Kick", -1},
        {"Punch10", -1}, {"Combo1Step2", -1}, {"Punch_Left3", -1}, {"Kick", 0}, {"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(pose::sideOf(c.state), c.side) << '"' << c.state << '"';
}

TEST(PoseChoice, EveryActionHasANameAndAFinitePoseOverItsWholeTime) {
    std::vector<std::string> names;
    for (Action a : kAll) {
        const std::string name = pose::name(a);
        EXPECT_EQ(std::find(names.begin(), names.end(), name), names.end()) << name << " named twice";
        names.push_back(name);
        for (int side : {-1, 0, 1})
            for (float t = 0; t <= 1.0f; t += 0.05f)
                for (float v : fields(pose::of(a, t, t * 2 * kPi, t * 3, side)))
                    ASSERT_TRUE(std::isfinite(v)) << name << " t=" << t << " side=" << side;
    }
    EXPECT_STREQ(pose::name(static_cast<Action>(999)), "idle") << "an unknown action reads as idle";
}

TEST(PoseChoice, AStrikeStartsAndEndsInTheGuardSoCombosChainSmoothly) {
    // The guard is taken with side 0, yet strikes of both sides must match it, so a right punch
    // can follow a left one without a jump in the pose.
    const Pose guard = pose::of(Action::Block, 0, 0, 0, 0);
    for (int side : {-1, 1}) {
        SCOPED_TRACE(side);
        expectSamePose(pose::of(Action::Punch, 0, 0, 0, side), guard);
        expectSamePose(pose::of(Action::Punch, 1, 0, 0, side), guard);
    }
}

TEST(PoseChoice, APunchExtendsTheArmOfItsSideAtItsPeak) {
    struct Case {
        int side;
        bool leftStrikes;
    };
    // Side 0 is expected to strike with the right arm, the same as side 1.
    for (const Case c : {Case{-1, true}, Case{1, false}, Case{0, false}}) {
        SCOPED_TRACE(c.side);
        // The sample at 0.4 must lie where the strike is fully extended; shifting the timing of
        // the punch or kick means moving it too.
        const Pose p = pose::of(Action::Punch, 0.4f, 0, 0, c.side);
        const Pose::Limb& striking = c.leftStrikes ? p.leftArm : p.rightArm;
        const Pose::Limb& other = c.leftStrikes ? p.rightArm : p.leftArm;
        EXPECT_NEAR(striking.pitch, kPi / 2, 0.05f) << "the fist reaches forward at shoulder height";
        EXPECT_LT(striking.bend, 0.1f) << "with the elbow straight";
        EXPECT_GT(other.bend, 2.0f) << "the other fist stays up in guard";
    }
    const Pose left = pose::of(Action::Kick, 0.4f, 0, 0, -1), right = pose::of(Action::Kick, 0.4f, 0, 0, 1);
    // The kicking leg must rise past 1.4 radians, about 80 degrees, while the standing leg stays
    // under 0.5, about 29 degrees.
    EXPECT_GT(left.leftLeg.pitch, 1.4f);
    EXPECT_LT(left.rightLeg.pitch, 0.5f);
    EXPECT_GT(right.rightLeg.pitch, 1.4f);
}

TEST(PoseChoice, ADeathEndsLyingFlatAndStaysThere) {
    // The fall must be over by 0.6 of the clip, and the later samples show that the body then
    // holds still. Negative root pitch tips it backward, the opposite of a forward roll.
    for (float t : {0.6f, 0.8f, 1.0f}) {
        const Pose p = pose::of(Action::Death, t, 0, 0, 0);
        EXPECT_NEAR(p.rootPitch, -kPi / 2, 1e-4f) << "t=" << t;
        EXPECT_GT(p.rootDrop, 0.7f) << "the pelvis near the ground";
    }
    EXPECT_NEAR(pose::of(Action::Death, 0, 0, 0, 0).rootPitch, 0.0f, 1e-6f) << "it starts upright";
}

TEST(PoseChoice, ALandingRisesFromTheCrouchToStanding) {
    // Both sides get the same fourth argument, 2, so any motion it drives is equal in both and
    // only the progress of the landing is compared.
    expectSamePose(pose::of(Action::Land, 0, 0, 2, 0), pose::of(Action::Crouch, 0, 0, 2, 0));
    expectSamePose(pose::of(Action::Land, 1, 0, 2, 0), pose::of(Action::Idle, 0, 0, 2, 0));
}

TEST(PoseChoice, WalkAndRunLegsSwingOppositeWaysAndRunningReachesFurther) {
    for (Action a : {Action::Walk, Action::Run}) {
        // A phase of pi/2 is a quarter of the stride, where the left leg is forward and the right
        // one mirrors it behind.
        const Pose p = pose::of(a, 0, kPi / 2, 0, 0);
        EXPECT_NEAR(p.leftLeg.pitch, -p.rightLeg.pitch, 1e-5f) << pose::name(a);
        EXPECT_GT(p.leftLeg.pitch, 0.0f);
        EXPECT_LT(p.leftArm.pitch, 0.0f) << "arms swing against the legs";
    }
    EXPECT_GT(pose::of(Action::Run, 0, kPi / 2, 0, 0).leftLeg.pitch, pose::of(Action::Walk, 0, kPi / 2, 0, 0).leftLeg.pitch);
}

TEST(PoseBlend, EndsAreTheInputsAndEveryFieldMovesLinearly) {
    // Differences under half a turn, so angles take the same path whichever way they are mixed.
    const Pose a = distinctPose(0), b = distinctPose(1);
    expectSamePose(Pose::blend(a, b, 0), a);
    expectSamePose(Pose::blend(a, b, 1), b);
    const auto fa = fields(a), fb = fields(b);
    for (float t : {0.25f, 0.5f, 0.75f}) {
        const auto mid = fields(Pose::blend(a, b, t));
        // With field 0 going from 0.1 to 1.1, a blend of 0.25 must give 0.35.
        for (size_t i = 0; i < mid.size(); ++i) EXPECT_NEAR(mid[i], fa[i] + (fb[i] - fa[i]) * t, 1e-5f) << "field " << i << " t=" << t;
    }
}

// The poser blends its remembered pose toward each new target. A finished roll has turned the body
// once around; blending that back to standing must not unwind the turn as a backward roll.
TEST(PoseBlend, AFinishedRollReturnsToStandingWithoutTurningBack) {
    for (int side : {-1, 0, 1}) {
        SCOPED_TRACE(side);
        const Pose rolled = pose::of(Action::Roll, 1, 0, 0, side);
        const Pose standing = pose::of(Action::Idle, 0, 0, 0, 0);
        // The furthest the body leans from upright (a full turn is upright) on the way back.
        float worst = 0;
        // A step of 0.125 is exact in binary, so the loop hits 1.0 precisely and takes nine
        // samples.
        for (float t = 0; t <= 1.0f; t += 0.125f) {
            const Pose p = Pose::blend(rolled, standing, t);
            // remainder() folds an angle into -pi to pi, so a full turn counts as 0 and a half
            // turn as 3.14. A blend that unwound the roll would pass through that half turn and
            // far exceed the 0.3 limit.
            worst = std::max({worst, std::abs(std::remainder(p.rootPitch, 2 * kPi)), std::abs(std::remainder(p.rootRoll, 2 * kPi))});
        }
        EXPECT_LT(worst, 0.3f) << "radians from upright while blending back";
    }
}

// Fixes the signs midway through the roll: positive pitch turns forward, positive roll turns left
// and negative roll right. The forward roll must leave rootRoll at zero and the left roll must
// leave rootPitch at zero, so the two axes do not mix.
TEST(PoseChoice, ARollTurnsForwardOrToItsSide) {
    const Pose forward = pose::of(Action::Roll, 0.45f, 0, 0, 0);
    const Pose left = pose::of(Action::Roll, 0.45f, 0, 0, -1);
    const Pose right = pose::of(Action::Roll, 0.45f, 0, 0, 1);
    EXPECT_GT(forward.rootPitch, 1.0f);
    EXPECT_FLOAT_EQ(forward.rootRoll, 0.0f);
    EXPECT_FLOAT_EQ(left.rootPitch, 0.0f);
    EXPECT_GT(left.rootRoll, 1.0f);
    EXPECT_LT(right.rootRoll, -1.0f);
}

} // namespace
} // namespace sky::app
