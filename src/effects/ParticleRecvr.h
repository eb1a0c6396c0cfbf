#pragma once
#include "platform/Behaviour.h"
#include "platform/Entity.h"
#include "platform/Ref.h"

// Bound to a scene event: shows its effect object and drops a copy of it at `instantiatePoint`.
class ParticleRecvr : public sky::Behaviour {
    SKY_COMPONENT(ParticleRecvr, sky::Behaviour)
public:
    // The effect, also the template of the copies.
    sky::Ref<sky::Entity> particle;
    sky::Ref<sky::Entity> instantiatePoint;

    void onParticle();
};
