/*
 * Passes colliders that enter this object's trigger on to the LockOn_Target among its ancestors.
 */
#include "combat/LockOnTrigger.h"

#include "combat/LockOn_Target.h"
#include "platform/Entity.h"

SKY_METHODS(LockOnTrigger) {}

void LockOnTrigger::awake() {
    if (!lockOn) lockOn = entity().getComponentInParent<LockOn_Target>(true);
}

void LockOnTrigger::onTriggerEnter(sky::Collider& other) {
    // Searched again in case awake found none; with still none, the collider is ignored.
    if (!lockOn) lockOn = entity().getComponentInParent<LockOn_Target>(true);
    if (lockOn) lockOn->TriggerEntered(other);
}
