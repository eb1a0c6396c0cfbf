#pragma once
#include "platform/animation/StateHook.h"

// On the hero's rage move states: a rage move that ends without reaching its "Hide" event (cut
// short by death, or its last state left early) still ends the rage presentation, so the faster
// game never outlives the move. Leaving a state for the next one of the set keeps it.
class HideRageOnExit : public sky::StateHook {
public:
    void onStateExit(sky::Animator& animator, const sky::StateInfo& info) override;
};
