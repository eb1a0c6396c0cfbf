#pragma once
#include "platform/Math.h"

namespace sky {

class Collider;
class Entity;
class RigidBody;
class Transform;

// What a behaviour learns when its collider starts touching another solid collider. Seen from the
// receiver: everything named "other" is the far side.
struct Collision {
    Collider* collider = nullptr;     // the other collider
    Entity* entity = nullptr;         // the other collider's entity
    Transform* transform = nullptr;   // and its transform
    RigidBody* body = nullptr;        // the other side's rigid body, if it has one
    Collider* thisCollider = nullptr; // the receiver's own collider of the pair
    Vec3 point{0};                    // the deepest contact point, world space
    // Contact normal, pointing from the other collider toward the receiver's.
    Vec3 normal{0};
    float separation = 0;             // negative when penetrating
    // The receiver's velocity relative to the other side just before the step.
    Vec3 relativeVelocity{0};
    int contactCount = 0;
};

} // namespace sky
