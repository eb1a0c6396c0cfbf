#pragma once
#include <string>

#include "platform/animation/StateHook.h"

// Animator state hook: switches the follow camera to `state` when its state is entered.
class ChangeCamStateOnStart : public sky::StateHook {
public:
    std::string state;

    void onStateEnter(sky::Animator& animator, const sky::StateInfo& info) override;
};
