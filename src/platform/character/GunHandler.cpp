/*
 * Connects the equipped weapon with the hero's animator. Each update works out whether the hero
 * aims, while shots and reloads go to the weapon first and reach the animator only if the weapon
 * accepts them. With no weapon, aiming is off and the requests do nothing.
 */
#include "platform/character/GunHandler.h"

#include "platform/Engine.h"
#include "platform/Entity.h"
#include "platform/animation/Animator.h"
#include "platform/character/RangedWeapon.h"
#include "platform/render/ViewCamera.h"

namespace sky::kit {

SKY_METHODS(GunHandler) {
    m.add("Shoot", &GunHandler::shoot);
    m.add("Reload", &GunHandler::reload);
    m.add("Unequip", &GunHandler::unequip);
}

void GunHandler::update() {
    const bool aiming = currentWeapon && (alwaysAiming || (!aimButton.empty() && sky::input().button(aimButton)));
    // The animator is written only when the state flips, not every frame.
    if (aiming != *aiming_) {
        *aiming_ = aiming;
        setAnimatorBool(aimingParameter, aiming);
    }
}

bool GunHandler::isReloading() const { return currentWeapon && currentWeapon->reloading(); }

void GunHandler::equip(RangedWeapon& weapon) {
    // Equipping the weapon already in hand skips the hiding and just shows it again.
    if (currentWeapon && currentWeapon.get() != &weapon) currentWeapon->hide();
    currentWeapon = &weapon;
    weapon.show();
}

void GunHandler::unequip() {
    if (currentWeapon) currentWeapon->hide();
    currentWeapon.reset();
}

bool GunHandler::shoot() {
    RangedWeapon* w = currentWeapon.get();
    if (!w) return false;
    // Last resort when there is neither an aim camera nor a main one: 1.5 above the hero's origin,
    // along its facing.
    Vec3 origin = transform().position() + Vec3(0, 1.5f, 0);
    Vec3 direction = transform().forward();
    if (const Transform* cam = aimCamera.get()) {
        origin = cam->position();
        direction = cam->forward();
    } else if (const ViewCamera* main = ViewCamera::main()) {
        origin = main->transform().position();
        direction = main->transform().forward();
    }
    // A refused shot leaves before the trigger, so no shot animation plays for it.
    if (!w->shoot(origin, direction, &transform())) return false;
    fireAnimatorTrigger(shotTrigger);
    return true;
}

void GunHandler::reload() {
    if (RangedWeapon* w = currentWeapon.get(); w && w->startReload()) fireAnimatorTrigger(reloadTrigger);
}

void GunHandler::setAnimatorBool(const std::string& name, bool value) {
    if (auto* a = entity().getComponent<Animator>(); a && a->hasParameter(name)) a->setBool(name, value);
}

void GunHandler::fireAnimatorTrigger(const std::string& name) {
    if (auto* a = entity().getComponent<Animator>(); a && a->hasParameter(name)) a->setTrigger(name);
}

} // namespace sky::kit
