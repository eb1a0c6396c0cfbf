#pragma once
#include "platform/animation/StateHook.h"

// Animator state hook: "IsJumping" set on entry (when `start`) and cleared on exit (when `end`).
class Jumping : public sky::StateHook {
public:
    bool start = false;
    bool end = false;

    void onStateEnter(sky::Animator& animator, const sky::StateInfo& info) override;
    void onStateExit(sky::Animator& animator, const sky::StateInfo& info) override;
};
