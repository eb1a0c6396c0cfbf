#pragma once
#include "platform/animation/StateHook.h"

// Animator state hook of the flip between swings: "OnFlip" holds while the state plays.
class FlipCheck : public sky::StateHook {
public:
    void onStateEnter(sky::Animator& animator, const sky::StateInfo& info) override;
    void onStateExit(sky::Animator& animator, const sky::StateInfo& info) override;
};
