/*
 * Runs the boss's circling attack, which passes from update to RoundRobinAttackStart and on to the
 * rounder routine. The start hangs him on the pivot's child and switches off his fighting
 * components and the lock-on. While moveStarted holds, update turns the pivot; rounder stages the
 * lightning and then undoes those changes.
 */
#include "combat/RoundRobinAttackActivator.h"

#include "combat/LockOn_Target.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/character/MeleeFighter.h"

SKY_METHODS(RoundRobinAttackActivator) {
    m.add("RoundRobinAttackStart", &RoundRobinAttackActivator::RoundRobinAttackStart);
    m.add("rounder", &RoundRobinAttackActivator::rounder);
}

namespace {

void activate(sky::Entity* e) {
    if (e) e->setActive(true);
}

} // namespace

void RoundRobinAttackActivator::start() {
    instance = this;
    if (!roundRobinPoint) roundRobinPoint = scene().findWithTag(kPivotTag);
    // Without a child the hanging point stays null, and RoundRobinAttackStart returns before
    // changing anything.
    if (!roundRobinEnemyPoint && roundRobinPoint && roundRobinPoint->transform().childCount() > 0)
        roundRobinEnemyPoint = &roundRobinPoint->transform().child(0).entity();
    if (!player) player = scene().findWithTag("Player");
    enemyAI = entity().getComponent<sky::kit::BrawlerAi>();
    anim = entity().getComponent<sky::Animator>();
    if (!roundRobinEnemyPoint)
        sky::log::warn("RoundRobinAttackActivator on " + entity().path() + ": no pivot tagged \"rotator\" with a child; no spin attack");
}

void RoundRobinAttackActivator::onDestroy() {
    // Cleared only by its current holder, so destroying an older activator does not wipe out a
    // newer one's entry.
    if (instance == this) instance = nullptr;
}

void RoundRobinAttackActivator::update() {
    if (enemyAI && !enemyAI->isDead && !*rotatorOnce && enemyAI->currentHealth < kThreshold) {
        // Set before the attempt, so a start refused for want of a pivot or hero is not retried
        // every frame.
        rotatorOnce = true;
        RoundRobinAttackStart();
    }
    if (!*moveStarted) return;
    // Pinned to the hanging point each frame, so the pivot's turning is what carries him round.
    transform().setLocalPosition(sky::Vec3(0));
    transform().setLocalEulerAngles({0, -90, 0});
    // Scaled by frame time: at moveSpeed 10, a frame of 0.02 s turns the pivot by 0.2 degrees.
    roundRobinPoint->transform().rotate({0, -(moveSpeed * sky::clock().deltaTime()), 0});
}

void RoundRobinAttackActivator::RoundRobinAttackStart() {
    if (!roundRobinPoint || !roundRobinEnemyPoint || !player) return;
    if (dashEffect) scene().instantiate(*dashEffect, transform().position(), transform().rotation());
    setLockOn(false);
    const sky::Vec3 hero = player->transform().position();
    // Placed once: the circle stays centred where the hero stood, even if he walks off.
    roundRobinPoint->transform().setPosition(hero);
    transform().setParent(&roundRobinEnemyPoint->transform());
    // The controller would chase and swing from the pivot; it gets the boss back afterwards.
    setFighting(false);
    moveStarted = true;
    if (anim) anim->setBool("RoundRobinAttack", true);
    if (roundParticleEffect) {
        roundParticleEffect->transform().setPosition(hero + sky::Vec3(0, 2, 0));
        roundParticleEffect->setActive(true);
    }
    startRoutine("rounder");
}

sky::Routine RoundRobinAttackActivator::rounder() {
    activate(lightning1.get());
    co_await sky::wait::seconds(1);
    activate(lightning2.get());
    co_await sky::wait::seconds(2);
    activate(lightning3.get());
    // The waits add up to the attack's length: 1 + 2 + 1.5 = 4.5 seconds.
    co_await sky::wait::seconds(1.5f);
    transform().setParent(nullptr);
    // Must go with the unparenting: without a parent, update's local zero position would be the
    // world origin.
    moveStarted = false;
    if (anim) anim->setBool("RoundRobinAttack", false);
    // A boss killed on the circle stays down.
    if (!enemyAI || !enemyAI->isDead) setFighting(true);
    setLockOn(true);
}

void RoundRobinAttackActivator::setLockOn(bool on) {
    if (LockOn_Target::instance) LockOn_Target::instance->LockTarget = on;
}

void RoundRobinAttackActivator::setFighting(bool on) {
    if (enemyAI) enemyAI->setEnabled(on);
    if (auto* melee = entity().getComponent<sky::kit::MeleeFighter>()) melee->setEnabled(on);
}
