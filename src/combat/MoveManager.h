#pragma once
#include "platform/animation/StateHook.h"

// On each attack state of the hero: advances the combo position once per visit while a combo is
// under way, early in the state.
class MoveManager : public sky::StateHook {
public:
    // The position was already advanced in this visit of the state.
    bool once = false;

    void onStateUpdate(sky::Animator& animator, const sky::StateInfo& info) override;
    void onStateExit(sky::Animator& animator, const sky::StateInfo& info) override;
};
