/*
 * Entry writes root motion for every action, so the two disabling ones both switch it off; exit
 * writes a fixed value, not the one found at entry.
 */
#include "hero/FlyRootMotion.h"

#include "platform/animation/Animator.h"

void FlyRootMotion::onStateEnter(sky::Animator& animator, const sky::StateInfo&) {
    animator.applyRootMotion = Action == RootAction::EnableOnly || Action == RootAction::Enable_Disable;
}

void FlyRootMotion::onStateExit(sky::Animator& animator, const sky::StateInfo&) {
    if (Action == RootAction::Enable_Disable) animator.applyRootMotion = false;
    else if (Action == RootAction::Disable_Enable) animator.applyRootMotion = true;
}
