#pragma once
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Entity.h"
#include "platform/Ref.h"
#include "platform/render/BurstEmitter.h"
#include "platform/render/ParticleEffect.h"

// Particle effects that follow their object: switching it on bursts the older emitters, plays the
// particle systems and shows the fire light; switching it off stops them and hides the light.
class OnStartEmitParticles : public sky::Behaviour {
    SKY_COMPONENT(OnStartEmitParticles, sky::Behaviour)
public:
    // Either list may be empty.
    std::vector<sky::Ref<sky::BurstEmitter>> emittLegacyParticle;
    std::vector<sky::Ref<sky::ParticleEffect>> emittShurykenParticle;
    sky::Ref<sky::Entity> FireLight;

    void onEnable() override;
    void onDisable() override;

    void StartEmitters();
    void StopEmitters();
};
