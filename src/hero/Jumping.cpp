/*
 * Raises "IsJumping" on entry and drops it on exit, each behind its own flag, so one state can set
 * it and another clear it.
 */
#include "hero/Jumping.h"

#include "platform/animation/Animator.h"

void Jumping::onStateEnter(sky::Animator& animator, const sky::StateInfo&) {
    if (start) animator.setBool("IsJumping", true);
}

void Jumping::onStateExit(sky::Animator& animator, const sky::StateInfo&) {
    if (end) animator.setBool("IsJumping", false);
}
