#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Math.h"
#include "platform/Methods.h"
#include "platform/animation/StateHook.h"

namespace sky {

// A method called by name on the behaviours of the animator's entity when the state's normalized
// time passes `time` (once per loop in looping states).
struct AnimationEvent {
    float time = 0;
    std::string method;
    MessageArg arg;
};

using StateHookFactory = std::function<std::unique_ptr<StateHook>()>;

// One state of a controller: a clip stand-in with a length, looping, speed, root motion and events.
class AnimatorState {
public:
    AnimatorState(std::string stateName, float seconds, bool looping)
        : name(std::move(stateName)), length(seconds), loop(looping) {}

    std::string name;
    std::string tag;
    float length = 1;     // seconds of one pass at speed 1
    bool loop = false;
    float speed = 1;
    Vec3 rootVelocity{0};            // metres per second in the entity's local frame
    float rootAngularVelocity = 0;   // degrees per second about the vertical axis, clockwise from above

    // Events are kept sorted by time.
    AnimatorState& addEvent(float normalizedTime, std::string method, MessageArg arg = {});
    const std::vector<AnimationEvent>& events() const { return events_; }

    // Attaches a hook of class H built from `args`. Every animator gets its own copy of this
    // prototype; the returned prototype may be configured further before any animator starts.
    template <class H, class... Args>
    H& addHook(Args&&... args) {
        static_assert(std::is_base_of_v<StateHook, H>, "a state hook derives from sky::StateHook");
        static_assert(std::is_copy_constructible_v<H>, "a state hook is copied per animator; use addHookFactory otherwise");
        auto prototype = std::make_shared<H>(std::forward<Args>(args)...);
        H& ref = *prototype;
        hooks_.push_back([prototype]() -> std::unique_ptr<StateHook> { return std::make_unique<H>(*prototype); });
        return ref;
    }
    // For hooks that cannot be copied: a function that makes a fresh one per animator.
    AnimatorState& addHookFactory(StateHookFactory factory);
    const std::vector<StateHookFactory>& hookFactories() const { return hooks_; }

    AnimatorState& withSpeed(float s);
    AnimatorState& withRootMotion(const Vec3& velocity, float angularVelocity = 0);
    AnimatorState& withTag(std::string t);

private:
    std::vector<AnimationEvent> events_;
    std::vector<StateHookFactory> hooks_;
};

} // namespace sky
