/*
 * Copies the position and rotation of the current level's target to this object once, on awake.
 * LEVELNO therefore has to be set before the scene comes up.
 */
#include "frontend/PositonCutSceneCam.h"

#include <string>

#include "platform/Entity.h"
#include "platform/Log.h"
#include "state/GameConstants.h"

SKY_METHODS(PositonCutSceneCam) {}

void PositonCutSceneCam::awake() {
    const int level = GameConstants::LEVELNO;
    // An index outside the list and an unset entry both end as null, so one check below handles
    // them; with five points, level 5 is rejected before it can index the vector.
    sky::Transform* target = level >= 0 && level < static_cast<int>(TargetPoints.size()) ? TargetPoints[static_cast<size_t>(level)].get()
                                                                                        : nullptr;
    if (!target) {
        // The camera keeps where the scene put it rather than jumping to the origin.
        sky::log::warn("PositonCutSceneCam \"" + entity().name + "\": no target point for level " + std::to_string(level));
        return;
    }
    SetPosition(target);
}

void PositonCutSceneCam::SetPosition(sky::Transform* t) {
    if (!t) return;
    transform().setPosition(t->position());
    transform().setRotation(t->rotation());
}
