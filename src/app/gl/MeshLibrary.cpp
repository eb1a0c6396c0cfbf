#include "app/gl/MeshLibrary.h"

#include <algorithm>
#include <cmath>

#include "app/gl/PrimitiveMeshes.h"

namespace sky::app {

namespace {
constexpr int kCapBuckets = 40;   // cap heights in steps of 0.5 / 40
}

int MeshLibrary::add(const MeshData& data) {
    GpuMesh m;
    m.upload(data);
    meshes_.push_back(std::move(m));
    return static_cast<int>(meshes_.size() - 1);
}

void MeshLibrary::create() {
    meshes_.clear();
    capsules_.clear();
    // In the order of the Fixed indices.
    add(primitives::box());
    add(primitives::sphere());
    add(primitives::cylinder());
    add(primitives::plane());
    add(primitives::quad());
    add(primitives::sphere(10, 7));
    add(primitives::sphere(6, 4));
    add(primitives::plane(24));
    add(primitives::cylinder(10));
    // Fine near the horizon, where the sky's colours change fastest.
    add(primitives::sphere(32, 24));
}

int MeshLibrary::capsule(float width, float height, Detail detail) {
    // Each end is a half sphere of the capsule's radius: width / 2 in world units, which in mesh
    // units (the mesh is scaled by `height` along y) is width / (2 * height).
    const float cap = height > 1e-6f ? std::clamp(width / (2.0f * height), 0.0f, 0.5f) : 0.5f;
    const int bucket = std::clamp(static_cast<int>(std::lround(cap / 0.5f * kCapBuckets)), 1, kCapBuckets);
    const std::pair key{bucket, detail};
    if (auto it = capsules_.find(key); it != capsules_.end()) return it->second;
    const float capHeight = 0.5f * static_cast<float>(bucket) / kCapBuckets;
    const int index = add(detail == Detail::Full  ? primitives::capsule(capHeight)
                          : detail == Detail::Low ? primitives::capsule(capHeight, 7, 2)
                                                  : primitives::capsule(capHeight, 5, 1));
    capsules_.emplace(key, index);
    return index;
}

int MeshLibrary::forKind(MeshKind kind, const Vec3& scale) {
    switch (kind) {
    case MeshKind::Box: return Box;
    case MeshKind::Sphere: return Sphere;
    case MeshKind::Cylinder: return Cylinder;
    case MeshKind::Plane: return Plane;
    case MeshKind::Quad: return Quad;
    case MeshKind::Capsule: return capsule(std::max(std::abs(scale.x), std::abs(scale.z)), std::abs(scale.y));
    case MeshKind::None: break;
    }
    return -1;
}

} // namespace sky::app
