#pragma once
#include <cstdint>

#include "platform/Behaviour.h"
#include "platform/Fresh.h"
#include "platform/physics/Aabb.h"
#include "platform/physics/ColliderShape.h"

namespace sky {

class PhysicsWorld;
class RigidBody;
namespace detail {
struct ColliderRecord;
}

// Base of the collider components. A collider with no rigid body on its entity or above it is
// static: it stays where its transform is and follows it when scripts move it. Disabling the
// collider or switching its entity off takes it out of the world, with trigger exits for whatever
// it was touching.
class Collider : public Behaviour {
    SKY_ABSTRACT_COMPONENT(Collider, Behaviour)
public:
    ~Collider() override;

    bool isTrigger() const { return trigger_; }
    void setTrigger(bool trigger);
    // Offset of the shape from the entity's origin, in the entity's local (scaled) space.
    Vec3 center() const { return center_; }
    void setCenter(const Vec3& c);

    // The shape in world units, using the entity's current scale.
    virtual ColliderShape shape() const = 0;
    // World position and rotation of the shape's frame.
    Vec3 worldCenter() const;
    Quat worldRotation() const;
    Aabb bounds() const;
    // The point of the collider nearest to `p` (world space); `p` itself when inside.
    Vec3 closestPoint(const Vec3& p) const;

    // The body this collider moves with: the nearest enabled rigid body on its entity or above.
    RigidBody* attachedBody() const;
    // In a physics world now (enabled on an active entity).
    bool registered() const { return *record_ != nullptr; }
    // Bumped by every change of the shape's configuration.
    uint64_t configVersion() const { return *configVersion_; }

protected:
    void onEnable() override;
    void onDisable() override;
    // Subclasses call this when a dimension changes.
    void shapeChanged() { ++*configVersion_; }

private:
    friend class PhysicsWorld;
    bool trigger_ = false;
    Vec3 center_{0};
    // A copy joins a world of its own when it is enabled.
    Fresh<uint64_t> configVersion_;
    Fresh<PhysicsWorld*> world_;
    Fresh<detail::ColliderRecord*> record_;
};

} // namespace sky
