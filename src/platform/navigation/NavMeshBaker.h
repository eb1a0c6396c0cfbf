#pragma once
#include <memory>

#include "platform/navigation/NavGeometry.h"
#include "platform/navigation/NavSettings.h"

class dtNavMesh;

namespace sky {

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

// What a build produced.
struct NavBakeResult {
    NavMeshPtr mesh;   // null when the geometry held nothing walkable or the settings were unusable
    int tiles = 0;
    int polygons = 0;
    double milliseconds = 0;
    bool fromCache = false;   // read from the mesh cache instead of baked
};

// Builds a tiled Detour navigation mesh from a triangle soup with Recast.
class NavMeshBaker {
public:
    static NavBakeResult bake(const NavGeometry& geometry, const NavSettings& settings);
};

} // namespace sky
