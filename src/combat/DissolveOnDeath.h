#pragma once
#include <memory>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Fresh.h"
#include "platform/Ref.h"
#include "platform/render/RenderMaterial.h"

namespace sky {
class MeshDrawer;
}

// Dissolves a dead body: a while after death every renderer takes the dissolve material, whose
// "_SliceAmount" rises step by step to 1; then the body's behaviours and the body itself go.
class DissolveOnDeath : public sky::Behaviour {
    SKY_COMPONENT(DissolveOnDeath, sky::Behaviour)
public:
    static constexpr const char* kSliceAmount = "_SliceAmount";
    static constexpr float kRemovalDelay = 0.1f;

    // Cuts the surface away by "_SliceAmount".
    std::shared_ptr<sky::RenderMaterial> disolveMaterial;
    float waitBeforeStart = 3;
    // Counted down as the dissolve runs.
    float DesolveTime = 5;
    // Number of steps.
    float SmoothingFactor = 50;
    // Per step, set at start.
    float SliceVal = 0;
    // Seconds per step, set at start.
    float wait = 0;
    // Every renderer of the body, taken at start.
    sky::Fresh<std::vector<sky::Ref<sky::MeshDrawer>>> bodyparts;

    void start() override;
    // Bound in the scene to the body's death event.
    void DisolveOnDeath();

private:
    sky::Routine dissolve();
    void removeBody();
};
