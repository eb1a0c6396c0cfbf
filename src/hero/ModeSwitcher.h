#pragma once
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Ref.h"

namespace sky {
class Entity;
namespace kit {
class RangedWeapon;
}
}
class LockOn_Target;

// On the hero, next to its LockOn_Target: melee mode (lock-on, the melee controls) or shooter
// mode (no lock-on, one ranged weapon in the hand through a fresh vWeaponSwitcher, the shooter
// controls). The aiming touch pad shows in both.
//
// Scene wiring: the mode buttons to SetShooterMode, SetMeleeMode and ToggleMode.
class ModeSwitcher : public sky::Behaviour {
    SKY_COMPONENT(ModeSwitcher, sky::Behaviour)
public:
    bool SMode = false;
    std::vector<sky::Ref<sky::kit::RangedWeapon>> weapons;
    int CurrentWeaponIndex = 0;
    // The hero; this object when unset.
    sky::Ref<sky::Entity> Player;
    sky::Ref<sky::Entity> Melee;
    sky::Ref<sky::Entity> Shooter;
    sky::Ref<sky::Entity> TouchPad;
    sky::Ref<LockOn_Target> targetLock;

    void SetShooterMode();
    void SetMeleeMode();
    void ToggleMode();
    void SelectMode();
    void ResetWeapons();
    void SetWeapon();

    void start() override;

private:
    sky::Entity* player() const;
};
