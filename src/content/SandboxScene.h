#pragma once
#include <string>

#include "content/GameLayers.h"
#include "platform/Math.h"

namespace sky {
class Entity;
class Scene;
class Transform;
}

namespace sky::kit {
class WaypointArea;
}

namespace content {

// "Sandbox": a street block for trying the character kit: ground, a few buildings, the hero with
// camera and controls, a pistol to pick up, and three melee thugs patrolling waypoints. Each thug
// knocked out writes the debug line "Sandbox: <name> knocked out"; the hero's death "Sandbox:
// hero down".
void buildSandboxScene(sky::Scene& scene);

// A melee thug ("Enemy"-tagged, on the "Enemy" layer): kinematic capsule body on a navigation
// agent, the thug animator, bones, hit boxes, a proximity sensor child "Sensor", a melee manager
// that hurts only "Player"-tagged entities, and the kit's melee AI patrolling `area` (may be null).
sky::Entity& buildThug(sky::Scene& scene, std::string name, const sky::Vec3& position, sky::kit::WaypointArea* area,
                       sky::Transform* parent = nullptr);

} // namespace content
