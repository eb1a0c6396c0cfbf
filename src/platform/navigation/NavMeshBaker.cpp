/*
 * Bakes triangle geometry into a tiled Detour navigation mesh. The bake lays a grid of square
 * tiles over the ground bounds, and one TileBuilder runs Recast on each in turn: triangles to
 * voxels, voxels to regions, contours and polygons, and those to Detour data that the mesh takes
 * over. A tile that yields nothing is left out and the others still go in. Bad settings, too many
 * tiles or a mesh that can't be set up end the bake with a logged error and a null mesh.
 */
#include "platform/navigation/NavMeshBaker.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/Log.h"

namespace sky {

void NavMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

namespace {

// Polygon flag every walkable polygon carries (Detour's filters skip polygons without flags).
constexpr unsigned short kWalkFlag = 1;

// Wraps a Recast free function as a deleter type, so each early return while building a tile
// releases whatever was allocated up to then.
template <class T, void (*Free)(T*)>
struct RecastFree {
    void operator()(T* p) const { Free(p); }
};
using HeightfieldPtr = std::unique_ptr<rcHeightfield, RecastFree<rcHeightfield, rcFreeHeightField>>;
using CompactPtr = std::unique_ptr<rcCompactHeightfield, RecastFree<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContoursPtr = std::unique_ptr<rcContourSet, RecastFree<rcContourSet, rcFreeContourSet>>;
using PolyMeshPtr = std::unique_ptr<rcPolyMesh, RecastFree<rcPolyMesh, rcFreePolyMesh>>;
using DetailPtr = std::unique_ptr<rcPolyMeshDetail, RecastFree<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// These limits guard the divisions by cell size and cell height that follow, and keep the tile
// count and the voxel grid of one tile within reason.
bool sane(const NavSettings& s) {
    return s.agentRadius >= 0 && s.agentHeight > 0 && s.agentMaxClimb >= 0 && s.agentMaxSlope > 0 &&
           s.agentMaxSlope < 90 && s.cellSize > 0.01f && s.cellHeight > 0.01f && s.tileSize >= 16 &&
           s.tileSize <= 1024;
}

// Carries what is the same for all tiles: the settings converted to cells, and two scratch arrays
// reused from tile to tile. It refers to the geometry and settings without copying them, so both
// must outlive it.
struct TileBuilder {
    const NavGeometry& geometry;
    const NavSettings& settings;
    rcConfig base{};
    // False turns off Recast's own logging and timers.
    rcContext ctx{false};
    std::vector<int> tileTris;
    std::vector<unsigned char> areas;

    TileBuilder(const NavGeometry& g, const NavSettings& s) : geometry(g), settings(s) {
        base.cs = s.cellSize;
        base.ch = s.cellHeight;
        base.walkableSlopeAngle = s.agentMaxSlope;
        // Rounding goes to the cautious side: height and radius up, climb down. With cells 0.3
        // wide and 0.2 high, an agent 1.9 tall with radius 0.5 and climb 0.5 becomes 10 cells
        // high, 2 wide in radius and 2 of climb.
        base.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
        base.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
        base.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
        base.maxEdgeLen = static_cast<int>(s.edgeMaxLength / s.cellSize);
        base.maxSimplificationError = s.edgeMaxError;
        // The region settings are side lengths in cells, while Recast wants areas: a size of 8
        // becomes 64 cells.
        base.minRegionArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
        base.mergeRegionArea = static_cast<int>(s.regionMergeSize * s.regionMergeSize);
        base.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
        base.tileSize = s.tileSize;
        // Each tile is voxelised with a margin of its neighbours' ground, wide enough for the
        // radius erosion plus some spare cells, so that edges of adjoining tiles meet. Radius 2
        // gives a border of 5, and a tile of 64 cells becomes a grid of 74.
        base.borderSize = base.walkableRadius + 3;
        base.width = base.tileSize + base.borderSize * 2;
        base.height = base.width;
        base.detailSampleDist = s.detailSampleDistance < 0.9f ? 0 : s.cellSize * s.detailSampleDistance;
        base.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;
    }

