#pragma once
#include <cmath>

#include "app/BotDriver.h"
#include "app/PlayerView.h"

namespace bots {

using sky::Vec2;
using sky::Vec3;
using sky::app::PlayerView;

// The stick is read from the camera's point of view: up the stick is where the camera looks.
// Returns the stick that walks the hero toward a point in the world (length 1, or 0 when there).
inline Vec2 stickToward(const PlayerView& view, Vec3 target) {
    Vec3 d = target - view.heroPosition;
    d.y = 0;
    Vec3 f = view.cameraForward;
    f.y = 0;
    if (glm::length(d) < 1e-3f || glm::length(f) < 1e-3f) return Vec2(0);
    d = glm::normalize(d);
    f = glm::normalize(f);
    const Vec3 right{f.z, 0, -f.x};
    return {glm::dot(d, right), glm::dot(d, f)};
}

// The stick that follows the objective arrow: it turns counter-clockwise toward an objective on
// the left, so the arrow's angle is the objective's bearing from straight ahead.
inline Vec2 stickAlongArrow(float angleDegrees) {
    const float a = angleDegrees * 3.14159265f / 180.0f;
    return {-std::sin(a), std::cos(a)};
}

// The horizontal distance from the hero.
inline float flatDistance(const PlayerView& view, Vec3 p) {
    return std::hypot(p.x - view.heroPosition.x, p.z - view.heroPosition.z);
}

} // namespace bots
