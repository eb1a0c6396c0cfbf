/*
 * Turns a radius that is checked when set into the sphere shape, applying the world scale each
 * time the shape is asked for.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/Entity.h"
#include "platform/Log.h"

namespace sky {

SKY_METHODS(SphereCollider) {}

SphereCollider::SphereCollider(float radius, const Vec3& center) {
    setRadius(radius);
    setCenter(center);
}

void SphereCollider::setRadius(float radius) {
    if (!(radius >= 0) || !std::isfinite(radius)) {
        log::warn("sphere collider: radius must be finite and not negative; using 0.5");
        radius = 0.5f;
    }
    radius_ = radius;
    shapeChanged();
}

ColliderShape SphereCollider::shape() const {
    // Negative scale counts by size: radius 0.5 under scale (1, -3, 2) gives 1.5.
    const Vec3 scale = attached() ? glm::abs(transform().lossyScale()) : Vec3(1);
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.radius = radius_ * std::max({scale.x, scale.y, scale.z});
    return s;
}

} // namespace sky
