#pragma once
#include "platform/Math.h"

namespace sky {

class Collider;
class Entity;
class RigidBody;
class Transform;

// One hit of a ray or shape cast. The pointers stay valid for the rest of the frame (destroys
// happen at its end); keep a Ref to hold on to anything longer.
struct RayHit {
    Vec3 point{0};
    // Surface normal at the hit, pointing back toward the caster.
    Vec3 normal{0};
    // From the cast's origin along its direction, in metres.
    float distance = 0;
    Collider* collider = nullptr;
    Entity* entity = nullptr;
    Transform* transform = nullptr;
    // The rigid body the collider belongs to, if any.
    RigidBody* body = nullptr;
};

} // namespace sky
