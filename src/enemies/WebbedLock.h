#pragma once
#include "platform/animation/StateHook.h"

// Animator state hook on a melee enemy's webbed state: a bound enemy neither walks nor fights
// while the state lasts (its AI holds still, its melee is off and any blow under way is called
// off). Leaving the state, when the web is cleared, gives both back unless the enemy died meanwhile.
class WebbedLock : public sky::StateHook {
public:
    void onStateEnter(sky::Animator& animator, const sky::StateInfo& info) override;
    void onStateExit(sky::Animator& animator, const sky::StateInfo& info) override;
};
