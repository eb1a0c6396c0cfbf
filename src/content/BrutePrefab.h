#pragma once
#include <string>

#include "platform/Math.h"

namespace sky {
class Entity;
class Scene;
class Transform;
}

namespace content {

// The giant brute, hidden until a beaten fighter turns into it: the brawler prefab grown by half,
// tagged "Vado", with its hand point tagged "rockHoldpoint", the brute's animator, the jump
// landing (`VadoJumpAttack`, a dust template and a 25-point hit) and `rock` as its throw template.
// It is built inactive; `VadoTransformer::vado` should point at it.
sky::Entity& buildBrute(sky::Scene& scene, std::string name, const sky::Vec3& position, sky::Entity* rock = nullptr,
                        sky::Transform* parent = nullptr);

// Makes `fighter` (an enemy with the kit's AI) turn into `brute` below 30 health, the hero's lock-on
// preferring the brute while it lives.
void makeTransformer(sky::Entity& fighter, sky::Entity& brute);

} // namespace content
