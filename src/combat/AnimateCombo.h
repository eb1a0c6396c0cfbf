#pragma once
#include "platform/animation/StateHook.h"

// On the preview character's move states: each move entered steps the preview to the next move of
// the arrangement.
class AnimateCombo : public sky::StateHook {
public:
    void onStateEnter(sky::Animator& animator, const sky::StateInfo& info) override;
};
