#pragma once
#include <vector>

#include "platform/Math.h"
#include "platform/physics/ColliderShape.h"

namespace sky {

// A closed box of the geometry: what lies inside it is solid, never floor.
struct NavSolidBox {
    Vec3 center{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 halfExtents{0};
};

// A triangle soup in world space, the input of a navigation mesh build, with the solid boxes it
// was made of (the ground under a building, walled in, would otherwise bake as floor).
class NavGeometry {
public:
    // A collider shape at a pose; spheres and capsules go in as the boxes around them.
    void addShape(const ColliderShape& shape, const Vec3& position, const Quat& rotation);
    // Its faces and its solid inside.
    void addBox(const Vec3& center, const Quat& rotation, const Vec3& halfExtents);
    // A surface only: nothing is solid behind it.
    void addTriangle(const Vec3& a, const Vec3& b, const Vec3& c);

    const std::vector<NavSolidBox>& solids() const { return solids_; }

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
    std::vector<NavSolidBox> solids_;
    Vec3 min_{0}, max_{0};
};

} // namespace sky
