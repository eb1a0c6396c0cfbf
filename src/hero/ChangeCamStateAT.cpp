#include "hero/ChangeCamStateAT.h"

#include "hero/ManageCameraStates.h"
#include "platform/Entity.h"
#include "platform/animation/Animator.h"

void ChangeCamStateAT::onStateUpdate(sky::Animator& animator, const sky::StateInfo& info) {
    if (info.normalizedTime <= Time || !oneTimeOnly) return;
    if (ManageCameraStates* cams = ManageCameraStates::forHero(animator.entity())) cams->ChangeCamState(state);
    // Never set again: one switch in the hook's life.
    oneTimeOnly = false;
}
