#pragma once
#include <string>

#include "platform/Math.h"

namespace sky {
class Entity;
}

namespace content {

// A health bar floating in the world. The root is what turns to the camera (its +z toward it);
// the pivot is scaled on x by the health, and its origin is the bar's left end as the camera sees
// it (local +x), so the bar drains toward that end.
struct WorldBar {
    sky::Entity* root = nullptr;
    sky::Entity* pivot = nullptr;
};

// Outline thickness and the gap between layers, in world units.
inline constexpr float kWorldBarEdge = 0.025f;
inline constexpr float kWorldBarLayer = 0.012f;

// A near-black outline round a dark red track, with the red fill in front: it reads on sky, brick
// and glass alike. The root is named `rootName` under `parent`, at `at`; the pivot `pivotName`.
WorldBar buildWorldBar(sky::Entity& parent, std::string rootName, std::string pivotName, const sky::Vec3& at,
                       float width, float height = 0.08f);

} // namespace content
