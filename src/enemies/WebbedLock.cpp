/*
 * Freezes an enemy on entering an animator state and releases it on leaving. Both hooks look the
 * components up on the animator's entity and store nothing, so an enemy lacking one of them simply
 * skips that part.
 */
#include "enemies/WebbedLock.h"

#include "platform/Entity.h"
#include "platform/animation/Animator.h"
#include "platform/character/BrawlerAi.h"
#include "platform/character/MeleeFighter.h"
#include "platform/navigation/NavAgent.h"

void WebbedLock::onStateEnter(sky::Animator& animator, const sky::StateInfo&) {
    sky::Entity& enemy = animator.entity();
    if (auto* ai = enemy.getComponent<sky::kit::BrawlerAi>()) ai->lockMovement = true;
    if (auto* agent = enemy.getComponent<sky::NavAgent>()) agent->setStopped(true);
    if (auto* melee = enemy.getComponent<sky::kit::MeleeFighter>()) {
        melee->closeHitWindow();
        melee->setEnabled(false);
    }
}

void WebbedLock::onStateExit(sky::Animator& animator, const sky::StateInfo&) {
    sky::Entity& enemy = animator.entity();
    auto* ai = enemy.getComponent<sky::kit::BrawlerAi>();
    // Death has switched the melee off for good.
    if (ai && ai->isDead) return;
    if (ai) ai->lockMovement = false;
    if (auto* melee = enemy.getComponent<sky::kit::MeleeFighter>()) melee->setEnabled(true);
}
