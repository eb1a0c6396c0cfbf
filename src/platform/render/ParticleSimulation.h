#pragma once
#include <vector>

#include "platform/Ref.h"
#include "platform/SceneSystem.h"

namespace sky {

class BurstEmitter;
class ParticleEffect;

// Advances every enabled particle effect and emitter after the late updates, so emission starts
// where the objects ended the frame.
class ParticleSimulation final : public SceneSystem {
public:
    void add(ParticleEffect& p);
    void add(BurstEmitter& e);
    void afterLateUpdate(Scene&, float dt) override;

private:
    std::vector<Ref<ParticleEffect>> effects_;
    std::vector<Ref<BurstEmitter>> emitters_;
};

} // namespace sky
