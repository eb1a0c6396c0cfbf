/*
 * Holds "OnFlip" true from state entry to exit; ResetSwing clears the same flag.
 */
#include "hero/FlipCheck.h"

#include "platform/animation/Animator.h"

void FlipCheck::onStateEnter(sky::Animator& animator, const sky::StateInfo&) { animator.setBool("OnFlip", true); }

void FlipCheck::onStateExit(sky::Animator& animator, const sky::StateInfo&) { animator.setBool("OnFlip", false); }
