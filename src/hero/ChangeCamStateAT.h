#pragma once
#include <string>

#include "platform/animation/StateHook.h"

// Animator state hook: switches the follow camera to `state` the first time its state's
// normalized time passes `Time`, once in the hook's life.
class ChangeCamStateAT : public sky::StateHook {
public:
    std::string state;
    float Time = 0;
    bool oneTimeOnly = true;

    void onStateUpdate(sky::Animator& animator, const sky::StateInfo& info) override;
};
