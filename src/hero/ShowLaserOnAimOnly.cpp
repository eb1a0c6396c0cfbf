/*
 * Hides the laser at start, then matches it to the gun handler's alwaysAiming flag on each update.
 * With no handler found, the laser stays off.
 */
#include "hero/ShowLaserOnAimOnly.h"

#include "platform/Entity.h"
#include "platform/character/GunHandler.h"
#include "platform/character/HeroController.h"

SKY_METHODS(ShowLaserOnAimOnly) {}

void ShowLaserOnAimOnly::start() {
    if (laser) laser->setActive(false);
    if (shooterManager) return;
    shooterManager = entity().getComponentInParent<sky::kit::GunHandler>(true);
    if (!shooterManager && sky::kit::HeroController::instance)
        shooterManager = sky::kit::HeroController::instance->entity().getComponent<sky::kit::GunHandler>();
}

void ShowLaserOnAimOnly::update() {
    sky::Entity* l = laser.get();
    if (!l) return;
    const bool aiming = shooterManager && shooterManager->alwaysAiming;
    // Compared first, so setActive is called only when the state changes.
    if (aiming != l->activeSelf()) l->setActive(aiming);
}
