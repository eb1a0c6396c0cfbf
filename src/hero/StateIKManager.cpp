/*
 * Copies both flags to the IKControl on entry, so a false one also switches off an earlier true.
 */
#include "hero/StateIKManager.h"

#include "hero/IKControl.h"
#include "platform/Entity.h"
#include "platform/animation/Animator.h"

void StateIKManager::onStateEnter(sky::Animator& animator, const sky::StateInfo&) {
    if (auto* ik = animator.entity().getComponent<IKControl>()) {
        ik->useRight = useRightIK;
        ik->useLeft = useLeftIK;
    }
}
