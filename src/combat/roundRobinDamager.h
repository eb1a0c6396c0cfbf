#pragma once
#include "platform/Behaviour.h"
#include "platform/Fresh.h"
#include "platform/character/DamageRecord.h"

// A hit volume of the spin attack: hurts the hero the first time he enters it, never again.
class roundRobinDamager : public sky::Behaviour {
    SKY_COMPONENT(roundRobinDamager, sky::Behaviour)
public:
    roundRobinDamager() = default;
    roundRobinDamager(const roundRobinDamager&) = default;

    sky::kit::DamageRecord damage;
    sky::Fresh<bool> rounder;

    void onTriggerEnter(sky::Collider& other) override;
};
