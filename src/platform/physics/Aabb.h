/*
 * Stores a box as centre and full size and works out its corners on demand for the containment and
 * overlap tests. Both tests include the faces, so boxes that only touch intersect.
 */
#pragma once
#include "platform/Math.h"

namespace sky {

// An axis-aligned box in world space: a collider's bounds.
struct Aabb {
    Vec3 center{0};
    Vec3 size{0};

    // Corners (0, 0, 0) and (2, 4, 6) give centre (1, 2, 3) and size (2, 4, 6).
    static Aabb fromMinMax(const Vec3& min, const Vec3& max) { return {(min + max) * 0.5f, max - min}; }
    Vec3 extents() const { return size * 0.5f; }
    Vec3 min() const { return center - extents(); }
    Vec3 max() const { return center + extents(); }
    bool contains(const Vec3& p) const {
        const Vec3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    bool intersects(const Aabb& o) const {
        const Vec3 a = min(), b = max(), c = o.min(), d = o.max();
        return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
    }
};

} // namespace sky
