#pragma once
#include "platform/animation/StateHook.h"

// On states after which earlier attack presses must not count: clears "Button1" and "Button2".
class ResetAttack : public sky::StateHook {
public:
    void onStateEnter(sky::Animator& animator, const sky::StateInfo& info) override;
};
