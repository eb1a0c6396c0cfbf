/*
 * Entering the animator state starts the laser particle on the current LaserAttackActivator, if
 * there is one.
 */
#include "combat/LaserParticleHook.h"

#include "combat/LaserAttackActivator.h"

void LaserParticleHook::onStateEnter(sky::Animator&, const sky::StateInfo&) {
    if (LaserAttackActivator::instance) LaserAttackActivator::instance->StartLaserParticle();
}
