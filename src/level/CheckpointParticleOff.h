#pragma once
#include "platform/Behaviour.h"

// A checkpoint marker that switches itself off the first time the hero reaches it.
class CheckpointParticleOff : public sky::Behaviour {
    SKY_COMPONENT(CheckpointParticleOff, sky::Behaviour)
public:
    CheckpointParticleOff() = default;
    CheckpointParticleOff(const CheckpointParticleOff& o) : sky::Behaviour(o) {}

    bool once = false;

    void onTriggerEnter(sky::Collider& other) override;
};
