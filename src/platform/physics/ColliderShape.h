#pragma once
#include "platform/Math.h"
#include "platform/physics/Aabb.h"

namespace sky {

// Axis of a capsule's length.
enum class CapsuleAxis { X = 0, Y = 1, Z = 2 };

// A collider's geometry in world units (scale applied), in the collider's own frame: the entity's
// rotation about the collider's centre. The physics world, the navigation builder and the
// colliders' own bounds and closest points all read this one description.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vec3 halfExtents{0.5f};          // box
    float radius = 0.5f;             // sphere, capsule
    float halfLength = 0;            // capsule: half the distance between the cap centres
    CapsuleAxis axis = CapsuleAxis::Y;

    // Half size of the local box that holds the shape.
    Vec3 localExtents() const;
    // World bounds for the frame (position, rotation).
    Aabb bounds(const Vec3& position, const Quat& rotation) const;
    // Closest point of the solid shape to `p`, all in the shape's local frame; `p` when inside.
    Vec3 closestLocalPoint(const Vec3& p) const;
    bool containsLocal(const Vec3& p, float tolerance = 0) const;
    // The shape as a box: itself, or the box that holds a sphere or capsule.
    Vec3 boxHalfExtents() const { return localExtents(); }
};

} // namespace sky
