#pragma once
#include "platform/animation/StateHook.h"

// Animator state hook: re-casts the swing web on every update of its state and drops the web
// when the state ends.
class mWebBehaviour : public sky::StateHook {
public:
    void onStateUpdate(sky::Animator& animator, const sky::StateInfo& info) override;
    void onStateExit(sky::Animator& animator, const sky::StateInfo& info) override;
};
