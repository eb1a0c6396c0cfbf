#pragma once
#include "platform/animation/StateHook.h"

// Animator state hook: sets the hand IK flags on entering its state and leaves them on exit.
class StateIKManager : public sky::StateHook {
public:
    bool useLeftIK = false;
    bool useRightIK = false;

    void onStateEnter(sky::Animator& animator, const sky::StateInfo& info) override;
};
