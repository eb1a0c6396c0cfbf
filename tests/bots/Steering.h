#pragma once
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "app/BotDriver.h"
#include "app/PlayerView.h"

namespace bots {

using sky::Vec2;
using sky::Vec3;
using sky::app::PlayerView;

// Frames between two presses of one button: a combo blow has played most of its course by then.
inline constexpr int64_t kBlowGap = 40;
// Near enough for a blow to land.
inline constexpr float kReach = 1.6f;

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

// Where the objective lies, as a player reads it off the arrow: its bearing from where the camera
// looks and its distance from the camera (the read-out, in whole metres; hidden below 4 m, taken
// as 2 m then). The arrow and its read-out measure from the camera, not from the hero.
inline Vec3 arrowTarget(const PlayerView& view) {
    const auto& arrow = *view.arrow;
    const float metres = arrow.distanceText.empty() ? 2.0f : std::strtof(arrow.distanceText.c_str(), nullptr);
    Vec3 f = view.cameraForward;
    f.y = 0;
    f = glm::length(f) > 1e-3f ? glm::normalize(f) : Vec3(0, 0, 1);
    const Vec3 right{f.z, 0, -f.x};
    const float a = arrow.angle * 3.14159265f / 180.0f;
    return view.cameraPosition + (f * std::cos(a) - right * std::sin(a)) * (metres + 0.5f);
}

// The horizontal distance from the hero.
inline float flatDistance(const PlayerView& view, Vec3 p) {
    return std::hypot(p.x - view.heroPosition.x, p.z - view.heroPosition.z);
}

} // namespace bots
