#pragma once
#include <map>
#include <vector>

#include "app/gl/GpuMesh.h"
#include "platform/render/MeshKind.h"

namespace sky::app {

// The uploaded primitive meshes, by index. Capsules come in a few cap proportions so that a
// stretched capsule keeps round ends.
class MeshLibrary {
public:
    // WaterGrid: the plane finely divided, for water whose vertices swell.
    enum Fixed : int { Box = 0, Sphere, Cylinder, Plane, Quad, LowSphere, LowestSphere, WaterGrid, LowCylinder, SkyDome, FixedCount };
    // Tessellation of the shapes characters are made of: every triangle costs set-up time in a
    // software rasterizer, and a character far away needs few.
    enum class Detail { Full, Low, Lowest };

    void create();
    const GpuMesh& mesh(int index) const { return meshes_[static_cast<size_t>(index)]; }
    int count() const { return static_cast<int>(meshes_.size()); }

    // The mesh for a drawer's kind at a given world scale; -1 for none.
    int forKind(MeshKind kind, const Vec3& scale);
    // A capsule whose ends are round at this scale (width across / height along y). The low-detail
    // ones build characters, whose many small parts would otherwise cost more vertices than the
    // whole city.
    int capsule(float width, float height, Detail detail = Detail::Full);

private:
    int add(const MeshData& data);

    std::vector<GpuMesh> meshes_;
    std::map<std::pair<int, Detail>, int> capsules_;   // (cap-height bucket, detail) -> mesh index
};

} // namespace sky::app
