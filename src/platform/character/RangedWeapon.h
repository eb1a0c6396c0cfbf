#pragma once
#include <string>

#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/SceneEvent.h"
#include "platform/character/DamageRecord.h"
#include "platform/Fresh.h"
#include "platform/physics/LayerMask.h"

namespace sky::kit {

// A gun: shown in the hand or hidden, shoots along a given aim (hitscan), holds a clip of ammo and
// reloads it from a reserve over `reloadTime` seconds of game time.
class RangedWeapon : public Behaviour {
    SKY_COMPONENT(RangedWeapon, Behaviour)
public:
    std::string weaponName = "Pistol";
    int clipSize = 12;
    int ammo = 12;
    int reserveAmmo = 48;
    bool infiniteReserve = false;
    float fireInterval = 0.3f;
    float range = 60;
    float reloadTime = 1.2f;
    DamageRecord damage{20};
    LayerMask hitLayers = LayerMask::defaultQuery();
    // Where shots leave the gun (tracers, flashes); the entity itself when unset.
    Ref<Transform> muzzle;

    SceneEvent onShot;
    // A trigger pull with an empty clip.
    SceneEvent onEmpty;
    SceneEvent onReloaded;

    void show();
    void hide();
    bool shown() const;

    bool canShoot() const;
    // Fires one shot from `origin` along `direction`, ignoring the shooter's own colliders.
    // Returns whether a shot left the gun; the entity hurt, if any, is in lastHit().
    bool shoot(const Vec3& origin, const Vec3& direction, Transform* shooter);
    Entity* lastHit() const { return lastHit_->get(); }
    Vec3 lastHitPoint() const { return *lastHitPoint_; }

    // Starts a reload; false when the clip is full, the reserve empty or a reload runs.
    bool startReload();
    void finishReload();
    bool reloading() const { return *reloading_; }

private:
    Fresh<bool> reloading_;
    Fresh<double> nextShotAt_;
    Fresh<Ref<Entity>> lastHit_;
    Fresh<Vec3> lastHitPoint_;
};

} // namespace sky::kit
