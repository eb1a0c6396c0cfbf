#pragma once
#include <optional>
#include <string>
#include <vector>

namespace sky {

enum class ConditionMode { True, False, Greater, Less, Equals, NotEqual, Trigger };

// A test on one parameter. Bool parameters take True/False, int and float ones the comparisons
// against `threshold`, triggers take Trigger.
struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::True;
    float threshold = 0;
};

// A switch from one state (or from any state) to another. It fires when every condition holds and,
// with an exit time, once the source state's normalized time reaches it. Switches are instant.
struct AnimatorTransition {
    std::string from;           // empty for transitions from any state
    std::string to;
    bool fromAnyState = false;
    std::vector<AnimatorCondition> conditions;
    std::optional<float> exitTime;
    // Higher is tested first; equal priorities keep the order they were added in.
    int priority = 0;
    // Kept for content that names a blend time; the switch itself is instant.
    float duration = 0;
    // Only for transitions from any state: whether they may restart the state already playing.
    bool canTransitionToSelf = false;

    AnimatorTransition& when(std::string parameter, ConditionMode mode, float threshold = 0) {
        conditions.push_back({std::move(parameter), mode, threshold});
        return *this;
    }
    AnimatorTransition& whenTrue(std::string p) { return when(std::move(p), ConditionMode::True); }
    AnimatorTransition& whenFalse(std::string p) { return when(std::move(p), ConditionMode::False); }
    AnimatorTransition& whenTrigger(std::string p) { return when(std::move(p), ConditionMode::Trigger); }
    AnimatorTransition& whenGreater(std::string p, float v) { return when(std::move(p), ConditionMode::Greater, v); }
    AnimatorTransition& whenLess(std::string p, float v) { return when(std::move(p), ConditionMode::Less, v); }
    AnimatorTransition& whenEquals(std::string p, float v) { return when(std::move(p), ConditionMode::Equals, v); }
    AnimatorTransition& whenNotEqual(std::string p, float v) { return when(std::move(p), ConditionMode::NotEqual, v); }
    AnimatorTransition& atExitTime(float normalizedTime) {
        exitTime = normalizedTime;
        return *this;
    }
    AnimatorTransition& withPriority(int p) {
        priority = p;
        return *this;
    }
    AnimatorTransition& withDuration(float seconds) {
        duration = seconds;
        return *this;
    }
    AnimatorTransition& allowSelf(bool allow = true) {
        canTransitionToSelf = allow;
        return *this;
    }
};

} // namespace sky
