#pragma once
#include <string_view>

namespace sky::app {

// What a character is doing, read from its animator's current state name.
enum class Action {
    Idle, Walk, Run, Jump, Fall, Land, Fly, Punch, Kick, Hit, Death, Climb, Swing, Aim, Roll, Crouch, Block, Rage, Stunned,
    // The hero's heavier combo and rage blows.
    Uppercut, SpinKick, Slam, Flurry
};

// Joint angles of the primitive figure, radians. Arms and legs start hanging straight down;
// `pitch` swings a limb forward (to horizontal at pi/2, overhead at pi), `roll` raises it sideways,
// the elbow bends the forearm forward and up, the knee bends the shin back.
struct Pose {
    struct Limb {
        float pitch = 0, roll = 0, bend = 0;
    };
    float rootDrop = 0;    // metres the pelvis sinks (or rises, negative)
    float rootPitch = 0;   // whole body about the pelvis: forward positive
    float rootRoll = 0;
    float rootYaw = 0;     // whole body about the vertical: a spin
    float spinePitch = 0, spineYaw = 0;
    float headPitch = 0, headYaw = 0;
    Limb leftArm, rightArm, leftLeg, rightLeg;

    static Pose blend(const Pose& a, const Pose& b, float t);
};

namespace pose {

// Case-insensitive, by the words a state name contains ("Punch2", "WebShoot", "ClimbUp").
Action classify(std::string_view stateName);
// The side a state name asks for: -1 left ("LeftPunch", "RollLeft", an even combo number), 1 right
// (or an odd number), 0 neither.
int sideOf(std::string_view stateName);
// The pose of an action. `t` is the normalized time into the state (0..1 for one pass), `phase`
// the gait phase in radians, `clock` seconds for idle motion, `side` as sideOf gives it (punches and
// kicks with the left for -1, rolls sideways for -1 and 1).
Pose of(Action action, float t, float phase, float clock, int side);
const char* name(Action action);

} // namespace pose
} // namespace sky::app
