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

// A gunman: patrols `patrolPath`, chases the hero he sees and shoots him from 8 m (a muzzle flash
// with a tracer at the gun's muzzle, 5 damage a shot); a hit puts him on alert. He carries a gun
// and a cap that drop when he surrenders or dies. With `asTemplate` he is a template for spawners,
// which hand out the path and randomise his fire.
HumanAI& buildGunman(sky::Scene& scene, std::string name, const sky::Vec3& position,
                     const std::vector<sky::Transform*>& patrolPath = {}, sky::Transform* parent = nullptr,
                     bool asTemplate = false);

} // namespace content
