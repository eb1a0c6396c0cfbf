/*
 * Runs the boss's laser attack as a chain of delayed calls. update starts it when health falls
 * below the armed threshold; once StartLaserParticle is called, FireBeam and LaserAttackStop
 * follow through invoke. onceAttack keeps update from starting it again, and heldStill records
 * whether this attack locked the AI's movement.
 */
#include "combat/LaserAttackActivator.h"

#include "combat/QTE.h"
#include "platform/Scene.h"
#include "platform/animation/Animator.h"

SKY_METHODS(LaserAttackActivator) {
    m.add("setRage", &LaserAttackActivator::setRage);
    m.add("LaserAttackStart", &LaserAttackActivator::LaserAttackStart);
    m.add("StartLaserParticle", &LaserAttackActivator::StartLaserParticle);
    m.add("FireBeam", &LaserAttackActivator::FireBeam);
    m.add("LaserAttackStop", &LaserAttackActivator::LaserAttackStop);
}

void LaserAttackActivator::start() {
    enemyAI = entity().getComponent<sky::kit::BrawlerAi>();
    instance = this;
    player = scene().findWithTag("Player");
    invoke("setRage", kArmDelay);
}

void LaserAttackActivator::onDestroy() {
    if (instance == this) instance = nullptr;
}

void LaserAttackActivator::update() {
    if (!enemyAI || enemyAI->isDead || *onceAttack || !(*temp > enemyAI->currentHealth)) return;
    if (QTE::instance) QTE::instance->StartQTE();
    // Set before the laser state is triggered, because StartLaserParticle turns the boss to the
    // hero again while this is false.
    onceAttack = true;
    LaserAttackStart();
}

void LaserAttackActivator::LaserAttackStart() {
    if (DashEffect) scene().instantiate(*DashEffect, transform().position(), transform().rotation());
    transform().setPosition(transform().position() + sky::Vec3(kDashDistance, 0, 0));
    // The beam goes where the hero stood when the prompt opened, so a dive takes him out of it:
    // the AI must not turn the boss after him (in his reach it would) nor walk it on meanwhile.
    if (player) transform().lookAt(player->transform());
    // A lock that is already on was set elsewhere, so heldStill stays false and LaserAttackStop
    // leaves that lock in place.
    if (enemyAI && !enemyAI->lockMovement) {
        enemyAI->lockMovement = true;
        heldStill = true;
    }
    if (auto* anim = entity().getComponent<sky::Animator>()) anim->setTrigger("LaserAttack");
}

void LaserAttackActivator::StartLaserParticle() {
    if (player && !*onceAttack) transform().lookAt(player->transform());
    invoke("FireBeam", kWindUpSeconds);
}

void LaserAttackActivator::FireBeam() {
    // A boss that dies during the 0.9 second wind-up shows no beam.
    if (enemyAI && enemyAI->isDead) return;
    if (laserParticle) laserParticle->setActive(true);
    invoke("LaserAttackStop", kBeamSeconds);
}

void LaserAttackActivator::LaserAttackStop() {
    if (laserParticle) laserParticle->setActive(false);
    if (enemyAI && *heldStill) enemyAI->lockMovement = false;
    heldStill = false;
}
