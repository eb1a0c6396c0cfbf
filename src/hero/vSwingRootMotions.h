#pragma once
#include "platform/animation/StateHook.h"

// Animator state hook of the swing's launch: its root motion carries the hero from entry on.
class vSwingRootMotions : public sky::StateHook {
public:
    void onStateEnter(sky::Animator& animator, const sky::StateInfo& info) override;
};
