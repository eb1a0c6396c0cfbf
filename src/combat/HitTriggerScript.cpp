#include "combat/HitTriggerScript.h"

#include "platform/Entity.h"
#include "platform/character/HeroController.h"
#include "platform/physics/Collider.h"

SKY_METHODS(HitTriggerScript) {}

void HitTriggerScript::onTriggerEnter(sky::Collider& other) {
    // The hero's body only: his own trigger volumes (the lock-on range) reach far beyond his reach.
    if (other.isTrigger()) return;
    sky::Entity& hit = other.entity();
    if (!hit.compareTag("Player")) return;
    auto* hero = hit.getComponent<sky::kit::HeroController>();
    if (!hero) return;
    hero->loseHealth(static_cast<float>(damage.damageValue));
}
