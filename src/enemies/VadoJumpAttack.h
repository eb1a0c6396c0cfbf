#pragma once
#include "platform/Behaviour.h"
#include "platform/Entity.h"
#include "platform/Ref.h"
#include "platform/Transform.h"
#include "platform/character/DamageRecord.h"

// The brute's jump landing: an effect at the landing point, and a hit on the hero when he is
// within 5 units.
class VadoJumpAttack : public sky::Behaviour {
    SKY_COMPONENT(VadoJumpAttack, sky::Behaviour)
public:
    VadoJumpAttack() = default;
    VadoJumpAttack(const VadoJumpAttack&) = default;

    static constexpr float kReach = 5;

    sky::Ref<sky::Entity> jumpParticles;
    // Where the landing effect goes; the brute itself when unset.
    sky::Ref<sky::Transform> ParticlePoint;
    sky::kit::DamageRecord damage;
    sky::Ref<sky::Entity> player;

    static inline VadoJumpAttack* instance = nullptr;

    void start() override;
    void onDestroy() override;

    void LaunchParticles();
};
