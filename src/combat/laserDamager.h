#pragma once
#include "platform/Behaviour.h"
#include "platform/Fresh.h"
#include "platform/character/DamageRecord.h"

// The laser beam: a 100-point hit on the hero the first time he is inside it.
class laserDamager : public sky::Behaviour {
    SKY_COMPONENT(laserDamager, sky::Behaviour)
public:
    laserDamager() = default;
    laserDamager(const laserDamager&) = default;

    static constexpr int kBeamDamage = 100;

    sky::kit::DamageRecord damage;
    sky::Fresh<bool> isLaserTouched;

    // On waking, not at start: the hero may already stand in the beam in its first physics step,
    // which comes before the beam's start.
    void awake() override { damage.damageValue = kBeamDamage; }
    void onTriggerEnter(sky::Collider& other) override;
};
