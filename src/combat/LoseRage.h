#pragma once
#include "platform/animation/StateHook.h"

// On the rage move states: spends the meter on entry while in rage mode, and ends the rage move
// set on the animator. Rage mode itself ends at the next accepted attack press.
class LoseRage : public sky::StateHook {
public:
    float valToLose = 100;

    void onStateEnter(sky::Animator& animator, const sky::StateInfo& info) override;
};
