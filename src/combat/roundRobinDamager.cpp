/*
 * Latches on the hero's first entry; other colliders do not use it up.
 */
#include "combat/roundRobinDamager.h"

#include "combat/BossHits.h"

SKY_METHODS(roundRobinDamager) {}

void roundRobinDamager::onTriggerEnter(sky::Collider& other) {
    if (*rounder || !bosshits::isHero(other)) return;
    rounder = true;
    bosshits::hurtHero(other, damage);
}
