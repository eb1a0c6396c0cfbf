#pragma once
#include "platform/Entity.h"
#include "platform/render/ParticleEffect.h"

namespace content {

// How a particle system of the game's effects looks, to be given in one designated list.
struct ParticleLook {
    float rate = 10;
    float lifetime = 1;
    float speed = 5;
    float size = 1;
    float gravity = 0;
    float spreadAngle = 25;
    sky::Color color = sky::Color::white();
};

sky::ParticleEffect& addParticles(sky::Entity& entity, const ParticleLook& look);

} // namespace content
