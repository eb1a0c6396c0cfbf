/*
 * Resets the local height on a repeating timer, leaving x and z alone; the first reset comes 4
 * seconds after start.
 */
#include "enemies/bugAttackRemover.h"

#include "platform/Entity.h"

SKY_METHODS(bugAttackRemover) { m.add("reposion", &bugAttackRemover::reposion); }

void bugAttackRemover::start() { invokeRepeating("reposion", kInterval, kInterval); }

void bugAttackRemover::reposion() {
    const sky::Vec3 p = transform().localPosition();
    transform().setLocalPosition({p.x, correctValue, p.z});
}
