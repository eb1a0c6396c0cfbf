/*
 * Collects boxes and loose triangles into flat vertex and index arrays, growing the world bounds
 * with each vertex. Vertices aren't shared between triangles, so each triangle adds three. Boxes
 * are also remembered whole, so that the bake can blank out their insides.
 */
#include "platform/navigation/NavGeometry.h"

namespace sky {

int NavGeometry::addVertex(const Vec3& v) {
    if (verts_.empty()) {
        // The first vertex replaces the zero bounds; merging with them would pull the world origin
        // into the bounds of a level that lies far from it.
        min_ = max_ = v;
    } else {
        min_ = glm::min(min_, v);
        max_ = glm::max(max_, v);
    }
    verts_.insert(verts_.end(), {v.x, v.y, v.z});
    return vertexCount() - 1;
}

void NavGeometry::addTriangle(const Vec3& a, const Vec3& b, const Vec3& c) {
    tris_.push_back(addVertex(a));
    tris_.push_back(addVertex(b));
    tris_.push_back(addVertex(c));
}

void NavGeometry::addBox(const Vec3& center, const Quat& rotation, const Vec3& h) {
    solids_.push_back({center, rotation, h});
    Vec3 corners[8];
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of the index choose the sign on x, y and z: corner 5 (binary 101) is +x,
        // -y, +z.
        const Vec3 local((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        corners[i] = center + rotation * local;
    }
    // Each face by its corner indices and its outward axis in the box's frame. Recast finds the
    // walkable faces by their normals, so every triangle is wound to face out.
    struct Face {
        int a, b, c, d;
        Vec3 out;
    };
    const Face faces[] = {
        {0, 2, 6, 4, {-1, 0, 0}}, {1, 5, 7, 3, {1, 0, 0}}, {0, 4, 5, 1, {0, -1, 0}},
        {2, 3, 7, 6, {0, 1, 0}},  {0, 1, 3, 2, {0, 0, -1}}, {4, 6, 7, 5, {0, 0, 1}},
    };
    for (const Face& f : faces) {
        const Vec3 out = rotation * f.out;
        auto tri = [&](int i, int j, int k) {
            const Vec3 &p = corners[i], &q = corners[j], &r = corners[k];
            // Swapping the last two corners flips the normal, so a triangle faces out whatever
            // order the table lists its corners in.
            if (glm::dot(glm::cross(q - p, r - p), out) >= 0) addTriangle(p, q, r);
            else addTriangle(p, r, q);
        };
        tri(f.a, f.b, f.c);
        tri(f.a, f.c, f.d);
    }
}

void NavGeometry::addShape(const ColliderShape& shape, const Vec3& position, const Quat& rotation) {
    addBox(position, rotation, shape.boxHalfExtents());
}

} // namespace sky
