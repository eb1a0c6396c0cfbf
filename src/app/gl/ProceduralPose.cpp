/*
 * Turns an animator's state name into joint angles for the primitive figure. classify and sideOf
 * read the action and the side out of the name, pose::of hands them to one small function per
 * action, and Pose::blend mixes two finished poses. These functions keep no state, so the same
 * inputs give the same pose. Blows and other one-shot actions are shaped by the normalized time
 * through smooth and hump, gaits and climbing by the phase, and idle, falling and rage by the
 * clock.
 */
#include "app/gl/ProceduralPose.h"
#include "app/gl/NameWords.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <string>

namespace sky::app {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float mix(float a, float b, float t) { return a + (b - a) * t; }
// Blends angles the short way round: a roll that ends at a full turn must not unwind backwards.
float mixAngle(float a, float b, float t) { return std::remainder(a + std::remainder(b - a, 2 * kPi) * t, 2 * kPi); }
// Eased step from 0 to 1, flat at both ends and holding its end values outside [e0, e1]. The two
// edges must differ, as their distance is the divisor.
float smooth(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}
// 0 -> 1 -> 0 over the window [a, c] peaking at b.
float hump(float a, float b, float c, float x) { return x < b ? smooth(a, b, x) : 1.0f - smooth(b, c, x); }

Pose::Limb mixLimb(const Pose::Limb& a, const Pose::Limb& b, float t) {
    return {mix(a.pitch, b.pitch, t), mix(a.roll, b.roll, t), mix(a.bend, b.bend, t)};
}

Pose idle(float clock) {
    Pose p;
    // One breath takes 2 * pi / 1.8, about 3.5 seconds.
    const float breath = std::sin(clock * 1.8f);
    p.spinePitch = 0.03f * breath;
    p.headPitch = -0.02f * breath;
    p.leftArm = {0.05f, 0.12f, 0.15f};
    p.rightArm = {0.05f, 0.12f, 0.15f};
    p.leftLeg.roll = p.rightLeg.roll = 0.04f;
    return p;
}

Pose gait(float phase, float amount) {
    // amount 0 = walk, 1 = run.
    Pose p;
    const float s = std::sin(phase), c = std::cos(phase);
    const float hip = mix(0.45f, 0.85f, amount), knee = mix(0.6f, 1.3f, amount), arm = mix(0.35f, 0.75f, amount);
    // Each arm swings against the leg on its side, and max() folds one knee at a time while the
    // other keeps its 0.1 rest bend. At phase pi / 2 of a run the left leg is at 0.85 and the left
    // arm at -0.75.
    p.leftLeg = {hip * s, 0.02f, knee * std::max(0.0f, -c) + 0.1f};
    p.rightLeg = {-hip * s, 0.02f, knee * std::max(0.0f, c) + 0.1f};
    p.leftArm = {-arm * s, 0.1f, mix(0.25f, 1.4f, amount)};
    p.rightArm = {arm * s, 0.1f, mix(0.25f, 1.4f, amount)};
    p.spinePitch = mix(0.04f, 0.22f, amount);
    p.spineYaw = 0.08f * s;
    p.rootDrop = mix(0.02f, 0.06f, amount) * std::abs(std::sin(phase));
    return p;
}

// Besides blocking, this is the base the punch, kick, uppercut and spin kick start from, so a
// change here moves them too.
Pose guard() {
    Pose p;
    p.leftArm = {1.0f, 0.15f, 2.1f};
    p.rightArm = {1.0f, 0.15f, 2.1f};
    p.leftLeg = {0.25f, 0.1f, 0.35f};
    p.rightLeg = {-0.15f, 0.1f, 0.25f};
    p.rootDrop = 0.05f;
    return p;
}

Pose punch(float t, bool left) {
    Pose p = guard();
    // The windup peaks at t = 0.15 and the strike at 0.4. At 0.15 the arm is drawn back to pitch
    // 0.6 with the elbow still at 2.1; at 0.4 it is out at 1.55 and almost straight. At both ends
    // of the pass the two terms are 0 and the arm is back in the guard.
    const float strike = hump(0.15f, 0.4f, 0.8f, t);
    const float windup = hump(0.0f, 0.15f, 0.35f, t);
    Pose::Limb& arm = left ? p.leftArm : p.rightArm;
    arm.pitch = mix(1.0f, 1.55f, strike) - 0.4f * windup;
    arm.bend = mix(2.1f, 0.05f, strike);
    p.spineYaw = (left ? -1.0f : 1.0f) * (0.45f * strike - 0.25f * windup);
    p.spinePitch = 0.12f * strike;
    return p;
}

Pose kick(float t, bool left) {
    Pose p = guard();
    const float strike = hump(0.1f, 0.4f, 0.85f, t);
    Pose::Limb& leg = left ? p.leftLeg : p.rightLeg;
    leg.pitch = 1.55f * strike;
    // The knee folds first and opens as the strike takes over: about 1.2 at t = 0.2, then 0.05 at
    // 0.4.
    leg.bend = mix(0.3f, 1.6f, hump(0.0f, 0.2f, 0.4f, t)) * (1.0f - strike) + 0.05f * strike;
    p.spinePitch = -0.3f * strike;
    p.rootDrop = 0.02f;
    return p;
}

Pose hit(float t) {
    Pose p;
    // Quick to come and slow to go: full at t = 0.15, faded out by 0.9.
    const float recoil = hump(0.0f, 0.15f, 0.9f, t);
    p.spinePitch = -0.4f * recoil;
    p.headPitch = -0.35f * recoil;
    p.leftArm = {0.3f * recoil, 0.6f * recoil + 0.1f, 0.6f};
    p.rightArm = {0.3f * recoil, 0.6f * recoil + 0.1f, 0.6f};
    p.leftLeg = {-0.2f * recoil, 0.05f, 0.3f * recoil};
    p.rightLeg = {0.25f * recoil, 0.05f, 0.4f * recoil};
    return p;
}

Pose death(float t) {
    Pose p;
    // The body tips backward and is flat by t = 0.55; after that smooth stays at 1, so the figure
    // remains down.
    const float fall = smooth(0.0f, 0.55f, t);
    p.rootPitch = -kPi * 0.5f * fall;
    // The pelvis ends just above the ground once the body lies flat.
    p.rootDrop = 0.83f * fall;
    p.headPitch = -0.3f * fall;
    p.leftArm = {0.4f * fall, 1.2f * fall, 0.3f};
    p.rightArm = {0.2f * fall, 1.4f * fall, 0.5f};
    p.leftLeg = {0.5f * hump(0.0f, 0.3f, 0.6f, t), 0.12f, 0.4f * (1 - fall) + 0.1f};
    p.rightLeg = {0.2f, 0.08f, 0.15f};
    return p;
}

Pose climb(float phase) {
    Pose p;
    // Limbs work in diagonal pairs: with s = 1 the left arm reaches up to 2.85 while the right leg
    // lifts to 1.1.
    const float s = std::sin(phase);
    p.leftArm = {2.55f + 0.3f * s, 0.25f, 0.7f - 0.3f * s};
    p.rightArm = {2.55f - 0.3f * s, 0.25f, 0.7f + 0.3f * s};
    p.leftLeg = {0.7f - 0.4f * s, 0.25f, 1.3f - 0.3f * s};
    p.rightLeg = {0.7f + 0.4f * s, 0.25f, 1.3f + 0.3f * s};
    p.spinePitch = 0.1f;
    p.headPitch = -0.35f;
    return p;
}

Pose swing(float t) {
    Pose p;
    // One full swing there and back per pass, equal at t = 0 and t = 1 so that it loops without a
    // jump.
    const float arc = std::sin(t * 2 * kPi);
    p.rightArm = {2.95f, 0.15f, 0.05f};
    p.leftArm = {0.6f + 0.3f * arc, 0.9f, 0.5f};
    p.leftLeg = {0.45f + 0.25f * arc, 0.05f, 0.7f};
    p.rightLeg = {0.3f + 0.25f * arc, 0.05f, 0.5f};
    p.rootPitch = 0.25f * arc;
    p.headPitch = -0.15f;
    return p;
}

Pose aim(float t) {
    // Clock 0 makes the breath term 0, so the aim holds steady; the arms are up after a quarter of
    // the pass.
    Pose p = idle(0);
    const float raise = smooth(0.0f, 0.25f, t);
    p.rightArm = {mix(0.1f, 1.55f, raise), 0.0f, 0.05f};
    p.leftArm = {mix(0.1f, 1.2f, raise), 0.0f, mix(0.2f, 0.9f, raise)};
    p.spineYaw = 0.15f * raise;
    p.leftLeg = {0.15f, 0.12f, 0.2f};
    p.rightLeg = {-0.1f, 0.12f, 0.15f};
    return p;
}

Pose jump(float t) {
    Pose p;
    // The legs tuck until t = 0.35 and stretch out again by 0.9.
    const float tuck = hump(0.0f, 0.35f, 0.9f, t);
    p.leftLeg = {0.6f + 0.5f * tuck, 0.08f, 0.4f + 1.1f * tuck};
    p.rightLeg = {0.3f + 0.4f * tuck, 0.08f, 0.3f + 0.9f * tuck};
    p.leftArm = {0.6f + 1.6f * tuck, 0.5f, 0.6f};
    p.rightArm = {0.6f + 1.6f * tuck, 0.5f, 0.6f};
    p.spinePitch = 0.1f;
    return p;
}

Pose fall(float clock) {
    Pose p;
    // Driven by the clock, at about one flail a second, so the motion goes on however long the
    // drop lasts.
    const float flail = std::sin(clock * 6.0f);
    p.leftArm = {1.2f + 0.2f * flail, 1.0f, 0.4f};
    p.rightArm = {1.2f - 0.2f * flail, 1.0f, 0.4f};
    p.leftLeg = {0.4f + 0.2f * flail, 0.2f, 0.6f};
    p.rightLeg = {0.1f - 0.2f * flail, 0.2f, 0.4f};
    p.spinePitch = -0.1f;
    return p;
}

// A landing starts from this pose and a roll is built on it.
Pose crouch() {
    Pose p;
    p.rootDrop = 0.38f;
    p.leftLeg = {1.4f, 0.15f, 2.3f};
    p.rightLeg = {1.1f, 0.15f, 2.0f};
    p.spinePitch = 0.35f;
    p.leftArm = {0.9f, 0.2f, 1.2f};
    p.rightArm = {0.9f, 0.2f, 1.2f};
    return p;
}

Pose fly() {
    Pose p;
    // Just short of horizontal, which is 1.57; the negative head pitch tips the face back up.
    p.rootPitch = 1.25f;
    p.rightArm = {1.9f, 0.05f, 0.05f};
    p.leftArm = {0.2f, 0.25f, 0.3f};
    p.leftLeg = {-0.1f, 0.03f, 0.15f};
    p.rightLeg = {0.05f, 0.03f, 0.5f};
    p.headPitch = -0.6f;
    return p;
}

Pose roll(float t, int side) {
    Pose p = crouch();
    // Forward as a somersault, or sideways as a dive to one side.
    const float turn = 2 * kPi * smooth(0.05f, 0.85f, t);
    // The turn ends at 2 * pi rather than 0, which Pose::blend treats as the same angle.
    if (side == 0) p.rootPitch = turn;
    else p.rootRoll = side < 0 ? turn : -turn;
    p.rootDrop = 0.5f * hump(0.0f, 0.5f, 1.0f, t) + 0.2f;
    p.leftArm = {1.8f, 0.2f, 1.8f};
    p.rightArm = {1.8f, 0.2f, 1.8f};
    return p;
}

Pose rage(float clock) {
    Pose p;
    // A tremble of nearly five shakes a second, the two arms in opposite phase.
    const float shake = 0.05f * std::sin(clock * 30.0f);
    p.leftArm = {0.3f, 1.3f + shake, 1.6f};
    p.rightArm = {0.3f, 1.3f - shake, 1.6f};
    p.headPitch = -0.35f;
    p.spinePitch = -0.15f;
    p.leftLeg = {0.2f, 0.25f, 0.4f};
    p.rightLeg = {-0.2f, 0.25f, 0.4f};
    p.rootDrop = 0.08f;
    return p;
}

// Low to high: the fist rises from the hip past the chin while the body lifts off its knees.
Pose uppercut(float t, bool left) {
    Pose p = guard();
    const float rise = hump(0.2f, 0.45f, 0.85f, t);
    const float dip = hump(0.0f, 0.2f, 0.4f, t);
    Pose::Limb& arm = left ? p.leftArm : p.rightArm;
    arm.pitch = mix(0.3f, 2.6f, rise);
    arm.bend = mix(1.6f, 0.9f, rise);
    // The knees give first: the drop is 0.25 at t = 0.2 and -0.03 at 0.45, where the pelvis is
    // above its standing height.
    p.rootDrop = 0.05f + 0.2f * dip - 0.08f * rise;
    p.spinePitch = 0.2f * dip - 0.25f * rise;
    p.headPitch = -0.2f * rise;
    p.spineYaw = (left ? -1.0f : 1.0f) * 0.3f * rise;
    return p;
}

// A full turn on the standing leg with the other swept out at hip height.
Pose spinKick(float t, bool left) {
    Pose p = guard();
    const float sweep = hump(0.15f, 0.5f, 0.9f, t);
    // Ends a whole turn away, which Pose::blend takes as no turn at all.
    p.rootYaw = (left ? -1.0f : 1.0f) * 2 * kPi * smooth(0.05f, 0.85f, t);
    Pose::Limb& leg = left ? p.leftLeg : p.rightLeg;
    leg.pitch = 0.4f * sweep;
    leg.roll = 1.4f * sweep;
    leg.bend = 0.1f;
    p.leftArm.roll = p.rightArm.roll = 0.15f + 1.0f * sweep;
    p.rootRoll = (left ? 0.2f : -0.2f) * sweep;
    return p;
}

// Both fists raised overhead, then brought down together as the body drops to a crouch.
Pose slam(float t) {
    Pose p;
    const float raise = smooth(0.0f, 0.35f, t);
    // Starts just as the raise is complete and holds from 0.55 to 0.8: the arms go from 3.0 at t =
    // 0.35 to 1.0 at 0.55.
    const float strike = smooth(0.35f, 0.55f, t) * (1.0f - smooth(0.8f, 1.0f, t));
    const float armPitch = mix(0.2f, 3.0f, raise) - 2.0f * strike;
    p.leftArm = {armPitch, 0.2f, 0.4f};
    p.rightArm = {armPitch, 0.2f, 0.4f};
    p.spinePitch = -0.2f * raise * (1 - strike) + 0.7f * strike;
    p.rootDrop = 0.35f * strike;
    p.leftLeg = {1.0f * strike + 0.2f, 0.25f, 1.6f * strike + 0.2f};
    p.rightLeg = {0.8f * strike, 0.25f, 1.4f * strike + 0.2f};
    p.headPitch = 0.3f * strike;
    return p;
}

// Punches from alternate fists, four to the second.
Pose flurry(float t, float clock) {
    // t is normalized, so one pass of the state holds four punches. At t = 0.3 the product is 1.2:
    // punch number 1, an odd one and so the right fist, at 0.2 of its own course.
    const float cycle = std::fmod(t * 4.0f, 1.0f);
    const bool left = static_cast<int>(t * 4.0f) % 2 == 0;
    Pose p = punch(cycle, left);
    p.rootDrop = 0.1f + 0.02f * std::sin(clock * 20.0f);
    p.spinePitch += 0.1f;
    return p;
}

Pose stunned() {
    Pose p;
    p.leftArm = {0.5f, 0.4f, 0.2f};
    p.rightArm = {0.7f, 0.3f, 0.3f};
    p.leftLeg.roll = p.rightLeg.roll = 0.12f;
    p.headPitch = 0.25f;
    return p;
}

} // namespace

