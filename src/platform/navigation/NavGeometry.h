#pragma once
#include <vector>

#include "platform/Math.h"
#include "platform/physics/ColliderShape.h"

namespace sky {

// A triangle soup in world space, the input of a navigation mesh build.
class NavGeometry {
public:
    // A collider shape at a pose; spheres and capsules go in as the boxes around them.
    void addShape(const ColliderShape& shape, const Vec3& position, const Quat& rotation);
    void addBox(const Vec3& center, const Quat& rotation, const Vec3& halfExtents);
    void addTriangle(const Vec3& a, const Vec3& b, const Vec3& c);

    const std::vector<float>& vertices() const { return verts_; }
    const std::vector<int>& triangles() const { return tris_; }
    int vertexCount() const { return static_cast<int>(verts_.size() / 3); }
    int triangleCount() const { return static_cast<int>(tris_.size() / 3); }
    bool empty() const { return tris_.empty(); }
    Vec3 min() const { return min_; }
    Vec3 max() const { return max_; }

private:
    int addVertex(const Vec3& v);
    std::vector<float> verts_;
    std::vector<int> tris_;
    Vec3 min_{0}, max_{0};
};

} // namespace sky
