/*
 * Keeps a capsule's radius, full height and axis in local units, replaces unusable values in the
 * setters, and derives the world-unit shape from the entity's current scale on each request.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/Entity.h"
#include "platform/Log.h"

namespace sky {

SKY_METHODS(CapsuleCollider) {}

CapsuleCollider::CapsuleCollider(float radius, float height, const Vec3& center, CapsuleAxis axis) {
    setRadius(radius);
    setHeight(height);
    setCenter(center);
    setAxis(axis);
}

void CapsuleCollider::setRadius(float radius) {
    if (!(radius >= 0) || !std::isfinite(radius)) {
        log::warn("capsule collider: radius must be finite and not negative; using 0.5");
        radius = 0.5f;
    }
    radius_ = radius;
    shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    if (!(height >= 0) || !std::isfinite(height)) {
        log::warn("capsule collider: height must be finite and not negative; using 2");
        height = 2.0f;
    }
    height_ = height;
    shapeChanged();
}

void CapsuleCollider::setAxis(CapsuleAxis axis) {
    const int a = static_cast<int>(axis);
    // An enum can hold a value cast from any integer, and shape() indexes the scale vector with
    // this one, so it must stay within 0 to 2.
    if (a < 0 || a > 2) {
        log::warn("capsule collider: axis must be X, Y or Z; using Y");
        axis = CapsuleAxis::Y;
    }
    axis_ = axis;
    shapeChanged();
}

ColliderShape CapsuleCollider::shape() const {
    const Vec3 scale = attached() ? glm::abs(transform().lossyScale()) : Vec3(1);
    const int a = static_cast<int>(axis_);
    const float along = scale[a];
    // The cross-section stays round, so the larger of the two sideways scales sets it.
    const float across = std::max(scale[(a + 1) % 3], scale[(a + 2) % 3]);
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.axis = axis_;
    s.radius = radius_ * across;
    // Radius 0.5 and height 2 at scale 1 leave 1 - 0.5 = 0.5. At scale (3, 1, 1) along Y the
    // radius is 1.5, and the clamp gives 0.
    s.halfLength = std::max(0.0f, height_ * along * 0.5f - s.radius);
    return s;
}

} // namespace sky
