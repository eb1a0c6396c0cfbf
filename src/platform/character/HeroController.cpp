#include "platform/character/HeroController.h"

#include <algorithm>

#include "platform/Entity.h"

namespace sky::kit {

SKY_METHODS(HeroController) {
    m.add("DisableGravityAndCollision", &HeroController::disableGravityAndCollision);
    m.add("EnableGravityAndCollision", &HeroController::enableGravityAndCollision);
}

void HeroController::awake() { instance = this; }

void HeroController::onDestroy() {
    if (instance == this) instance = nullptr;
}

void HeroController::takeDamage(const DamageRecord& damage, bool /*hitReaction*/) {
    if (isDead) return;
    currentHealth = std::max(0.0f, currentHealth - static_cast<float>(damage.damageValue));
    if (currentHealth <= 0) {
        isDead = true;
        onDead.raise(&entity());
    }
}

void HeroController::disableGravityAndCollision() { physicsOn_ = false; }

void HeroController::enableGravityAndCollision() {
    if (anyMovementFlag()) return;
    physicsOn_ = true;
}

void HeroController::revive(float health) {
    currentHealth = health;
    onRevive.raise();
    enableGravityAndCollision();
    isDead = false;
}

} // namespace sky::kit
