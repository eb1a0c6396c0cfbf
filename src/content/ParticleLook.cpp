#include "content/ParticleLook.h"

namespace content {

sky::ParticleEffect& addParticles(sky::Entity& entity, const ParticleLook& look) {
    auto& p = entity.addComponent<sky::ParticleEffect>();
    p.rate = look.rate;
    p.lifetime = look.lifetime;
    p.speed = look.speed;
    p.size = look.size;
    p.gravity = look.gravity;
    p.spreadAngle = look.spreadAngle;
    p.color = look.color;
    return p;
}

} // namespace content
