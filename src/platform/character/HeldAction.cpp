/*
 * Offers itself to a hero that enters its trigger and withdraws when the hero leaves. The hero
 * controller later calls perform, which equips a weapon if one is found, counts the use and raises
 * the event.
 */
#include "platform/character/HeldAction.h"

#include "platform/Entity.h"
#include "platform/character/GunHandler.h"
#include "platform/character/HeroController.h"
#include "platform/character/RangedWeapon.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace sky::kit {

namespace {
HeroController* heroOf(Collider& c) {
    if (auto* h = c.entity().getComponentInParent<HeroController>()) return h;
    // The collider may sit outside the controller's branch yet belong to its rigid body.
    if (RigidBody* b = c.attachedBody()) return b->entity().getComponent<HeroController>();
    return nullptr;
}
} // namespace

SKY_METHODS(HeldAction) {}

void HeldAction::onTriggerEnter(Collider& other) {
    if (HeroController* hero = heroOf(other)) hero->currentAction = this;
}

void HeldAction::onTriggerExit(Collider& other) {
    // Volumes may overlap: after entering A and then B, leaving A must not clear B.
    if (HeroController* hero = heroOf(other); hero && hero->currentAction.get() == this) hero->currentAction.reset();
}

void HeldAction::perform(Entity& performer) {
    if (!enabled()) return;
    RangedWeapon* weapon = weaponToEquip.get();
    if (!weapon) weapon = entity().getComponentInParent<RangedWeapon>(true);
    if (weapon)
        if (auto* guns = performer.getComponent<GunHandler>()) guns->equip(*weapon);
    ++*performed_;
    onPerform.raise();
    // Switched off last, so listeners of onPerform still see the action enabled.
    if (singleUse) setEnabled(false);
}

} // namespace sky::kit
