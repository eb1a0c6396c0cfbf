/*
 * Clears both attack triggers on state entry, so waiting presses are dropped.
 */
#include "combat/ResetAttack.h"

#include "platform/animation/Animator.h"

void ResetAttack::onStateEnter(sky::Animator& animator, const sky::StateInfo&) {
    animator.resetTrigger("Button1");
    animator.resetTrigger("Button2");
}
