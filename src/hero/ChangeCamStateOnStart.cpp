/*
 * On state entry, asks the camera switch that serves the animator's hero for `state`; when none is
 * found, nothing happens.
 */
#include "hero/ChangeCamStateOnStart.h"

#include "hero/ManageCameraStates.h"
#include "platform/Entity.h"
#include "platform/animation/Animator.h"

void ChangeCamStateOnStart::onStateEnter(sky::Animator& animator, const sky::StateInfo&) {
    if (ManageCameraStates* cams = ManageCameraStates::forHero(animator.entity())) cams->ChangeCamState(state);
}
