#pragma once
#include "platform/animation/StateHook.h"

// On the boss's enraged state: entering it sets off the latest EnemyRage's blast.
class RageAnimParticle : public sky::StateHook {
public:
    void onStateEnter(sky::Animator& animator, const sky::StateInfo& info) override;
};
