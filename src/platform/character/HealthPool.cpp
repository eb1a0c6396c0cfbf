/*
 * Takes damage off a health value until it runs out, then announces the death once: first its own
 * event, then the relays on the entity, then the optional timed destruction. A dead pool ignores
 * damage and healing until resetHealth.
 */
#include "platform/character/HealthPool.h"

#include <algorithm>

#include "platform/Entity.h"
#include "platform/Scene.h"
#include "platform/character/DeathRelay.h"

namespace sky::kit {

SKY_METHODS(HealthPool) {
    m.add("AddHealth", &HealthPool::addHealth);
    m.add("ResetHealth", &HealthPool::resetHealth);
}

void HealthPool::takeDamage(const DamageRecord& damage, bool /*hitReaction*/) {
    if (isDead || !canTakeDamage) return;
    currentHealth -= static_cast<float>(damage.damageValue);
    onReceiveDamage.raise(damage);
    // Both values are read again because a listener may have healed the pool, or hurt it again and
    // so already finished the death.
    if (currentHealth > 0 || isDead) return;
    currentHealth = 0;
    isDead = true;
    onDead.raise();
    // A death listener may have detached this component, and the lines below need its entity and
    // scene.
    if (!attached()) return;
    DeathRelay::relayOn(entity());
    if (destroyDelay >= 0) scene().destroy(entity(), destroyDelay);
}

void HealthPool::addHealth(float amount) {
    if (isDead) return;
    currentHealth = std::min(maxHealth, currentHealth + amount);
}

void HealthPool::resetHealth() {
    currentHealth = maxHealth;
    isDead = false;
}

} // namespace sky::kit
