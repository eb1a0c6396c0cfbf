/*
 * Maps the object's enable and disable callbacks onto two emitter lists and a light, skipping
 * unset references. StartEmitters and StopEmitters are also registered by name, and called that
 * way they leave the light as it is.
 */
#include "effects/OnStartEmitParticles.h"

SKY_METHODS(OnStartEmitParticles) {
    m.add("StartEmitters", &OnStartEmitParticles::StartEmitters);
    m.add("StopEmitters", &OnStartEmitParticles::StopEmitters);
}

void OnStartEmitParticles::onEnable() {
    StartEmitters();
    if (FireLight) FireLight->setActive(true);
}

void OnStartEmitParticles::onDisable() {
    StopEmitters();
    if (FireLight) FireLight->setActive(false);
}

void OnStartEmitParticles::StartEmitters() {
    for (auto& legacy : emittLegacyParticle)
        if (legacy) legacy->emitBurst();
    for (auto& system : emittShurykenParticle)
        if (system) system->play();
}

void OnStartEmitParticles::StopEmitters() {
    for (auto& legacy : emittLegacyParticle)
        if (legacy) legacy->emit = false;
    for (auto& system : emittShurykenParticle)
        if (system) system->stop();
}
