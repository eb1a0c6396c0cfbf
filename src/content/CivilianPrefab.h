#pragma once
#include <string>
#include <vector>

#include "platform/Math.h"

namespace sky {
class Scene;
class Transform;
}
class HumanAI;

namespace content {

// A civilian in a hat: flees along `escapePath` when it sees the hero and surrenders when a web or
// a blow hits it (one arrest). With `asTemplate` it is a template for spawners, which hand out
// its patrol path.
HumanAI& buildCivilian(sky::Scene& scene, std::string name, const sky::Vec3& position,
                       const std::vector<sky::Transform*>& escapePath = {}, sky::Transform* parent = nullptr,
                       bool asTemplate = false);

} // namespace content