    // The ground walled in by a tall box (a building) rasterises as floor with head room up to the
    // roof: an island no one can reach, yet agents placed near it snap onto it. Every span whose
    // floor lies inside a box, from just below its bottom to just below its top, is made
    // unwalkable; the top itself stays. Boxes without an upright axis are left alone: their top
    // is a slope.
    void dropSolidInsides(const rcConfig& cfg, rcCompactHeightfield& chf) {
        for (const NavSolidBox& b : geometry.solids()) {
            const Vec3 axes[3] = {b.rotation * Vec3(1, 0, 0), b.rotation * Vec3(0, 1, 0), b.rotation * Vec3(0, 0, 1)};
            // Finds which of the box's own axes is vertical, so a box lying on its side is handled
            // too. The threshold allows a tilt of about 2.5 degrees, and the sign doesn't matter
            // because the box is symmetric.
            int up = -1;
            for (int i = 0; i < 3; ++i)
                if (std::abs(axes[i].y) > 0.999f) up = i;
            if (up < 0) continue;
            const Vec3 a = axes[(up + 1) % 3] * b.halfExtents[(up + 1) % 3];
            const Vec3 c = axes[(up + 2) % 3] * b.halfExtents[(up + 2) % 3];
            const float top = b.center.y + b.halfExtents[up], bottom = b.center.y - b.halfExtents[up];
            // The range reaches below the bottom to catch the ground the box stands on, and stops
            // two cells short of the top to spare the roof. For a box from 0 to 3 with climb 0.4
            // and cell height 0.2 it runs from -0.6 to 2.6.
            const float hmin = bottom - settings.agentMaxClimb - cfg.ch;
            const float hmax = top - 2 * cfg.ch;
            if (hmax < hmin) continue;
            // The corners go around the footprint in order; a crossed order would not describe a
            // convex polygon.
            const Vec3 corners[4] = {b.center + a + c, b.center + a - c, b.center - a - c, b.center - a + c};
            float verts[12];
            for (int i = 0; i < 4; ++i) {
                verts[i * 3] = corners[i].x;
                verts[i * 3 + 1] = corners[i].y;
                verts[i * 3 + 2] = corners[i].z;
            }
            rcMarkConvexPolyArea(&ctx, verts, 4, hmin, hmax, RC_NULL_AREA, chf);
        }
    }

    // The Detour data of one tile, or null when nothing walkable falls in it.
    std::pair<unsigned char*, int> build(int tx, int ty, const float* worldMin, const float* worldMax, int& polys) {
        // Works on a copy, since the bounds differ per tile while the base is shared.
        rcConfig cfg = base;
        const float tileWorld = cfg.tileSize * cfg.cs;
        cfg.bmin[0] = worldMin[0] + tx * tileWorld;
        cfg.bmin[1] = worldMin[1];
        cfg.bmin[2] = worldMin[2] + ty * tileWorld;
        cfg.bmax[0] = cfg.bmin[0] + tileWorld;
        cfg.bmax[1] = worldMax[1];
        cfg.bmax[2] = cfg.bmin[2] + tileWorld;
        const float border = cfg.borderSize * cfg.cs;
        // Only x and z grow by the border. The grid's width and height already include it, so the
        // bounds and the cell count agree.
        cfg.bmin[0] -= border;
        cfg.bmin[2] -= border;
        cfg.bmax[0] += border;
        cfg.bmax[2] += border;

        // Only the triangles reaching into the tile (with its border).
        tileTris.clear();
        const auto& v = geometry.vertices();
        const auto& t = geometry.triangles();
        for (int i = 0; i < geometry.triangleCount(); ++i) {
            // Index 0 holds x and index 1 holds z. The test compares bounding rectangles, so a
            // triangle that only comes close may get through; rasterising clips it away.
            float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
            for (int k = 0; k < 3; ++k) {
                const float* p = &v[t[i * 3 + k] * 3];
                lo[0] = std::min(lo[0], p[0]);
                hi[0] = std::max(hi[0], p[0]);
                lo[1] = std::min(lo[1], p[2]);
                hi[1] = std::max(hi[1], p[2]);
            }
            if (hi[0] < cfg.bmin[0] || lo[0] > cfg.bmax[0] || hi[1] < cfg.bmin[2] || lo[1] > cfg.bmax[2]) continue;
            tileTris.insert(tileTris.end(), {t[i * 3], t[i * 3 + 1], t[i * 3 + 2]});
        }
        if (tileTris.empty()) return {nullptr, 0};
        const int ntris = static_cast<int>(tileTris.size() / 3);

        HeightfieldPtr solid(rcAllocHeightfield());
        if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
            return {nullptr, 0};
        // Marking only sets the triangles that are flat enough, so the rest must start at zero,
        // the unwalkable area. Steep triangles are still rasterised, and that is how walls block
        // the way.
        areas.assign(ntris, 0);
        rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, v.data(), geometry.vertexCount(), tileTris.data(), ntris,
                                areas.data());
        if (!rcRasterizeTriangles(&ctx, v.data(), geometry.vertexCount(), tileTris.data(), areas.data(), ntris, *solid,
                                  cfg.walkableClimb))
            return {nullptr, 0};
        // This filter makes low obstacles such as kerbs walkable again, so it must run before the
        // two that remove ledges and low ceilings, or it could undo their work.
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

