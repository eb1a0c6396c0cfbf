#pragma once
#include "platform/animation/StateHook.h"

// On the hero's states that earn rage (his blows landing): fills the meter on entry, outside rage
// mode and only while it is below full.
class GainRage : public sky::StateHook {
public:
    float valToGain = 20;

    void onStateEnter(sky::Animator& animator, const sky::StateInfo& info) override;
};
