#include "hero/CombatArea.h"

#include "hero/ZazavoUIManager.h"
#include "hero/vWebShooter.h"
#include "level/Navigator.h"
#include "platform/Entity.h"
#include "platform/physics/Collider.h"

SKY_METHODS(CombatArea) {}

bool CombatArea::isHero(const sky::Collider& c) { return c.entity().compareTag("Player"); }

void CombatArea::setArrowEnabled(bool enabled) {
    if (Navigator::instance) Navigator::instance->setEnabled(enabled);
}

void CombatArea::onTriggerStay(sky::Collider& other) {
    if (!isHero(other)) return;
    heroInside_ = true;
    if (ZazavoUIManager::instance) ZazavoUIManager::instance->CombatMode(true, voveruVazovArena);
    if (vWebShooter* web = vWebShooter::instance; web && web->Aiming && !voveruVazovArena) web->GetOutOfAiming();
    setArrowEnabled(false);
}

void CombatArea::onTriggerExit(sky::Collider& other) {
    if (!isHero(other)) return;
    heroInside_ = false;
    if (ZazavoUIManager::instance) ZazavoUIManager::instance->CombatMode(false, false);
    setArrowEnabled(true);
}

// During the tutorial the HUD is the tutorial's, so an area switched off leaves it alone. An area
// the hero is not in has no combat mode to end: leaving it here would flip the HUD of the fight he
// is in to the movement buttons until that area's next physics step put it back.
void CombatArea::onDisable() {
    if (!*heroInside_) return;
    heroInside_ = false;
    if (ZazavoUIManager::instance && !ZazavoUIManager::tutorialRunning())
        ZazavoUIManager::instance->CombatMode(false, false);
    setArrowEnabled(true);
}
