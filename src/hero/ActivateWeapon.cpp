#include "hero/ActivateWeapon.h"

#include "hero/ShowWeapon.h"
#include "platform/Entity.h"
#include "platform/animation/Animator.h"

void ActivateWeapon::onStateEnter(sky::Animator& animator, const sky::StateInfo&) {
    showWeapon = animator.entity().getComponentInChildren<ShowWeapon>();
    if (!showWeapon) return;
    if (Action == wAction::Show || Action == wAction::Show_Hide) showWeapon->ShowMeleeWeapon(Weapon_ID);
    else if (Action == wAction::HideOnStart) showWeapon->HideMeleeWeapon(Weapon_ID);
}

// The ShowWeapon is looked up again: the one found at entry may have gone with its object.
void ActivateWeapon::onStateExit(sky::Animator& animator, const sky::StateInfo&) {
    if (Action != wAction::Hide && Action != wAction::Show_Hide) return;
    if (ShowWeapon* w = animator.entity().getComponentInChildren<ShowWeapon>()) w->HideMeleeWeapon(Weapon_ID);
}
