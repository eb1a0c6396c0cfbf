/*
 * Turns the hero's gravity and collision off on entry only; the hook has no exit step that
 * restores them.
 */
#include "hero/DisableGravity.h"

#include "platform/Entity.h"
#include "platform/animation/Animator.h"
#include "platform/character/HeroController.h"

void DisableGravity::onStateEnter(sky::Animator& animator, const sky::StateInfo&) {
    if (auto* hero = animator.entity().getComponent<sky::kit::HeroController>()) hero->disableGravityAndCollision();
}
