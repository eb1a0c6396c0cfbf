/*
 * Clears the animator's root motion flag when a state carrying this hook ends.
 */
#include "content/StopRootMotionOnExit.h"

#include "platform/animation/Animator.h"

void StopRootMotionOnExit::onStateExit(sky::Animator& animator, const sky::StateInfo&) { animator.applyRootMotion = false; }
