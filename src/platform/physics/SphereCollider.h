#pragma once
#include "platform/physics/Collider.h"

namespace sky {

// A sphere around the centre; a non-uniform scale uses its largest axis.
class SphereCollider final : public Collider {
    SKY_COMPONENT(SphereCollider, Collider)
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius, const Vec3& center = Vec3(0));

    float radius() const { return radius_; }
    void setRadius(float radius);
    ColliderShape shape() const override;

private:
    float radius_ = 0.5f;
};

} // namespace sky
