#pragma once
#include "platform/physics/Collider.h"

namespace sky {

// A capsule around the centre: `height` is the full length including both caps, along `axis`.
// A height below twice the radius gives a sphere.
class CapsuleCollider final : public Collider {
    SKY_COMPONENT(CapsuleCollider, Collider)
public:
    CapsuleCollider() = default;
    CapsuleCollider(float radius, float height, const Vec3& center = Vec3(0), CapsuleAxis axis = CapsuleAxis::Y);

    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    CapsuleAxis axis() const { return axis_; }
    void setAxis(CapsuleAxis axis);
    ColliderShape shape() const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    CapsuleAxis axis_ = CapsuleAxis::Y;
};

} // namespace sky
