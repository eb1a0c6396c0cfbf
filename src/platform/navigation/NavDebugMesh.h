#pragma once
#include <vector>

#include "platform/Math.h"

namespace sky {

// The navigation mesh as plain geometry for the renderer's debug overlay.
struct NavDebugMesh {
    std::vector<Vec3> triangles;   // three points per triangle
    std::vector<Vec3> lines;       // two points per polygon edge
    std::vector<Vec3> outline;     // two points per edge bordering nothing walkable
};

} // namespace sky
