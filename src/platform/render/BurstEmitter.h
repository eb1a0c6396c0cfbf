#pragma once
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Fresh.h"
#include "platform/Random.h"
#include "platform/render/MaterialSlot.h"
#include "platform/render/Particle.h"

namespace sky {

// The older kind of particle emitter. While `emit` is set it streams between minEmission and
// maxEmission particles a second or, when `oneShot`, releases one burst of that many (again after
// `emit` was cleared and set). emitBurst() releases a burst at any time. With `autoDestruct`, the
// entity is destroyed once it has emitted, stopped emitting and its last particle died.
class BurstEmitter final : public Behaviour {
    SKY_COMPONENT(BurstEmitter, Behaviour)
public:
    bool emit = true;
    bool oneShot = false;
    bool autoDestruct = false;
    bool ignoreTimeScale = false;
    float minEmission = 10;
    float maxEmission = 10;
    float minEnergy = 1;   // particle lifetime, seconds
    float maxEnergy = 1;
    float minSize = 0.5f;
    float maxSize = 0.5f;
    Vec3 worldVelocity{0};
    Vec3 localVelocity{0};
    Vec3 randomVelocity{1, 1, 1};
    Color color = Color::white();
    MaterialSlot materialSlot;

    // One burst of a random count between the emission bounds.
    void emitBurst();
    void clearParticles() { particles_->clear(); }
    int particleCount() const { return static_cast<int>(particles_->size()); }
    const std::vector<Particle>& particles() const { return *particles_; }

    void onEnable() override;
    void onDisable() override;
    void simulate(float dt);

private:
    void spawn(int count);

    // A copy starts with no particles and its own random stream from the start.
    Fresh<std::vector<Particle>> particles_;
    Fresh<Random> random_{Random(0xb0257)};
    Fresh<bool> burstDone_;
    Fresh<bool> everEmitted_;
    Fresh<double> emitDebt_;
};

} // namespace sky
