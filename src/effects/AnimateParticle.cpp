/*
 * Forwards entry into the animation state to the current LaserAttackActivator, and does nothing
 * without one.
 */
#include "effects/AnimateParticle.h"

#include "combat/LaserAttackActivator.h"

void AnimateParticle::onStateEnter(sky::Animator&, const sky::StateInfo&) {
    if (LaserAttackActivator::instance) LaserAttackActivator::instance->StartLaserParticle();
}
