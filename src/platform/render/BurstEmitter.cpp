/*
 * Each simulation step first ages, moves and expires the live particles, then emits new ones, so a
 * new particle first moves on the following step. Bursts and streaming both end in spawn().
 * Enabling registers the emitter with the scene's ParticleSimulation, which drives simulate() from
 * then on.
 */
#include "platform/render/BurstEmitter.h"

#include <cmath>

#include "platform/Entity.h"
#include "platform/Scene.h"
#include "platform/render/ParticleSimulation.h"

namespace sky {

SKY_METHODS(BurstEmitter) { m.add("Emit", &BurstEmitter::emitBurst); }

void BurstEmitter::emitBurst() {
    const float n = random_->range(std::max(0.0f, minEmission), std::max(0.0f, maxEmission));
    spawn(static_cast<int>(std::round(n)));
}

void BurstEmitter::spawn(int count) {
    const Vec3 origin = attached() ? transform().position() : Vec3(0);
    const Quat facing = attached() ? transform().rotation() : math::identity();
    for (int i = 0; i < count; ++i) {
        Particle p;
        p.position = origin;
        const Vec3 jitter{random_->range(-1.0f, 1.0f), random_->range(-1.0f, 1.0f), random_->range(-1.0f, 1.0f)};
        p.velocity = worldVelocity + facing * localVelocity + jitter * randomVelocity;
        // The floor keeps every particle alive for a moment even when the energy bounds are zero
        // or negative.
        p.lifetime = std::max(0.001f, random_->range(minEnergy, maxEnergy));
        p.size = random_->range(minSize, maxSize);
        p.color = color;
        particles_->push_back(p);
    }
    if (count > 0) *everEmitted_ = true;
}

void BurstEmitter::simulate(float dt) {
    for (Particle& p : *particles_) {
        p.age += dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(*particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!emit) {
        *burstDone_ = false;
        *emitDebt_ = 0;
    } else if (oneShot) {
        // Clearing `emit` re-arms the flag above, so each time `emit` is set gives one burst.
        if (!*burstDone_) emitBurst();
        *burstDone_ = true;
    } else {
        *emitDebt_ += random_->range(std::max(0.0f, minEmission), std::max(0.0f, maxEmission)) * dt;
        // Only whole particles spawn and the fraction carries over: 10 a second at a 0.25 s step
        // gives 2.5, so 2 now and 3 next step.
        const int due = static_cast<int>(std::floor(*emitDebt_));
        *emitDebt_ -= due;
        spawn(due);
    }
    // Requiring an earlier emission spares an emitter that starts with `emit` off.
    if (autoDestruct && *everEmitted_ && !emit && particles_->empty()) scene().destroy(entity());
}

void BurstEmitter::onEnable() { scene().system<ParticleSimulation>().add(*this); }

void BurstEmitter::onDisable() {
    particles_->clear();
    *burstDone_ = false;
}

} // namespace sky
