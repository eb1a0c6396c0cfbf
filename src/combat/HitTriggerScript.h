#pragma once
#include "platform/Behaviour.h"
#include "platform/character/DamageRecord.h"

// A brawler's fist or foot: a trigger collider that, while its attack has it switched on, takes
// the record's amount straight from the hero's health when it touches him.
class HitTriggerScript : public sky::Behaviour {
    SKY_COMPONENT(HitTriggerScript, sky::Behaviour)
public:
    HitTriggerScript() = default;
    HitTriggerScript(const HitTriggerScript&) = default;

    // Given afresh by the attack state that switches the limb on; only its amount is used.
    sky::kit::DamageRecord damage;

    void onTriggerEnter(sky::Collider& other) override;
};
