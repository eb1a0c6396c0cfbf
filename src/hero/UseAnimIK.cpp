/*
 * Sets both IKControl flags on entry and clears both on exit whatever they were before, so values
 * left by a StateIKManager are not restored.
 */
#include "hero/UseAnimIK.h"

#include "hero/IKControl.h"
#include "platform/Entity.h"
#include "platform/animation/Animator.h"

void UseAnimIK::onStateEnter(sky::Animator& animator, const sky::StateInfo&) {
    if (auto* ik = animator.entity().getComponent<IKControl>()) ik->useLeft = ik->useRight = true;
}

void UseAnimIK::onStateExit(sky::Animator& animator, const sky::StateInfo&) {
    if (auto* ik = animator.entity().getComponent<IKControl>()) ik->useLeft = ik->useRight = false;
}
