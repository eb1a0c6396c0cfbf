/*
 * Adds a particle effect, applies the look and returns the new component.
 */
#include "content/ParticleLook.h"

namespace content {

sky::ParticleEffect& addParticles(sky::Entity& entity, const ParticleLook& look) {
    auto& p = entity.addComponent<sky::ParticleEffect>();
    p.setLook(look);
    return p;
}

} // namespace content
