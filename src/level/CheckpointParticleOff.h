#pragma once
#include "platform/Behaviour.h"
#include "platform/Fresh.h"

// A checkpoint marker that switches itself off the first time the hero reaches it.
class CheckpointParticleOff : public sky::Behaviour {
    SKY_COMPONENT(CheckpointParticleOff, sky::Behaviour)
public:
    // A copy has not been reached yet.
    sky::Fresh<bool> once;

    void onTriggerEnter(sky::Collider& other) override;
};
