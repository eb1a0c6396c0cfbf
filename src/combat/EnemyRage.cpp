/*
 * Compares the boss's health with an armed threshold on each update and sets the animator trigger
 * once; the effect and the damage wait for ActivateParticle.
 */
#include "combat/EnemyRage.h"

#include "combat/BossHits.h"
#include "platform/Scene.h"

SKY_METHODS(EnemyRage) {
    m.add("setRage", &EnemyRage::setRage);
    m.add("ActivateParticle", &EnemyRage::ActivateParticle);
}

void EnemyRage::start() {
    enemyAI = entity().getComponent<sky::kit::BrawlerAi>();
    anim = entity().getComponent<sky::Animator>();
    instance = this;
    hero_ = scene().findWithTag("Player");
    invoke("setRage", kArmDelay);
}

void EnemyRage::onDestroy() {
    if (instance == this) instance = nullptr;
}

void EnemyRage::update() {
    // The unarmed threshold of 0 holds the rage back while health is 0 or more; armed at 20,
    // health 20 does nothing but 19 triggers it.
    if (!enemyAI || enemyAI->isDead || *rageOnce || !(*temp > enemyAI->currentHealth)) return;
    rageOnce = true;
    if (anim) anim->setTrigger("Raged");
}

void EnemyRage::ActivateParticle() {
    if (rageEffect) rageEffect->setActive(true);
    if (hero_) bosshits::hurtHero(*hero_, damage);
}
