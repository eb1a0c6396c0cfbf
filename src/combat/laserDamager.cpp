/*
 * Passes one hit to the hero; other colliders leave the latch unset.
 */
#include "combat/laserDamager.h"

#include "combat/BossHits.h"

SKY_METHODS(laserDamager) {}

void laserDamager::onTriggerEnter(sky::Collider& other) {
    if (*isLaserTouched || !bosshits::isHero(other)) return;
    isLaserTouched = true;
    bosshits::hurtHero(other, damage);
}
