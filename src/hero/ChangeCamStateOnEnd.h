#pragma once
#include <string>

#include "platform/animation/StateHook.h"

// Animator state hook: switches the follow camera to `state` when its state is left.
class ChangeCamStateOnEnd : public sky::StateHook {
public:
    std::string state;

    void onStateExit(sky::Animator& animator, const sky::StateInfo& info) override;
};
