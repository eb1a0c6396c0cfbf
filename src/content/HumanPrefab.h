#pragma once
#include <string>

#include "platform/Math.h"

namespace sky {
class Entity;
class Scene;
class Transform;
}
class HumanAI;

namespace content {

// The body every human AI shares (tagged "Enemy", on the "Enemy" layer): a kinematic capsule
// walked by its navigation agent, the human animator with a humanoid rig and the surrender pose, a
// drawn body in `clothes`, a sensor whose sight is blocked by the default layer and the buildings,
// a floating health bar ("HealthBG" with its "HealthBar"), and a dissolve bound to its death. With
// `asTemplate` the body is a template (for spawners): no callbacks until it is copied.
HumanAI& buildHumanBody(sky::Scene& scene, std::string name, const sky::Vec3& position, sky::Color clothes,
                        const char* materialName, sky::Transform* parent = nullptr, bool asTemplate = false);

// A hat on a human's head that falls off when it surrenders or dies.
sky::Entity& addHat(HumanAI& human, sky::Color color);

} // namespace content