        CompactPtr chf(rcAllocCompactHeightfield());
        if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
            return {nullptr, 0};
        solid.reset();
        if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return {nullptr, 0};
        // Comes after the erosion, so the blanked spans don't add a margin of their own, and
        // before the distance field and regions, which are built from the walkable spans left.
        dropSolidInsides(cfg, *chf);
        if (!rcBuildDistanceField(&ctx, *chf)) return {nullptr, 0};
        if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return {nullptr, 0};

        ContoursPtr cset(rcAllocContourSet());
        if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) return {nullptr, 0};
        if (cset->nconts == 0) return {nullptr, 0};
        PolyMeshPtr pmesh(rcAllocPolyMesh());
        if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return {nullptr, 0};
        DetailPtr dmesh(rcAllocPolyMeshDetail());
        if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
            return {nullptr, 0};
        if (pmesh->npolys == 0) return {nullptr, 0};
        // Recast stores vertex indices in 16 bits and reserves 0xffff for "none".
        if (pmesh->nverts >= 0xffff) {
            log::warn("navigation: a tile has too many vertices; raise the cell size or lower the tile size");
            return {nullptr, 0};
        }
        // Rasterising rounds span tops up, which leaves the surface one cell above the ground it
        // came from: lower the tile so agents stand on the ground, not 20 cm over it.
        pmesh->bmin[1] -= cfg.ch;
        pmesh->bmax[1] -= cfg.ch;
        // Detail vertices hold world heights and must be moved one by one. The polygon vertices
        // are cell counts from bmin, so lowering the bounds has already moved them.
        for (int i = 0; i < dmesh->nverts; ++i) dmesh->verts[i * 3 + 1] -= cfg.ch;
        for (int i = 0; i < pmesh->npolys; ++i) {
            // The flag must be read before the next line renumbers the area to 0; the other way
            // round no polygon would get it.
            pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
            if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->areas[i] = 0;
        }

