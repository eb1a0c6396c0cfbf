#pragma once
#include "platform/animation/StateHook.h"

// Animator state hook for states whose motion comes from the animation (the climb-out over a
// wall's top): root motion ends with the state, so the walk that follows is the controller's again.
class StopRootMotionOnExit : public sky::StateHook {
public:
    void onStateExit(sky::Animator& animator, const sky::StateInfo& info) override;
};
