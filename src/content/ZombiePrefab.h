#pragma once
#include <string>

#include "platform/Math.h"

namespace sky {
class Entity;
class Scene;
class Transform;
}

namespace content {

// A slow zombie (tagged "Enemy" so the hero's blows land; the lock-on leaves it alone): a kinematic
// capsule walked by its navigation agent, `SlowZombieBehaviour` with a 10-point bite, its animator,
// a health bar above its head ("HealthBar" with the fill "Fill"), and a hit intake that turns every
// blow of the hero into one `receiveAttack()`. The scene binds `OnDeath` (the kill count, removal).
sky::Entity& buildZombie(sky::Scene& scene, std::string name, const sky::Vec3& position, sky::Transform* parent = nullptr);

} // namespace content
