#pragma once
#include "platform/physics/Collider.h"

namespace sky {

// A box of `size` (full edge lengths) around the centre.
class BoxCollider final : public Collider {
    SKY_COMPONENT(BoxCollider, Collider)
public:
    BoxCollider() = default;
    explicit BoxCollider(const Vec3& size, const Vec3& center = Vec3(0));

    Vec3 size() const { return size_; }
    void setSize(const Vec3& size);
    ColliderShape shape() const override;

private:
    Vec3 size_{1};
};

} // namespace sky
