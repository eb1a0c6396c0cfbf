#include "content/SwingStates.h"

#include <algorithm>
#include <cmath>

#include "hero/DisableGravity.h"
#include "hero/FlipCheck.h"
#include "hero/FlyRootMotion.h"
#include "hero/Jumping.h"
#include "hero/ResetSwing.h"
#include "hero/vSwingRootMotions.h"
#include "hero/vSwingState.h"
#include "hero/vWebRenderCalling.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimatorState.h"
#include "platform/animation/AnimatorTransition.h"

namespace content {

namespace {
constexpr float kGravity = 9.81f;
constexpr float kArcLength = 14;
constexpr float kArcAmplitude = 60;
constexpr int kArcSegments = 8;
constexpr float kArcEndSpeed = 0.8f;
// Off the launch: up and on before the arc dips.
constexpr float kRiseSeconds = 0.6f;
const sky::Vec3 kRise{0, 14, 8};
const sky::Vec3 kFlip{0, 4, 10};
const sky::Vec3 kFallGlide{0, 0, 8};
const sky::Vec3 kOffTheWall{0, -0.5f, -1};

std::string arcStateName(int i) { return i == 0 ? "SwingArc" : "SwingArc" + std::to_string(i); }
} // namespace

std::vector<SwingArcSegment> pendulumArc(float length, float amplitudeDegrees, int segments, float endSpeed) {
    segments = std::max(2, segments + segments % 2);
    const float a = amplitudeDegrees * 3.14159265f / 180;
    const float step = 2 * a / static_cast<float>(segments);
    std::vector<SwingArcSegment> arc;
    for (int i = 0; i < segments; ++i) {
        const float from = -a + step * static_cast<float>(i);
        const float to = from + step;
        const float mid = (from + to) / 2;
        // Energy: the drop below the ends turns into speed.
        const float omega = std::sqrt(endSpeed * endSpeed + 2 * kGravity / length * (std::cos(mid) - std::cos(a)));
        const float seconds = step / omega;
        const sky::Vec3 moved{0, length * (std::cos(from) - std::cos(to)), length * (std::sin(to) - std::sin(from))};
        arc.push_back({seconds, moved / seconds});
    }
    return arc;
}

const std::vector<std::string>& swingStateNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n{"Swing"};
        for (int i = 0; i < kArcSegments; ++i) n.push_back(arcStateName(i));
        for (const char* s : {"SwingRelease", "SwingFall", "WebLanding", "SwingWallHit", "SwingDropOff"}) n.push_back(s);
        return n;
    }();
    return names;
}

namespace {
void rise(sky::AnimatorController& c) {
    auto& s = c.addState("Swing", kRiseSeconds).withRootMotion(kRise);
    s.addHook<vSwingRootMotions>();
    s.addHook<DisableGravity>();
    s.addHook<vWebRenderCalling>().timeFrame = 0.3f;
    c.addAnyStateTransition("Swing").whenTrigger("doSwing").whenFalse("isDead").withPriority(35);
    c.addTransition("Swing", arcStateName(0)).atExitTime(1.0f);
    c.addTransition("Swing", "SwingWallHit").whenFalse("Swing").withPriority(10);
}

void arc(sky::AnimatorController& c) {
    const auto segments = pendulumArc(kArcLength, kArcAmplitude, kArcSegments, kArcEndSpeed);
    for (size_t i = 0; i < segments.size(); ++i) {
        const std::string name = arcStateName(static_cast<int>(i));
        c.addState(name, segments[i].seconds).withRootMotion(segments[i].velocity);
        const bool last = i + 1 == segments.size();
        c.addTransition(name, last ? "SwingRelease" : arcStateName(static_cast<int>(i + 1))).atExitTime(1.0f);
        c.addTransition(name, "SwingWallHit").whenFalse("Swing").withPriority(10);
    }
}

void releaseAndFall(sky::AnimatorController& c) {
    auto& flip = c.addState("SwingRelease", 0.6f).withRootMotion(kFlip);
    flip.addHook<FlipCheck>();
    flip.addHook<vSwingState>();
    auto& jump = flip.addHook<Jumping>();
    jump.start = jump.end = true;
    flip.addEvent(0.9f, "ExitSwing");
    c.addTransition("SwingRelease", "SwingFall").atExitTime(1.0f);

    // Forward under gravity; root motion goes with the fall.
    auto& fall = c.addState("SwingFall", 0.8f, true).withRootMotion(kFallGlide);
    fall.addHook<FlyRootMotion>().Action = RootAction::Enable_Disable;
    c.addTransition("SwingFall", "WebLanding").whenTrue("IsGrounded");
    // The window draws a state by the words in its name, and "Swing" would win over "Land":
    // hence a name without it. Longer than a jump's landing, as the drop is from higher up.
    auto& land = c.addState("WebLanding", 0.45f);
    land.addHook<ResetSwing>();
    land.addHook<FlyRootMotion>().Action = RootAction::DisableOnly;
    c.addTransition("WebLanding", "Walk").whenGreater("InputMagnitude", 0.05f).atExitTime(0.6f);
    c.addTransition("WebLanding", "Idle").atExitTime(1.0f);
}

// The head probe ended the swing against a wall: climb it when the wall is climbable, else fall
// as from a normal end (which gives gravity, the camera and the lock-on back).
void wall(sky::AnimatorController& c) {
    // Held off the wall (root motion owns the velocity, with collisions still off).
    auto& hit = c.addState("SwingWallHit", 0.3f).withRootMotion(kOffTheWall);
    hit.addHook<FlyRootMotion>().Action = RootAction::EnableOnly;
    hit.addEvent(0.0f, "AutoClimb");
    // Named for the drop: the window would draw a "Wall" state as a climb.
    c.addTransition("SwingWallHit", "SwingDropOff").whenFalse("isClimbing").atExitTime(1.0f);
    auto& drop = c.addState("SwingDropOff", 0.8f, true);
    drop.addHook<FlyRootMotion>().Action = RootAction::DisableOnly;
    drop.addEvent(0.0f, "ExitSwing");
    c.addTransition("SwingDropOff", "WebLanding").whenTrue("IsGrounded");
}
} // namespace

void addSwingStates(sky::AnimatorController& c) {
    rise(c);
    arc(c);
    releaseAndFall(c);
    wall(c);
}

} // namespace content
