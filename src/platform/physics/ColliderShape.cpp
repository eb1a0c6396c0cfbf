/*
 * Answers size, bounds, closest-point and containment queries for a box, sphere or capsule. Only
 * bounds() deals with world placement; the point queries work in the shape's own frame, so callers
 * undo position and rotation first. A capsule is treated as a segment along its axis, thickened by
 * the radius.
 */
#include "platform/physics/ColliderShape.h"

namespace sky {

namespace {
Vec3 axisVector(CapsuleAxis a) {
    switch (a) {
    case CapsuleAxis::X: return {1, 0, 0};
    case CapsuleAxis::Z: return {0, 0, 1};
    case CapsuleAxis::Y: break;
    }
    return {0, 1, 0};
}
} // namespace

Vec3 ColliderShape::localExtents() const {
    switch (kind) {
    case Kind::Box: return halfExtents;
    case Kind::Sphere: return Vec3(radius);
    // Radius 0.5 and half length 1 along Y give (0.5, 1.5, 0.5).
    case Kind::Capsule: return Vec3(radius) + axisVector(axis) * halfLength;
    }
    return Vec3(0);
}

Aabb ColliderShape::bounds(const Vec3& position, const Quat& rotation) const {
    // glm indexes matrices column first, so r[j][i] below is the part of local axis j along world
    // axis i.
    const glm::mat3 r = glm::mat3_cast(rotation);
    Vec3 world{0};
    if (kind == Kind::Box) {
        // Extent of an oriented box along each world axis: |R| times the half extents.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) world[i] += std::abs(r[j][i]) * halfExtents[j];
    } else if (kind == Kind::Sphere) {
        world = Vec3(radius);
    } else {
        const Vec3 a = r * axisVector(axis);
        // Rotation changes only the segment's reach; the round caps add the radius along every
        // world axis.
        world = glm::abs(a) * halfLength + Vec3(radius);
    }
    return {position, world * 2.0f};
}

Vec3 ColliderShape::closestLocalPoint(const Vec3& p) const {
    switch (kind) {
    case Kind::Box: return glm::clamp(p, -halfExtents, halfExtents);
    case Kind::Sphere: {
        const float len = glm::length(p);
        // Testing the length first also keeps a point at the centre from dividing by zero.
        return len <= radius ? p : p * (radius / len);
    }
    case Kind::Capsule: {
        const Vec3 a = axisVector(axis);
        // With radius 0.5 and half length 1 on Y, p = (2, 3, 0) clamps to (0, 1, 0), and the
        // result is about (0.35, 1.35, 0).
        const Vec3 onAxis = a * std::clamp(glm::dot(p, a), -halfLength, halfLength);
        const Vec3 d = p - onAxis;
        const float len = glm::length(d);
        return len <= radius ? p : onAxis + d * (radius / len);
    }
    }
    return p;
}

bool ColliderShape::containsLocal(const Vec3& p, float tolerance) const {
    switch (kind) {
    case Kind::Box: {
        // Each component is the distance past a face, negative within it, so the tolerance moves
        // every face out separately.
        const Vec3 q = glm::abs(p) - halfExtents;
        return q.x <= tolerance && q.y <= tolerance && q.z <= tolerance;
    }
    case Kind::Sphere: return glm::length(p) <= radius + tolerance;
    case Kind::Capsule: {
        const Vec3 a = axisVector(axis);
        const Vec3 onAxis = a * std::clamp(glm::dot(p, a), -halfLength, halfLength);
        return glm::length(p - onAxis) <= radius + tolerance;
    }
    }
    return false;
}

} // namespace sky
