#pragma once
#include <string>

#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/Fresh.h"

namespace sky::kit {

class RangedWeapon;

// The shooter manager on the hero: the equipped ranged weapon, aiming (held by a button or kept
// on by `alwaysAiming`), shots along the camera's aim and reloads.
class GunHandler : public Behaviour {
    SKY_COMPONENT(GunHandler, Behaviour)
public:
    Ref<RangedWeapon> currentWeapon;
    // Aim without holding the aim button (the game's cover-shooter input keeps it on for a while
    // after each shot).
    bool alwaysAiming = false;
    std::string aimButton = "Aim";
    // The aim comes from this camera; the main camera when unset.
    Ref<Transform> aimCamera;

    std::string aimingParameter = "IsAiming";
    std::string shotTrigger = "Shoot";
    std::string reloadTrigger = "Reload";

    void update() override;

    bool isAiming() const { return *aiming_; }
    bool isReloading() const;
    // Shows `weapon` and makes it the current one; the previous one is hidden.
    void equip(RangedWeapon& weapon);
    void unequip();
    // One shot along the camera's aim; false without a weapon or when it cannot fire now.
    bool shoot();
    // Reloads the current weapon (the reload button).
    void reload();

private:
    void setAnimatorBool(const std::string& name, bool value);
    void fireAnimatorTrigger(const std::string& name);

    Fresh<bool> aiming_;
};

} // namespace sky::kit
