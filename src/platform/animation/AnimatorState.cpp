/*
 * Fills in an animator state through chained calls that return the state itself. Unusable numbers
 * for event time or speed are logged and replaced, while an event without a method name or an
 * empty hook factory is logged and dropped, so neither list holds an entry that cannot be called.
 */
#include "platform/animation/AnimatorState.h"

#include <algorithm>

#include "platform/Log.h"

namespace sky {

AnimatorState& AnimatorState::addEvent(float normalizedTime, std::string method, MessageArg arg) {
    if (!(normalizedTime >= 0 && normalizedTime <= 1)) {
        log::warn("animation event \"" + method + "\" of state \"" + name + "\" at normalized time " +
                  std::to_string(normalizedTime) + " is outside 0..1; clamped");
        // The negated test above also catches NaN, which clamping could not repair. NaN and
        // infinities become 0, while 1.4 becomes 1.
        normalizedTime = std::isfinite(normalizedTime) ? math::clamp01(normalizedTime) : 0.0f;
    }
    if (method.empty()) {
        log::warn("animation event of state \"" + name + "\" has no method name; ignored");
        return *this;
    }
    // Finds the first later event, so events at equal times keep the order they were added in: a
    // second 0.5 put into 0.2, 0.5, 0.8 lands just before 0.8.
    auto at = std::upper_bound(events_.begin(), events_.end(), normalizedTime,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(at, AnimationEvent{normalizedTime, std::move(method), std::move(arg)});
    return *this;
}

AnimatorState& AnimatorState::addHookFactory(StateHookFactory factory) {
    if (!factory) {
        log::warn("state \"" + name + "\" was given an empty hook factory; ignored");
        return *this;
    }
    hooks_.push_back(std::move(factory));
    return *this;
}

AnimatorState& AnimatorState::withSpeed(float s) {
    if (!(s >= 0) || !std::isfinite(s)) {
        log::warn("state \"" + name + "\" cannot play at speed " + std::to_string(s) + "; using 0");
        s = 0;
    }
    speed = s;
    return *this;
}

AnimatorState& AnimatorState::withRootMotion(const Vec3& velocity, float angularVelocity) {
    rootVelocity = velocity;
    rootAngularVelocity = angularVelocity;
    return *this;
}

AnimatorState& AnimatorState::withTag(std::string t) {
    tag = std::move(t);
    return *this;
}

} // namespace sky
