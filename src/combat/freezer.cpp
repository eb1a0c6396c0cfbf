/*
 * Locks the hero's combat input while the ice shows and releases it by one of two routes.
 * BreakFreezeSpell also swaps the ice effects; NaturalMeltDown is reached through a static hook on
 * the delayed activators. Both end in the same unlock and detach steps.
 */
#include "combat/freezer.h"

#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/character/DelayedActivator.h"

SKY_METHODS(freezer) {
    m.add("FreezePlayerNow", &freezer::FreezePlayerNow);
    m.add("BreakFreezeSpell", &freezer::BreakFreezeSpell);
    m.add("NaturalMeltDown", &freezer::NaturalMeltDown);
}

void freezer::awake() {
    // Any ice effect's activator melts through the current freezer; without one it only shows.
    sky::kit::DelayedActivator::freezeHook = [](sky::kit::DelayedActivator&) {
        // Looks up the instance when the hook fires, so it reaches the freezer current at that
        // moment.
        if (instance) instance->NaturalMeltDown();
    };
}

void freezer::start() {
    instance = this;
    // An input assigned beforehand wins over the search by tag.
    if (input) return;
    if (sky::Entity* hero = scene().findWithTag("Player")) input = hero->getComponent<sky::kit::HeroCombatInput>();
    if (!input) sky::log::warn("freezer on " + entity().path() + ": no hero combat input; the freeze cannot lock the hero");
}

void freezer::onDestroy() {
    if (instance == this) instance = nullptr;
}

void freezer::FreezePlayerNow() {
    if (input) input->lockInput = true;
    if (freezeSpellParticle) freezeSpellParticle->setActive(true);
}

void freezer::BreakFreezeSpell() {
    if (iceFreezeEffect) iceFreezeEffect->setActive(false);
    if (iceBreakEffect) iceBreakEffect->setActive(true);
    detachIce();
    unlock();
}

void freezer::NaturalMeltDown() {
    unlock();
    detachIce();
}

void freezer::unlock() {
    if (input) input->lockInput = false;
}

void freezer::detachIce() {
    // Moved to the top of the scene, the ice no longer follows its former parent.
    if (freezeSpellParticle) freezeSpellParticle->transform().setParent(nullptr);
}
