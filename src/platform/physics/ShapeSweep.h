#pragma once
// Exact, closed-form sweeps of a sphere or capsule against a box: what Bullet's iterative convex
// sweep answers for those pairs, without its iterations.
#include <optional>

#include "platform/Math.h"

namespace sky::detail {

struct SweepContact {
    float fraction = 0;   // of `motion`, in (0, 1]
    Vec3 normal{0};       // unit, from the box toward the swept shape at contact
    Vec3 point{0};        // the contact point on the box's surface
};

// A capsule whose core segment is centre - halfAxis .. centre + halfAxis (halfAxis zero for a
// sphere), fattened by `radius`, moved by `motion`, against a solid box (centre, basis columns =
// the box's unit axes in world space, half extents). Nothing when it never touches within the
// motion, or when it already touches or overlaps the box at the start (sweeps leave out what they
// start in).
//
// `boxRounding` rounds the box's edges and corners by that radius, its faces staying where they
// are: Bullet's boxes are their half extents less the collision margin, fattened by the margin,
// so passing the margin gives Bullet's answers at edges and corners (up to 3 cm apart otherwise).
std::optional<SweepContact> sweepCapsuleBox(const Vec3& centre, const Vec3& halfAxis, float radius, const Vec3& motion,
                                            const Vec3& boxCentre, const glm::mat3& boxBasis,
                                            const Vec3& boxHalfExtents, float boxRounding = 0);

} // namespace sky::detail
