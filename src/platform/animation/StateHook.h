#pragma once

namespace sky {

class Animator;
struct StateInfo;

// A small script attached to an animator state. Each animator makes its own instance of every hook
// of every state when it starts, so fields kept here belong to one character.
// Order around a transition: exit of the old state, then enter of the new one. Update runs on every
// animation phase the state is current, except the one it was entered in.
class StateHook {
public:
    StateHook() = default;
    StateHook(const StateHook&) = default;
    StateHook& operator=(const StateHook&) = default;
    virtual ~StateHook() = default;

    virtual void onStateEnter(Animator&, const StateInfo&) {}
    virtual void onStateUpdate(Animator&, const StateInfo&) {}
    virtual void onStateExit(Animator&, const StateInfo&) {}
};

} // namespace sky
