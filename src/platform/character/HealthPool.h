#pragma once
#include "platform/Behaviour.h"
#include "platform/SceneEvent.h"
#include "platform/character/DamageReceiver.h"

namespace sky::kit {

// Health for anything that is not a full character: crates, props, simple targets. Takes damage
// records, dies once at zero and tells the scene.
class HealthPool : public Behaviour, public DamageReceiver {
    SKY_COMPONENT(HealthPool, Behaviour)
public:
    float maxHealth = 100;
    float currentHealth = 100;
    bool isDead = false;
    // Damage is ignored while this is clear.
    bool canTakeDamage = true;
    // Seconds after death before the entity is destroyed; negative keeps it.
    float destroyDelay = -1;

    // After the health is reduced, with the record as delivered.
    BasicSceneEvent<const DamageRecord&> onReceiveDamage;
    // Once, when the health first reaches zero.
    SceneEvent onDead;

    void takeDamage(const DamageRecord& damage, bool hitReaction = true) override;
    void addHealth(float amount);
    void resetHealth();
};

} // namespace sky::kit
