/*
 * Applies the mode held in SMode to the weapons, the lock-on and the on-screen controls. The mode
 * setters only change the flag and call SelectMode, which first clears the ranged weapons and then
 * either equips one or unequips the guns. Start takes the same path, so the SMode saved in the
 * scene decides the opening mode.
 */
#include "hero/ModeSwitcher.h"

#include "combat/LockOn_Target.h"
#include "hero/vWeaponSwitcher.h"
#include "platform/Entity.h"
#include "platform/Log.h"
#include "platform/character/GunHandler.h"
#include "platform/character/RangedWeapon.h"

SKY_METHODS(ModeSwitcher) {
    m.add("SetShooterMode", &ModeSwitcher::SetShooterMode);
    m.add("SetMeleeMode", &ModeSwitcher::SetMeleeMode);
    m.add("ToggleMode", &ModeSwitcher::ToggleMode);
    m.add("SelectMode", &ModeSwitcher::SelectMode);
    m.add("ResetWeapons", &ModeSwitcher::ResetWeapons);
    m.add("SetWeapon", &ModeSwitcher::SetWeapon);
}

namespace {
void setShown(const sky::Ref<sky::Entity>& e, bool shown) {
    if (sky::Entity* o = e.get()) o->setActive(shown);
}
void hide(const std::vector<sky::Ref<sky::kit::RangedWeapon>>& list) {
    for (const auto& w : list)
        if (w) w->hide();
}
} // namespace

sky::Entity* ModeSwitcher::player() const { return Player ? Player.get() : &entity(); }

void ModeSwitcher::start() {
    // Has to come before SelectMode, which switches the lock-on through this reference.
    targetLock = entity().getComponent<LockOn_Target>();
    SelectMode();
}

void ModeSwitcher::SetShooterMode() {
    SMode = true;
    SelectMode();
}

void ModeSwitcher::SetMeleeMode() {
    SMode = false;
    SelectMode();
}

void ModeSwitcher::ToggleMode() {
    SMode = !SMode;
    SelectMode();
}

void ModeSwitcher::SelectMode() {
    // Runs first: after SetWeapon it would hide the chosen weapon and remove the switcher just
    // added.
    ResetWeapons();
    if (LockOn_Target* lock = targetLock.get()) lock->setEnabled(!SMode);
    if (SMode) {
        SetWeapon();
    } else if (auto* guns = player()->getComponent<sky::kit::GunHandler>()) {
        // A hidden gun left equipped would still aim in melee mode.
        guns->unequip();
    }
    setShown(Melee, !SMode);
    setShown(Shooter, SMode);
    setShown(TouchPad, true);
}

// Every switcher on the hero goes, including one whose removal this frame is still pending, so
// two switches within a frame leave no stale weapon shown.
void ModeSwitcher::ResetWeapons() {
    for (vWeaponSwitcher* old : player()->getComponents<vWeaponSwitcher>()) {
        hide(old->weapons);
        // One already marked destroyed has had its weapons hidden above and is not removed twice.
        if (!old->destroyed()) player()->removeComponent(*old);
    }
    // Also reaches weapons that no switcher holds, as may be the case on the first call from
    // start.
    hide(weapons);
}

void ModeSwitcher::SetWeapon() {
    // With no weapons listed, shooter mode still switches its controls but adds no switcher.
    if (weapons.empty()) return;
    // With three weapons, indexes 0 to 2 pass; 3 or -1 is logged and the field itself is set back
    // to 0.
    if (CurrentWeaponIndex < 0 || CurrentWeaponIndex >= static_cast<int>(weapons.size())) {
        sky::log::warn("ModeSwitcher: weapon index " + std::to_string(CurrentWeaponIndex) + " is not in the list; the first is used");
        CurrentWeaponIndex = 0;
    }
    auto& switcher = player()->addComponent<vWeaponSwitcher>();
    switcher.weapons.push_back(weapons[static_cast<size_t>(CurrentWeaponIndex)]);
    // Called after the push, so the switcher starts with its weapon already in the list.
    switcher.doStart();
}
