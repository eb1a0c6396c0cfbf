/*
 * Places a shape in the world and connects the collider to the scene's physics world. Subclasses
 * supply shape() with scale applied, while position and rotation are read from the transform at
 * each call, so bounds and closest points follow the entity. Enabling registers the collider and
 * disabling removes it.
 */
#include "platform/physics/Collider.h"

#include "platform/Entity.h"
#include "platform/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace sky {

const MethodTable& Collider::staticMethods() {
    static const MethodTable table(&Behaviour::staticMethods());
    return table;
}

Collider::~Collider() {
    // Only a scene torn down without its disable callbacks gets here still registered.
    if (*world_ && *record_) (*world_)->removeCollider(*this, false);
}

void Collider::setTrigger(bool trigger) {
    if (trigger == trigger_) return;
    trigger_ = trigger;
    shapeChanged();
}

void Collider::setCenter(const Vec3& c) {
    center_ = c;
    shapeChanged();
}

// Without an entity the offset itself serves as the world position.
Vec3 Collider::worldCenter() const { return attached() ? transform().transformPoint(center_) : center_; }

Quat Collider::worldRotation() const { return attached() ? transform().rotation() : math::identity(); }

Aabb Collider::bounds() const { return shape().bounds(worldCenter(), worldRotation()); }

Vec3 Collider::closestPoint(const Vec3& p) const {
    const Vec3 c = worldCenter();
    const Quat r = worldRotation();
    // Undoes position and rotation but not scale, because shape() is already in world units.
    const Vec3 local = glm::inverse(r) * (p - c);
    return c + r * shape().closestLocalPoint(local);
}

// Walks from the collider's own entity up to the root. A body that is not active and enabled is
// passed over, so one higher up can take its place.
RigidBody* Collider::attachedBody() const {
    if (!attached()) return nullptr;
    for (const Transform* t = &transform(); t; t = t->parent())
        for (RigidBody* b : t->entity().getComponents<RigidBody>())
            if (b->isActiveAndEnabled()) return b;
    return nullptr;
}

void Collider::onEnable() { scene().system<PhysicsWorld>().addCollider(*this); }

void Collider::onDisable() {
    if (*world_) (*world_)->removeCollider(*this, true);
}

} // namespace sky
