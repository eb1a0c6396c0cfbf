#pragma once
#include "platform/Math.h"
#include "platform/physics/LayerMask.h"

namespace sky {

// Everything the navigation mesh is built with, in one place. Changes take effect at the next build.
struct NavSettings {
    // The agent the mesh is carved for: walls are kept `agentRadius` away, ceilings lower than
    // `agentHeight` block, steps up to `agentMaxClimb` are walked, slopes up to `agentMaxSlope`.
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;   // degrees

    // Voxel size: smaller is more exact and slower to build.
    float cellSize = 0.25f;
    float cellHeight = 0.2f;
    int tileSize = 64;             // cells along a tile's side

    float regionMinSize = 8;       // islands smaller than this many cells across are dropped
    float regionMergeSize = 20;
    float edgeMaxLength = 12;      // metres
    float edgeMaxError = 1.3f;     // cells
    float detailSampleDistance = 6;
    float detailSampleMaxError = 1;

    // Static colliders on these layers make the walkable geometry (and the obstacles on it).
    LayerMask walkableLayers = LayerMask::defaultQuery();
    // How far from the mesh a destination or a placement may be and still be found.
    Vec3 searchExtents{2, 4, 2};
    // Agents the crowd holds before it grows.
    int crowdCapacity = 128;
};

} // namespace sky