        dtNavMeshCreateParams params{};
        params.verts = pmesh->verts;
        params.vertCount = pmesh->nverts;
        params.polys = pmesh->polys;
        params.polyAreas = pmesh->areas;
        params.polyFlags = pmesh->flags;
        params.polyCount = pmesh->npolys;
        params.nvp = pmesh->nvp;
        params.detailMeshes = dmesh->meshes;
        params.detailVerts = dmesh->verts;
        params.detailVertsCount = dmesh->nverts;
        params.detailTris = dmesh->tris;
        params.detailTriCount = dmesh->ntris;
        // Detour takes the agent's size in world units here, not in the cells used above.
        params.walkableHeight = settings.agentHeight;
        params.walkableRadius = settings.agentRadius;
        params.walkableClimb = settings.agentMaxClimb;
        params.tileX = tx;
        params.tileY = ty;
        params.tileLayer = 0;
        rcVcopy(params.bmin, pmesh->bmin);
        rcVcopy(params.bmax, pmesh->bmax);
        params.cs = cfg.cs;
        params.ch = cfg.ch;
        params.buildBvTree = true;
        unsigned char* data = nullptr;
        int size = 0;
        // On success the buffer comes from Detour's allocator and belongs to the caller, who must
        // hand it to a mesh or release it with dtFree.
        if (!dtCreateNavMeshData(&params, &data, &size)) return {nullptr, 0};
        polys = pmesh->npolys;
        return {data, size};
    }
};

// The smallest number of bits whose power of two reaches v: 1 gives 0, 5 gives 3 and 8 gives 3.
int log2Ceil(unsigned v) {
    int bits = 0;
    while ((1u << bits) < v) ++bits;
    return bits;
}

} // namespace

NavBakeResult NavMeshBaker::bake(const NavGeometry& geometry, const NavSettings& settings) {
    const auto started = std::chrono::steady_clock::now();
    NavBakeResult result;
    if (!sane(settings)) {
        log::error("navigation: the settings cannot build a mesh (sizes must be positive, slope below 90)");
        return result;
    }
    // Nothing to bake isn't an error: the result simply has no mesh and nothing is logged.
    if (geometry.empty()) return result;

    const Vec3 lo = geometry.min();
    const Vec3 hi = geometry.max();
    const float worldMin[3] = {lo.x, lo.y, lo.z};
    // The extra agent height leaves head room above the highest surface inside the voxel bounds.
    const float worldMax[3] = {hi.x, hi.y + settings.agentHeight, hi.z};
    const float tileWorld = settings.tileSize * settings.cellSize;
    // A part tile at the far edge counts as a whole one, and a level with no extent along an axis
    // still gets one. With 64 cells of 0.3 a tile is 19.2 wide, so 100 units need 6.
    const int tw = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / tileWorld)));
    const int th = std::max(1, static_cast<int>(std::ceil((hi.z - lo.z) / tileWorld)));
    // Polygon references are 32 bits: tile bits and polygon bits share 22 of them.
    const int tileBits = log2Ceil(static_cast<unsigned>(tw * th));
    if (tileBits > 14) {
        log::error("navigation: the level needs too many tiles (" + std::to_string(tw * th) + "); raise the tile size");
        return result;
    }
    // More tiles leave fewer polygons for each: 36 tiles take 6 bits and leave 16, or 65536
    // polygons, while the limit of 14 tile bits leaves 8, or 256.
    const int polyBits = std::min(22 - tileBits, 16);

    NavMeshPtr mesh(dtAllocNavMesh());
    dtNavMeshParams params{};
    // The same origin and tile width place the tiles in build(); if they differed, tiles would not
    // sit at their grid coordinates.
    rcVcopy(params.orig, worldMin);
    params.tileWidth = tileWorld;
    params.tileHeight = tileWorld;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << polyBits;
    if (!mesh || dtStatusFailed(mesh->init(&params))) {
        log::error("navigation: could not set up the mesh");
        return result;
    }

    TileBuilder builder(geometry, settings);
    for (int ty = 0; ty < th; ++ty)
        for (int tx = 0; tx < tw; ++tx) {
            int polys = 0;
            auto [data, size] = builder.build(tx, ty, worldMin, worldMax, polys);
            if (!data) continue;
            // With DT_TILE_FREE_DATA the mesh owns the buffer once the tile is added. When adding
            // fails it is still ours, hence the dtFree.
            if (dtStatusFailed(mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
                dtFree(data);
                continue;
            }
            ++result.tiles;
            result.polygons += polys;
        }
    result.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    // A mesh without tiles isn't handed out; it is freed on return and the result's mesh stays
    // null.
    if (result.tiles > 0) result.mesh = std::move(mesh);
    return result;
}

} // namespace sky
