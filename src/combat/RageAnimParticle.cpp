/*
 * Entering the state calls ActivateParticle on the current EnemyRage, if there is one.
 */
#include "combat/RageAnimParticle.h"

#include "combat/EnemyRage.h"

void RageAnimParticle::onStateEnter(sky::Animator&, const sky::StateInfo&) {
    if (EnemyRage::instance) EnemyRage::instance->ActivateParticle();
}
