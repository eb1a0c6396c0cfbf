/*
 * Checks both references before touching anything, so a missing one leaves a warning and no
 * change.
 */
#include "effects/ParticleRecvr.h"

#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Transform.h"

SKY_METHODS(ParticleRecvr) { m.add("onParticle", &ParticleRecvr::onParticle); }

void ParticleRecvr::onParticle() {
    sky::Entity* effect = particle.get();
    const sky::Entity* at = instantiatePoint.get();
    if (!effect || !at) {
        sky::log::warn("ParticleRecvr on " + entity().path() + ": no effect or no point to place it at");
        return;
    }
    // Done before the copy, so the copy is taken from an active object.
    effect->setActive(true);
    scene().instantiate(*effect, at->transform().position(), at->transform().rotation());
}