// Root angles can hold whole turns and go the short way: from 6.0 to 0 at t = 0.5 the difference
// wraps to 0.283 and the result is -0.142, not 3.0. The other joints stay within half a turn and
// mix linearly. A field not listed here would come out as its default.
Pose Pose::blend(const Pose& a, const Pose& b, float t) {
    Pose p;
    p.rootDrop = mix(a.rootDrop, b.rootDrop, t);
    p.rootPitch = mixAngle(a.rootPitch, b.rootPitch, t);
    p.rootRoll = mixAngle(a.rootRoll, b.rootRoll, t);
    p.spinePitch = mix(a.spinePitch, b.spinePitch, t);
    p.spineYaw = mix(a.spineYaw, b.spineYaw, t);
    p.headPitch = mix(a.headPitch, b.headPitch, t);
    p.headYaw = mix(a.headYaw, b.headYaw, t);
    p.rootYaw = mixAngle(a.rootYaw, b.rootYaw, t);
    p.leftArm = mixLimb(a.leftArm, b.leftArm, t);
    p.rightArm = mixLimb(a.rightArm, b.rightArm, t);
    p.leftLeg = mixLimb(a.leftLeg, b.leftLeg, t);
    p.rightLeg = mixLimb(a.rightLeg, b.rightLeg, t);
    return p;
}

