/*
 * Runs one attack state of the brawler's animator. Entry finds the brawler and arms its limbs,
 * updates keep choosing between stepping in and standing, and exit disarms the limbs and forgets
 * the brawler. When entry finds no Enemy component, the other two do nothing.
 */
#include "enemies/EnemyAttackBehavior.h"

#include "combat/HitTriggerScript.h"
#include "enemies/Enemy.h"
#include "platform/Entity.h"
#include "platform/animation/Animator.h"
#include "state/GameConstant.h"

void EnemyAttackBehavior::onStateEnter(sky::Animator& animator, const sky::StateInfo&) {
    AIScript = animator.entity().getComponent<Enemy>();
    if (!AIScript) return;
    stepIn(animator);
    switchLimbs(true);
}

void EnemyAttackBehavior::onStateUpdate(sky::Animator& animator, const sky::StateInfo&) {
    if (AIScript) stepIn(animator);
}

void EnemyAttackBehavior::onStateExit(sky::Animator&, const sky::StateInfo&) {
    if (AIScript) switchLimbs(false);
    AIScript = nullptr;
}

void EnemyAttackBehavior::stepIn(sky::Animator& animator) {
    // At exactly AttackDistance the brawler stands: with a reach of 1, a distance of 1.2 walks and
    // 1.0 does not.
    animator.setInt("locomotion", *AIScript->distanceFromPlayer > AttackDistance ? 1 : 0);
}

void EnemyAttackBehavior::switchLimbs(bool on) {
    const auto& limbs = AIScript->bodyColliders.EnemyColliders;
    for (int i : BodyColliders.ColliderToOn) {
        // The shared count belongs to whichever brawler started last: this brawler's own list
        // bounds the index too.
        if (i < 0 || i >= GameConstant::ColliderLenght || i >= static_cast<int>(limbs.size())) continue;
        sky::Collider* limb = limbs[static_cast<size_t>(i)].get();
        if (!limb) continue;
        limb->setEnabled(on);
        // Damage is written at switch-on, so attacks sharing a limb each bring their own.
        if (!on) continue;
        if (auto* hit = limb->entity().getComponent<HitTriggerScript>()) hit->damage = damage;
    }
}
