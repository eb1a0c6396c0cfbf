/*
 * Keeps a box's edge lengths in local units and turns them into a world-unit shape on each
 * request, so a later change of the entity's scale needs no call here.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/Entity.h"
#include "platform/Log.h"

namespace sky {

SKY_METHODS(BoxCollider) {}

BoxCollider::BoxCollider(const Vec3& size, const Vec3& center) {
    setSize(size);
    setCenter(center);
}

void BoxCollider::setSize(const Vec3& size) {
    if (!(glm::all(glm::greaterThanEqual(size, Vec3(0))) && std::isfinite(size.x + size.y + size.z))) {
        log::warn("box collider: size must be finite and not negative; using its absolute value");
        size_ = std::isfinite(size.x + size.y + size.z) ? glm::abs(size) : Vec3(1);
    } else {
        size_ = size;
    }
    shapeChanged();
}

ColliderShape BoxCollider::shape() const {
    const Vec3 scale = attached() ? glm::abs(transform().lossyScale()) : Vec3(1);
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    // An edge of 2 at scale 3 or -3 gives a half extent of 3.
    s.halfExtents = size_ * scale * 0.5f;
    return s;
}

} // namespace sky
