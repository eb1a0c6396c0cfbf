#pragma once
#include <cstdint>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Fresh.h"
#include "platform/Random.h"
#include "platform/render/MaterialSlot.h"
#include "platform/render/Particle.h"

namespace sky {

// A particle system: while playing it emits `rate` particles a second from the entity's position
// into a cone around its forward (`spreadAngle`, 180 = every direction), for `duration` seconds
// or, looping, until stopped. Particles move at `speed`, fall with `gravity` and die after
// `lifetime`. Playing and stopping also reach the effects on child entities, as with composite
// effects built from several systems. Simulated by the ParticleSimulation system after the late
// updates, in scaled time unless `ignoreTimeScale`. Its own random stream keeps the game's
// sequence untouched.
// How an effect's particles look and move, apart from its timing: content gives it as one
// designated list when it builds an effect.
struct ParticleLook {
    float rate = 10;
    float lifetime = 1;
    float speed = 5;
    float size = 1;
    float gravity = 0;
    float spreadAngle = 25;
    Color color = Color::white();
};

class ParticleEffect final : public Behaviour, public ParticleLook {
    SKY_COMPONENT(ParticleEffect, Behaviour)
public:
    float duration = 1;
    bool looping = true;
    bool playOnStart = true;
    bool ignoreTimeScale = false;
    int maxParticles = 1000;

    void setLook(const ParticleLook& look) { static_cast<ParticleLook&>(*this) = look; }
    MaterialSlot materialSlot;

    void play(bool withChildren = true);
    // Stops emitting; with `clear` the live particles go too.
    void stop(bool withChildren = true, bool clear = false);
    void clear(bool withChildren = true);
    // Emits a burst of `count` particles at once (playing or not).
    void emit(int count);
    // Emitting (a non-looping system until its duration ends and its particles die).
    bool isPlaying() const;
    bool isEmitting() const { return *playing_; }
    // Playing or with live particles.
    bool isAlive() const { return *playing_ || !particles_->empty(); }
    int particleCount() const { return static_cast<int>(particles_->size()); }
    const std::vector<Particle>& particles() const { return *particles_; }
    float playTime() const { return static_cast<float>(*playTime_); }

    void onEnable() override;
    void onDisable() override;
    // One simulation step (ParticleSimulation calls it).
    void simulate(float dt);

private:
    template <class F>
    void forTree(bool withChildren, F f);
    void spawn();

    // A copy starts with no particles and its own random stream from the start.
    Fresh<std::vector<Particle>> particles_;
    Fresh<Random> random_{Random(0x5eed)};
    Fresh<bool> playing_;
    Fresh<bool> draining_;   // a finished non-looping system whose particles still live
    Fresh<double> playTime_;
    Fresh<double> emitDebt_;
};

} // namespace sky
