/*
 * Turns root motion on at entry and leaves it on at exit.
 */
#include "hero/vSwingRootMotions.h"

#include "platform/animation/Animator.h"

void vSwingRootMotions::onStateEnter(sky::Animator& animator, const sky::StateInfo&) { animator.applyRootMotion = true; }
