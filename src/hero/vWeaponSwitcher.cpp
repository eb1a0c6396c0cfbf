/*
 * Keeps one weapon of the list selected and shown, and gets it into the hero's hand. doStart comes
 * first: it hides the weapons, collects their trigger actions and settles the index that the other
 * methods rely on. From then on a button press moves the index, swaps what is shown and ends in
 * Equip, which goes through the kit's equip input or, for a weapon without an action, straight to
 * the gun handler.
 */
#include "hero/vWeaponSwitcher.h"

#include "platform/Entity.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/character/GunHandler.h"
#include "platform/character/HeldAction.h"
#include "platform/character/HeroCombatInput.h"
#include "platform/character/HeroController.h"
#include "platform/character/RangedWeapon.h"

SKY_METHODS(vWeaponSwitcher) {
    m.add("doStart", &vWeaponSwitcher::doStart);
    m.add("Equip", &vWeaponSwitcher::Equip);
    m.add("Reload", &vWeaponSwitcher::Reload);
    m.add("ChangeWeaponButtonClick", &vWeaponSwitcher::ChangeWeaponButtonClick);
}

namespace {
// The walk starts at the child itself, so an action placed on the weapon's own object also counts
// as being under it.
bool isUnder(const sky::Entity& child, const sky::Entity& ancestor) {
    for (const sky::Transform* t = &child.transform(); t; t = t->parent())
        if (&t->entity() == &ancestor) return true;
    return false;
}
} // namespace

sky::kit::RangedWeapon* vWeaponSwitcher::selectedWeapon() const {
    // The index is a public field and may hold anything, hence both bounds. An empty entry inside
    // the list gives null as well, so callers have one case to handle.
    if (selectedWeaponIndex < 0 || selectedWeaponIndex >= static_cast<int>(weapons.size())) return nullptr;
    return weapons[static_cast<size_t>(selectedWeaponIndex)].get();
}

void vWeaponSwitcher::doStart() {
    for (const auto& ref : weapons) {
        sky::kit::RangedWeapon* weapon = ref.get();
        if (!weapon) continue;
        weapon->hide();
        auto* action = weapon->entity().getComponentInChildren<sky::kit::HeldAction>(true);
        if (!action) sky::log::error("vWeaponSwitcher: weapon '" + weapon->entity().name + "' has no trigger-action child");
        else triggerActionList.emplace_back(action);
    }
    // An index inside the list whose entry is empty also lands here. With an empty list the index
    // becomes 0 without a warning, and the two calls below find no weapon and do nothing.
    if (!selectedWeapon()) {
        if (!weapons.empty())
            sky::log::warn("vWeaponSwitcher: selected weapon " + std::to_string(selectedWeaponIndex) + " is not in the list; the first is used");
        selectedWeaponIndex = 0;
    }
    setSelectedShown(true);
    Equip();
}

sky::kit::HeldAction* vWeaponSwitcher::actionOf(const sky::kit::RangedWeapon& weapon) const {
    for (const auto& ref : triggerActionList)
        if (sky::kit::HeldAction* a = ref.get(); a && isUnder(a->entity(), weapon.entity())) return a;
    return nullptr;
}

// A list with a gap (a weapon without a trigger action) no longer lines up with the weapons by
// index, so the action is looked up by the weapon it belongs to. A weapon with none is put in
// the hand directly: the HUD shows it, so it must also be the one that fires.
void vWeaponSwitcher::Equip() {
    sky::kit::RangedWeapon* weapon = selectedWeapon();
    if (!weapon) return;
    sky::kit::HeldAction* action = actionOf(*weapon);
    if (!action) {
        sky::log::error("vWeaponSwitcher: weapon '" + weapon->entity().name + "' has no trigger action; equipped directly");
        if (auto* guns = entity().getComponent<sky::kit::GunHandler>()) guns->equip(*weapon);
        return;
    }
    if (auto* hero = entity().getComponent<sky::kit::HeroController>()) hero->currentAction = action;
    // This flag is shared by the class, not held per hero. It goes with currentAction above, which
    // tells the kit which action the press is for.
    sky::kit::HeroCombatInput::equipPressed = sky::kit::HeroCombatInput::kEquipCode;
}

void vWeaponSwitcher::ChangeWeaponButtonClick() {
    if (weapons.empty()) return;
    // Must come before the index moves, because setSelectedShown acts on whichever weapon the
    // index points to at that moment.
    setSelectedShown(false);
    ++selectedWeaponIndex;
    // Wraps at the end: with three weapons, 2 becomes 3 and then 0. An index still negative after
    // the step goes to 0 too.
    if (selectedWeaponIndex >= static_cast<int>(weapons.size()) || selectedWeaponIndex < 0) selectedWeaponIndex = 0;
    setSelectedShown(true);
    Equip();
}

void vWeaponSwitcher::Reload() {
    if (auto* guns = entity().getComponent<sky::kit::GunHandler>()) guns->reload();
}

void vWeaponSwitcher::setSelectedShown(bool shown) {
    sky::kit::RangedWeapon* weapon = selectedWeapon();
    if (!weapon) return;
    if (shown) weapon->show();
    else weapon->hide();
}
