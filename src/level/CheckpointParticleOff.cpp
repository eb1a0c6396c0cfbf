/*
 * Deactivates its whole object on contact with a collider tagged Player, and stays spent if it is
 * activated again.
 */
#include "level/CheckpointParticleOff.h"

#include "platform/Entity.h"
#include "platform/physics/Collider.h"

SKY_METHODS(CheckpointParticleOff) {}

void CheckpointParticleOff::onTriggerEnter(sky::Collider& other) {
    if (*once || other.entity().tag != "Player") return;
    *once = true;
    entity().setActive(false);
}
