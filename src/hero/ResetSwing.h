#pragma once
#include "platform/animation/StateHook.h"

// Animator state hook of the states that end every web movement (landing, getting up): clears
// the hero's flying, climbing and swinging flags and the swing's animator flags. Gravity is left
// as it is.
class ResetSwing : public sky::StateHook {
public:
    void onStateEnter(sky::Animator& animator, const sky::StateInfo& info) override;
};
