#pragma once
#include "platform/Entity.h"
#include "platform/render/ParticleEffect.h"

namespace content {

using sky::ParticleLook;

// A particle effect on the entity with the given look (every other setting at its default).
sky::ParticleEffect& addParticles(sky::Entity& entity, const ParticleLook& look);

} // namespace content
