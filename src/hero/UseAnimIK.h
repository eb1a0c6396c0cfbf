#pragma once
#include "platform/animation/StateHook.h"

// Animator state hook: hand IK on both hands while its state plays.
class UseAnimIK : public sky::StateHook {
public:
    void onStateEnter(sky::Animator& animator, const sky::StateInfo& info) override;
    void onStateExit(sky::Animator& animator, const sky::StateInfo& info) override;
};
