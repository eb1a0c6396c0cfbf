/*
 * Polls two conditions in the fixed step: the animator's "Nothing" flag, cleared by a delayed
 * DoNothing, and the boss's health, which sets off the quick-time event and the freeze once. The
 * cast itself only turns and animates the boss; freezer locks the hero.
 */
#include "combat/freezeSpellActivator.h"

#include "combat/QTE.h"
#include "combat/freezer.h"
#include "platform/Scene.h"

SKY_METHODS(freezeSpellActivator) {
    m.add("FreezeSpellActivate", &freezeSpellActivator::FreezeSpellActivate);
    m.add("DoNothing", &freezeSpellActivator::DoNothing);
}

void freezeSpellActivator::start() {
    freezeSpell = this;
    anim = entity().getComponent<sky::Animator>();
    player = scene().findWithTag("Player");
    enemyAI = entity().getComponent<sky::kit::BrawlerAi>();
}

void freezeSpellActivator::onDestroy() {
    if (freezeSpell == this) freezeSpell = nullptr;
}

void freezeSpellActivator::fixedUpdate() {
    if (anim && anim->getBool("Nothing") && !*isWebBallHit) {
        // Keeps later steps from scheduling another DoNothing while the flag is still up.
        isWebBallHit = true;
        invoke("DoNothing", kStunSeconds);
    }
    if (enemyAI && !enemyAI->isDead && !*onceAttack && enemyAI->currentHealth < kThreshold) {
        onceAttack = true;
        if (auto* qte = entity().getComponent<QTE>()) qte->StartQTE();
        FreezeSpellActivate();
    }
}

void freezeSpellActivator::FreezeSpellActivate() {
    if (player) transform().lookAt(player->transform());
    if (anim) anim->setTrigger("FreezeSpell");
    if (freezer::instance) freezer::instance->FreezePlayerNow();
}

void freezeSpellActivator::DoNothing() {
    if (anim) anim->setBool("Nothing", false);
    // Rearms the check, so the next stun gets its own 5 seconds.
    isWebBallHit = false;
}
