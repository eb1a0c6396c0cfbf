/*
 * Shows and hides weapon props by their index in Weapons, through one range check shared by both
 * directions. A bad index is logged and ignored; an empty slot is skipped silently.
 */
#include "hero/ShowWeapon.h"

#include <string>

#include "platform/Entity.h"
#include "platform/Log.h"

SKY_METHODS(ShowWeapon) {
    m.add("ShowMeleeWeapon", &ShowWeapon::ShowMeleeWeapon);
    m.add("HideMeleeWeapon", &ShowWeapon::HideMeleeWeapon);
}

void ShowWeapon::start() {
    for (const auto& w : Weapons)
        if (w) w->setActive(false);
}

void ShowWeapon::ShowMeleeWeapon(int index) { setShown(index, true); }
void ShowWeapon::HideMeleeWeapon(int index) { setShown(index, false); }

void ShowWeapon::setShown(int index, bool shown) {
    // With two props, 0 and 1 pass, while 2 and -1 are logged.
    if (index < 0 || index >= static_cast<int>(Weapons.size())) {
        sky::log::warn("ShowWeapon: no melee weapon " + std::to_string(index));
        return;
    }
    if (sky::Entity* w = Weapons[static_cast<size_t>(index)].get()) w->setActive(shown);
}
