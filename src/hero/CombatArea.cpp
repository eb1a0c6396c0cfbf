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
    if (ZazavoUIManager::instance) ZazavoUIManager::instance->CombatMode(true, voveruVazovArena);
    if (vWebShooter* web = vWebShooter::instance; web && web->Aiming && !voveruVazovArena) web->GetOutOfAiming();
    setArrowEnabled(false);
}

void CombatArea::onTriggerExit(sky::Collider& other) {
    if (!isHero(other)) return;
    if (ZazavoUIManager::instance) ZazavoUIManager::instance->CombatMode(false, false);
    setArrowEnabled(true);
}

// During the tutorial the HUD is the tutorial's, so an area switched off leaves it alone.
void CombatArea::onDisable() {
    if (ZazavoUIManager::instance && !ZazavoUIManager::tutorialRunning())
        ZazavoUIManager::instance->CombatMode(false, false);
    setArrowEnabled(true);
}
