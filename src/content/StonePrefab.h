#pragma once
#include <string>

#include "platform/Math.h"

namespace sky {
class Entity;
class Scene;
class Transform;
}

namespace content {

// A loose stone lying in the street (tagged "stone", drawn, no collider: brawlers find it by
// distance and nothing trips over it).
sky::Entity& buildLooseStone(sky::Scene& scene, std::string name, const sky::Vec3& position, sky::Transform* parent = nullptr);
// The rock a brawler throws (a template): a rigid body with a sphere collider, and the hit that
// hurts the hero once when it flies within reach of him.
sky::Entity& makeRockTemplate(sky::Scene& scene);

} // namespace content
