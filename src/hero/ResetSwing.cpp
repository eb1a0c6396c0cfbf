/*
 * Clears what a web movement leaves behind, on state entry. A "doSwing" trigger still pending is
 * dropped too, so it cannot start another swing later. The animator's flags are cleared even
 * without a hero controller.
 */
#include "hero/ResetSwing.h"

#include "platform/Entity.h"
#include "platform/animation/Animator.h"
#include "platform/character/HeroController.h"

void ResetSwing::onStateEnter(sky::Animator& animator, const sky::StateInfo&) {
    if (auto* hero = animator.entity().getComponent<sky::kit::HeroController>()) {
        hero->isFlying = false;
        hero->isClimbing = false;
        hero->isSwinging = false;
    }
    animator.resetTrigger("doSwing");
    animator.setBool("Swing", false);
    animator.setBool("isClimbing", false);
    animator.setBool("OnFlip", false);
}
