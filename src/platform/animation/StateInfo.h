#pragma once
#include <string_view>

#include "platform/animation/AnimatorState.h"

namespace sky {

// What an animator is playing: the state, how far into it, and how fast. Refers to the state held by
// the animator's controller, so it stays valid while the animator keeps that controller.
struct StateInfo {
    const AnimatorState* state = nullptr;
    int index = -1;
    // 0 at entry, 1 after one pass; keeps growing (2.3 = a third of the way into the third loop),
    // for states that do not loop too.
    float normalizedTime = 0;
    // Seconds of one pass at speed 1.
    float length = 0;
    // The state's speed times the animator's playback speed.
    float speed = 1;
    bool loop = false;

    bool valid() const { return state != nullptr; }
    std::string_view name() const { return state ? std::string_view(state->name) : std::string_view(); }
    bool isName(std::string_view n) const { return state && state->name == n; }
    bool isTag(std::string_view t) const { return state && !t.empty() && state->tag == t; }
};

} // namespace sky
