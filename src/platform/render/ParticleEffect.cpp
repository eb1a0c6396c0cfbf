/*
 * Runs an effect through three states: playing, draining after a timed run ends, and stopped.
 * simulate() advances live particles in all three but emits only while playing. play(), stop() and
 * clear() go through forTree() to reach child effects too, whereas emit() and simulate() concern
 * this effect alone.
 */
#include "platform/render/ParticleEffect.h"

#include <cmath>

#include "platform/Entity.h"
#include "platform/Scene.h"
#include "platform/render/ParticleSimulation.h"

namespace sky {

SKY_METHODS(ParticleEffect) {}

template <class F>
void ParticleEffect::forTree(bool withChildren, F f) {
    // A detached effect has no entity to search, so it acts on itself alone.
    if (!withChildren || !attached()) {
        f(*this);
        return;
    }
    for (ParticleEffect* p : entity().getComponentsInChildren<ParticleEffect>(true)) f(*p);
}

void ParticleEffect::play(bool withChildren) {
    forTree(withChildren, [](ParticleEffect& p) {
        *p.playing_ = true;
        *p.draining_ = false;
        *p.playTime_ = 0;
        *p.emitDebt_ = 0;
    });
}

void ParticleEffect::stop(bool withChildren, bool clearToo) {
    forTree(withChildren, [clearToo](ParticleEffect& p) {
        *p.playing_ = false;
        *p.draining_ = false;
        if (clearToo) p.particles_->clear();
    });
}

void ParticleEffect::clear(bool withChildren) {
    forTree(withChildren, [](ParticleEffect& p) { p.particles_->clear(); });
}

// Draining counts as playing until the last particle dies. stop() resets draining, so a stopped
// effect reports false at once even with particles in the air.
bool ParticleEffect::isPlaying() const { return *playing_ || (*draining_ && !particles_->empty()); }

void ParticleEffect::emit(int count) {
    for (int i = 0; i < count && particleCount() < maxParticles; ++i) spawn();
}

void ParticleEffect::spawn() {
    Particle p;
    const Vec3 origin = attached() ? transform().position() : Vec3(0);
    const Quat facing = attached() ? transform().rotation() : math::identity();
    // A direction inside the cone: tilt forward by up to the spread, then turn about forward.
    const float tilt = glm::radians(random_->range(0.0f, std::clamp(spreadAngle, 0.0f, 180.0f)));
    const float turn = glm::radians(random_->range(0.0f, 360.0f));
    // Unit vector about +z: tilt 0 gives (0, 0, 1), tilt 90 lies in the xy plane, tilt 180 points
    // backward.
    const Vec3 local{std::sin(tilt) * std::cos(turn), std::sin(tilt) * std::sin(turn), std::cos(tilt)};
    p.position = origin;
    p.velocity = facing * local * speed;
    p.lifetime = std::max(lifetime, 0.001f);
    p.size = size;
    p.color = color;
    particles_->push_back(p);
}

void ParticleEffect::simulate(float dt) {
    for (Particle& p : *particles_) {
        p.age += dt;
        // Gravity acts along world y and changes the velocity before the move, so this step's
        // position already includes it.
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(*particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!*playing_) return;
    *playTime_ += dt;
    if (!looping && *playTime_ >= duration) {
        *playing_ = false;
        *draining_ = true;
        // The step that reaches the duration emits nothing more.
        return;
    }
    *emitDebt_ += std::max(0.0f, rate) * dt;
    const int due = static_cast<int>(std::floor(*emitDebt_));
    *emitDebt_ -= due;
    // The debt is already paid, so particles refused at maxParticles are dropped rather than
    // emitted later.
    emit(due);
}

void ParticleEffect::onEnable() {
    scene().system<ParticleSimulation>().add(*this);
    // Starts only this effect; child effects follow their own playOnStart when they are enabled.
    if (playOnStart) play(false);
}

void ParticleEffect::onDisable() {
    *playing_ = *draining_ = false;
    particles_->clear();
}

} // namespace sky
