#pragma once
#include "platform/Behaviour.h"
#include "platform/Fresh.h"
#include "platform/Entity.h"
#include "platform/Ref.h"
#include "platform/SceneEvent.h"

// On a fighter driven by the kit's AI: once its health is below 30 the hidden brute takes its
// place (same position and rotation) and the fighter is removed.
class VadoTransformer : public sky::Behaviour {
    SKY_COMPONENT(VadoTransformer, sky::Behaviour)
public:
    VadoTransformer() = default;
    VadoTransformer(const VadoTransformer&) = default;

    static constexpr float kThreshold = 30;

    // The hidden brute (tagged "Vado").
    sky::Ref<sky::Entity> vado;
    sky::Ref<sky::Entity> particleEffect;
    // Raised once, when the brute appears; the scene binds the lock-on's VadoAwake to it.
    sky::SceneEvent onVadoAwake;
    sky::Fresh<bool> transformVado;

    void update() override;
};