namespace pose {

Action classify(std::string_view stateName) {
    // Words match anywhere in the name and the first hit wins, so the order of the tests matters.
    // "PowerPunch" is a Punch because "punch" is tried before "power", and "AirDash" is Fly
    // because "dash" is tried before "air".
    const std::string s = lower(stateName);
    if (s.empty()) return Action::Idle;
    // The narrowest words first: "DeathHit" is a death, "JumpAttack" an attack, "RunJump" a jump.
    if (has(s, {"death", "die", "dead", "ragdoll"})) return Action::Death;
    if (has(s, {"hit", "react", "damage", "stagger", "hurt", "recoil", "flinch"})) return Action::Hit;
    // The heavier blows before the plain punch and kick they would otherwise read as.
    if (has(s, {"uppercut"})) return Action::Uppercut;
    if (has(s, {"spin", "roundhouse"})) return Action::SpinKick;
    if (has(s, {"slam", "smash", "stomp"})) return Action::Slam;
    if (has(s, {"flurry", "barrage"})) return Action::Flurry;
    if (has(s, {"kick"})) return Action::Kick;
    if (has(s, {"punch", "attack", "combo", "jab", "hook", "strike", "melee", "bite", "claw"})) return Action::Punch;
    if (has(s, {"climb", "wall", "ledge"})) return Action::Climb;
    if (has(s, {"fall", "drop"})) return Action::Fall;
    if (has(s, {"swing"})) return Action::Swing;
    if (has(s, {"aim", "shoot", "shot", "fire", "throw"})) return Action::Aim;
    if (has(s, {"fly", "zip", "dash"})) return Action::Fly;
    if (has(s, {"roll", "dive", "dodge", "flip", "evade"})) return Action::Roll;
    if (has(s, {"land"})) return Action::Land;
    if (has(s, {"air"})) return Action::Fall;
    if (has(s, {"jump", "leap"})) return Action::Jump;
    if (has(s, {"crouch", "cover", "sit"})) return Action::Crouch;
    if (has(s, {"block", "guard", "defend"})) return Action::Block;
    if (has(s, {"rage", "roar", "taunt", "victory", "power"})) return Action::Rage;
    if (has(s, {"stun", "frozen", "freeze", "ice", "webbed", "stuck"})) return Action::Stunned;
    if (has(s, {"run", "sprint", "flee", "chase"})) return Action::Run;
    if (has(s, {"walk", "move", "strafe", "patrol", "locomotion", "petrol"})) return Action::Walk;
    return Action::Idle;
}

int sideOf(std::string_view stateName) {
    // Words count before digits: "Attack2Right" gives 1. Otherwise the last digit decides, which
    // is enough for the parity of a longer number: "Punch2" gives -1, "Combo13" gives 1.
    const std::string s = lower(stateName);
    if (has(s, {"left"})) return -1;
    if (has(s, {"right"})) return 1;
    for (auto it = s.rbegin(); it != s.rend(); ++it)
        if (std::isdigit(static_cast<unsigned char>(*it))) return (*it - '0') % 2 == 0 ? -1 : 1;
    return 0;
}

Pose of(Action action, float t, float phase, float clock, int side) {
    // Side 0 counts as right for the blows; the roll gets the number itself, since 0 means forward
    // there.
    const bool left = side < 0;
    switch (action) {
    case Action::Idle: return idle(clock);
    case Action::Walk: return gait(phase, 0);
    case Action::Run: return gait(phase, 1);
    case Action::Jump: return jump(t);
    case Action::Fall: return fall(clock);
    // Rises out of the crouch: at t = 0.5 the pelvis drop is half of 0.38.
    case Action::Land: return Pose::blend(crouch(), idle(clock), smooth(0.0f, 1.0f, t));
    case Action::Fly: return fly();
    case Action::Punch: return punch(t, left);
    case Action::Kick: return kick(t, left);
    case Action::Hit: return hit(t);
    case Action::Death: return death(t);
    case Action::Climb: return climb(phase);
    case Action::Swing: return swing(t);
    case Action::Aim: return aim(t);
    case Action::Roll: return roll(t, side);
    case Action::Crouch: return crouch();
    case Action::Block: return guard();
    case Action::Rage: return rage(clock);
    case Action::Stunned: return stunned();
    case Action::Uppercut: return uppercut(t, left);
    case Action::SpinKick: return spinKick(t, left);
    case Action::Slam: return slam(t);
    case Action::Flurry: return flurry(t, clock);
    }
    // Reached only by a value outside the enum.
    return idle(clock);
}

const char* name(Action action) {
    constexpr const char* names[] = {"idle", "walk", "run", "jump", "fall", "land", "fly", "punch", "kick", "hit",
                                     "death", "climb", "swing", "aim", "roll", "crouch", "block", "rage", "stunned",
                                     "uppercut", "spinkick", "slam", "flurry"};
    // The names must keep the order of Action, whose value is the index; a value past the end
    // reads as "idle".
    const auto i = static_cast<size_t>(action);
    return i < std::size(names) ? names[i] : "idle";
}

} // namespace pose
} // namespace sky::app
