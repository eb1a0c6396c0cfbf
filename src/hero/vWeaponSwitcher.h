#pragma once
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Ref.h"

namespace sky::kit {
class HeldAction;
class RangedWeapon;
}

// On the hero in shooter mode (ModeSwitcher adds it): the ranged weapons it may hold and the
// trigger action of each, which the kit performs to put the weapon in the hand.
//
// Scene wiring: the reload button to Reload, the next-weapon button to ChangeWeaponButtonClick.
class vWeaponSwitcher : public sky::Behaviour {
    SKY_COMPONENT(vWeaponSwitcher, sky::Behaviour)
public:
    std::vector<sky::Ref<sky::kit::RangedWeapon>> weapons;
    // The first trigger action found under each weapon, in the order of `weapons`; a weapon
    // without one has no entry.
    std::vector<sky::Ref<sky::kit::HeldAction>> triggerActionList;
    int selectedWeaponIndex = 0;

    void doStart();
    void Equip();
    void Reload();
    void ChangeWeaponButtonClick();

    sky::kit::RangedWeapon* selectedWeapon() const;
    // The trigger action that sits under `weapon`, or none.
    sky::kit::HeldAction* actionOf(const sky::kit::RangedWeapon& weapon) const;

private:
    void setSelectedShown(bool shown);
};
