/*
 * Runs a melee enemy from a few flags and one health number. start() looks up the parts and sets
 * attackStarted, after which each fixed step sends the agent to the hero and either starts a timed
 * attack or keeps running. Hits lower the health but do not kill directly: the fixed step notices
 * that it has run out and calls die(), which clears attackStarted and so ends the chase. The
 * agent's speed is shared state: an attack zeroes it and walkingToAttack() restores it.
 */
#include "enemies/SlowZombieBehaviour.h"

#include "platform/Scene.h"
#include "platform/character/HealthPool.h"
#include "platform/character/HeroController.h"
#include "platform/physics/RigidBody.h"

SKY_METHODS(SlowZombieBehaviour) {
    m.add("receiveAttack", &SlowZombieBehaviour::receiveAttack);
    m.add("HeadAttack", &SlowZombieBehaviour::HeadAttack);
    m.add("bloodSFX", &SlowZombieBehaviour::bloodSFX);
    m.add("RagdollTrue", &SlowZombieBehaviour::RagdollTrue);
    m.add("RagdollFalse", &SlowZombieBehaviour::RagdollFalse);
    m.add("walkingToAttack", &SlowZombieBehaviour::walkingToAttack);
    m.add("jumpAttack", &SlowZombieBehaviour::jumpAttack);
    m.add("hitEffect", &SlowZombieBehaviour::hitEffect);
}

void SlowZombieBehaviour::start() {
    OnStart.raise();
    animalAudio = entity().getComponent<sky::SoundSource>();
    agent = entity().getComponent<sky::NavAgent>();
    anim = entity().getComponent<sky::Animator>();
    tpc = scene().findWithTag("MainCamera");
    Player = scene().findWithTag("Player");
    if (agent) agent->setAutoBraking(false);
    heathScale = sky::Vec3(1);
    walkingToAttack();
}

void SlowZombieBehaviour::update() {
    if (heathBarTotal && tpc) heathBarTotal->transform().lookAt(tpc->transform());
    // isPlayed makes the loop start once, on the first frame after the chase begins, instead of
    // restarting every frame.
    if (*isDead || !*attackStarted || *isPlayed) return;
    isPlayed = true;
    if (!animalAudio || !attackSound) return;
    animalAudio->clip = attackSound;
    animalAudio->loop = true;
    animalAudio->play();
}

void SlowZombieBehaviour::fixedUpdate() {
    updateBar();
    // Checked here so that receiveAttack() and HeadAttack() both end in the same death; isDead
    // keeps it from running again.
    if (animalHealth <= 0 && !*isDead) die();
    if (!*attackStarted || !Player) return;
    chaseOrAttack();
}

void SlowZombieBehaviour::updateBar() {
    // Health 60 gives a fill of 0.6; a last hit that overshoots zero is held at 0 so the scale
    // never turns negative.
    heathScale.x = animalHealth < 0 ? 0 : animalHealth / 100;
    if (heathBar) heathBar->transform().setLocalScale(heathScale);
}

void SlowZombieBehaviour::die() {
    // This also ends a waiting attack(), which then cannot clear isAttacking itself, hence the
    // next line.
    stopAllRoutines();
    isAttacking = false;
    if (anim) {
        anim->setBool("Attacking", false);
        anim->setBool("Running", false);
    }
    if (agent) agent->setEnabled(false);
    if (animalAudio) {
        animalAudio->loop = false;
        animalAudio->stop();
        if (AnimalDeathSound) animalAudio->playOneShot(AnimalDeathSound);
    }
    OnDeath.raise();
    isDead = true;
    attackStarted = false;
    if (heathBarTotal) scene().destroy(*heathBarTotal, kBarRemoveDelay);
}

void SlowZombieBehaviour::chaseOrAttack() {
    const sky::Vec3 hero = Player->transform().position();
    if (agent && agent->enabled()) agent->setDestination(hero);
    const float d = sky::math::distance(transform().position(), hero);
    // With the defaults the reach is 2 + 0.8 = 2.8: a hero at 2.5 is attacked, one at 3 is chased.
    if (d <= stoppingDistance + kAttackReach) {
        // Level, so a hero on a step does not tilt the body.
        transform().lookAt(sky::Vec3(hero.x, transform().position().y, hero.z));
        if (anim) anim->setBool("Running", false);
        startRoutine(attack(kAttackSeconds));
        return;
    }
    if (anim) {
        anim->setBool("Running", true);
        anim->setBool("Attacking", false);
    }
    // Gives the agent back the speed that jumpAttack() set to 0, or it would stay rooted once the
    // hero steps away.
    walkingToAttack();
}

void SlowZombieBehaviour::walkingToAttack() {
    attackStarted = true;
    if (!agent) return;
    agent->setStoppingDistance(stoppingDistance);
    agent->setSpeed(animalRunningSpeed);
}

void SlowZombieBehaviour::jumpAttack() {
    if (!(animalHealth > 0)) return;
    if (agent) {
        agent->setBaseOffset(0);
        agent->setSpeed(0);
    }
    if (anim) {
        anim->setSpeed(1);
        anim->setBool("Attacking", true);
    }
}

sky::Routine SlowZombieBehaviour::attack(float seconds) {
    // chaseOrAttack() starts this on every fixed step in reach; the flag ends the extra ones at
    // once, leaving one attack per wait.
    if (*isAttacking) co_return;
    isAttacking = true;
    jumpAttack();
    co_await sky::wait::seconds(seconds);
    isAttacking = false;
}

void SlowZombieBehaviour::receiveAttack() {
    if (!(animalHealth > 0)) return;
    // With the defaults health goes 100, 60, 20, -20; the third hit still starts its reactions,
    // and die() stops them on a later fixed step.
    animalHealth -= damage;
    if (!*isPlayingHit) startRoutine(hitReaction());
    startRoutine("hitEffect");
}

sky::Routine SlowZombieBehaviour::hitReaction() {
    isPlayingHit = true;
    if (anim) anim->setTrigger("hit");
    co_await sky::wait::seconds(kFlinchSeconds);
    isPlayingHit = false;
}

sky::Routine SlowZombieBehaviour::hitEffect() {
    if (agent && agent->enabled()) agent->stop();
    co_await sky::wait::seconds(kPauseSeconds);
    if (agent && agent->enabled()) agent->resume();
}

// jumpAttack() only poses the body; the bite's damage is dealt here, and a target with both
// components takes it through its HealthPool alone.
void SlowZombieBehaviour::bloodSFX() {
    sky::Entity* target = playerHealth ? playerHealth.get() : Player.get();
    if (!target) return;
    if (animalAudio && biteSound) animalAudio->playOneShot(biteSound);
    if (auto* pool = target->getComponent<sky::kit::HealthPool>()) pool->takeDamage(damagePlayer, false);
    else if (auto* hero = target->getComponent<sky::kit::HeroController>()) hero->takeDamage(damagePlayer, false);
}

void SlowZombieBehaviour::setRagdollKinematic(bool kinematic) {
    for (auto* body : entity().getComponentsInChildren<sky::RigidBody>(true)) body->setKinematic(kinematic);
}
