#include "content/HideRageOnExit.h"

#include "combat/RageManager.h"
#include "platform/Entity.h"
#include "platform/animation/Animator.h"

void HideRageOnExit::onStateExit(sky::Animator& animator, const sky::StateInfo&) {
    // "RageCombo" stays set until the last state of the set spends the meter.
    if (animator.getBool("RageCombo") && !animator.getBool("isDead")) return;
    auto* manager = animator.entity().getComponent<RageManager>();
    if (manager && manager->showing()) manager->Hide();
}
