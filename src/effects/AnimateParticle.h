#pragma once
#include "platform/animation/StateHook.h"

// On the laser boss's laser state: entering it fires the beam of the latest laser boss.
class AnimateParticle : public sky::StateHook {
public:
    void onStateEnter(sky::Animator& animator, const sky::StateInfo& info) override;
};
