/*
 * Fires and refills one gun, with game time deciding when each may happen. A shot spends a round,
 * sets the earliest time of the next one and stops at the first hit that isn't part of the
 * shooter. A reload raises a flag that blocks shooting until the delayed FinishReload call moves
 * rounds over from the reserve.
 */
#include "platform/character/RangedWeapon.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Entity.h"
#include "platform/character/DamageDealer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsQueries.h"

namespace sky::kit {

SKY_METHODS(RangedWeapon) {
    m.add("Show", &RangedWeapon::show);
    m.add("Hide", &RangedWeapon::hide);
    m.add("StartReload", &RangedWeapon::startReload);
    m.add("FinishReload", &RangedWeapon::finishReload);
}

void RangedWeapon::show() { entity().setActive(true); }
void RangedWeapon::hide() { entity().setActive(false); }
bool RangedWeapon::shown() const { return entity().activeInHierarchy(); }

bool RangedWeapon::canShoot() const {
    if (*reloading_ || ammo <= 0 || !shown()) return false;
    // The small slack lets through a shot that falls due this very frame but whose time came out a
    // rounding error later.
    return sky::clock().time() >= *nextShotAt_ - 1e-4;
}

bool RangedWeapon::shoot(const Vec3& origin, const Vec3& direction, Transform* shooter) {
    *lastHit_ = nullptr;
    if (ammo <= 0 && !*reloading_) {
        onEmpty.raise();
        return false;
    }
    if (!canShoot()) return false;
    --ammo;
    *nextShotAt_ = sky::clock().time() + fireInterval;
    // Every hit along the ray: the aim often starts behind the shooter (at the camera).
    for (const RayHit& hit : physics::rayCastAll(origin, direction, range, hitLayers)) {
        if (shooter && hit.transform && hit.transform->isChildOf(*shooter)) continue;
        *lastHitPoint_ = hit.point;
        if (hit.collider) {
            if (Entity* owner = DamageDealer::receiverOwner(*hit.collider)) {
                *lastHit_ = owner;
                // Filled in on a copy, so this shot's sender and hit point don't stay behind in
                // the weapon's configured damage.
                DamageRecord record = damage;
                if (shooter) record.sender = shooter;
                record.hitPosition = hit.point;
                DamageDealer::deliver(*owner, record, true);
            }
        }
        // The shot ends here even when what it met can't be hurt, so a wall shields whatever comes
        // later in the hits.
        break;
    }
    onShot.raise();
    return true;
}

bool RangedWeapon::startReload() {
    if (*reloading_ || ammo >= clipSize || (!infiniteReserve && reserveAmmo <= 0)) return false;
    *reloading_ = true;
    // A delayed call, not a routine: hiding the gun mid-reload must not lose the reload.
    invoke("FinishReload", reloadTime);
    return true;
}

void RangedWeapon::finishReload() {
    if (!*reloading_) return;
    *reloading_ = false;
    // With clipSize 12, ammo 5 and a reserve of 4, 7 rounds are wanted but 4 taken, leaving 9 in
    // the clip and 0 in reserve.
    const int wanted = clipSize - ammo;
    const int taken = infiniteReserve ? wanted : std::min(wanted, reserveAmmo);
    ammo += taken;
    if (!infiniteReserve) reserveAmmo -= taken;
    onReloaded.raise();
}

} // namespace sky::kit
