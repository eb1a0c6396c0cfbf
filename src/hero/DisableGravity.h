#pragma once
#include "platform/animation/StateHook.h"

// Animator state hook: the hero's gravity and collision go off when the state is entered.
class DisableGravity : public sky::StateHook {
public:
    void onStateEnter(sky::Animator& animator, const sky::StateInfo& info) override;
};
