#pragma once
#include <string>
#include <vector>

#include "platform/Math.h"

namespace sky {
class Entity;
class Scene;
class Transform;
}

namespace content {

// A street brawler (tagged "Enemy", on the "Enemy" layer): a kinematic capsule that its animator's
// root motion walks, the brawler's behaviour and stone handler, three limb hit boxes (left fist,
// right fist, right foot), a hand to hold a rock in and a drawn body. Its children begin with
// "AimMarker" and "DistancePoint" (the point, at its feet, that distances to the hero are measured
// from). `patrol` is its loop of points; `rock` the template it throws (none: it fetches stones but
// shows no rock).
sky::Entity& buildBrawler(sky::Scene& scene, std::string name, const sky::Vec3& position,
                          const std::vector<sky::Transform*>& patrol, sky::Entity* rock = nullptr,
                          sky::Transform* parent = nullptr);

// A brawler with its patrol loop: the points are made as "<name>_Patrol1".. under `parent` (at
// the scene's top when none), so they stay where they are while the brawler walks.
sky::Entity& buildPatrollingBrawler(sky::Scene& scene, std::string name, const sky::Vec3& position,
                                    const std::vector<sky::Vec3>& loop, sky::Entity* rock, sky::Transform* parent = nullptr);

} // namespace content
