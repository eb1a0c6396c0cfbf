#pragma once
#include "platform/animation/StateHook.h"

// Animator state hook of a swing state: the web goes when the state is left.
class vSwingState : public sky::StateHook {
public:
    void onStateExit(sky::Animator& animator, const sky::StateInfo& info) override;
};
