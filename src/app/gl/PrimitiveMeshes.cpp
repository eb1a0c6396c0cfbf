/*
 * Builds the vertices and faces of the primitive shapes on the CPU. The round ones describe a
 * profile as rings of height, radius and normal, which lathe sweeps about the y axis; the cylinder
 * then closes its ends with cap. Corners are listed counter-clockwise as seen from the side the
 * normal points to. The helpers append to the mesh they are given, so one shape can be put
 * together from several calls.
 */
#include "app/gl/PrimitiveMeshes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sky::app::primitives {

namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// One face of the cube: `n` outward, texture u along `u` and v along `v` (as a viewer outside sees
// them upright, with v up or, on the top and bottom, along +z).
void cubeFace(MeshData& m, Vec3 n, Vec3 u, Vec3 v) {
    const Vec3 c = n * 0.5f;
    const uint32_t a = m.add({c - u * 0.5f - v * 0.5f, n, {0, 0}});
    const uint32_t b = m.add({c + u * 0.5f - v * 0.5f, n, {1, 0}});
    const uint32_t d = m.add({c + u * 0.5f + v * 0.5f, n, {1, 1}});
    const uint32_t e = m.add({c - u * 0.5f + v * 0.5f, n, {0, 1}});
    // The corners have to run counter-clockwise about n. For the +x face u is +z and v is +y, so
    // cross(u, v) is -x and the second order is taken, as it is for all six faces of box().
    if (glm::dot(glm::cross(u, v), n) > 0) m.quad(a, b, d, e);
    else m.quad(a, e, d, b);
}

// Rings of a surface of revolution about y: ring i at height heights[i] with radius radii[i].
void lathe(MeshData& m, const std::vector<float>& heights, const std::vector<float>& radii,
           const std::vector<Vec2>& normals2d, int slices) {
    const uint32_t base = static_cast<uint32_t>(m.vertices.size());
    const size_t rings = heights.size();
    for (size_t i = 0; i < rings; ++i) {
        // One step past the last slice: the seam is stored twice in the same place, with u = 0 and
        // u = 1, so that the texture does not run backwards across the last slice.
        for (int s = 0; s <= slices; ++s) {
            const float a = kTau * static_cast<float>(s) / static_cast<float>(slices);
            const float cs = std::cos(a), sn = std::sin(a);
            const Vec3 p{radii[i] * cs, heights[i], radii[i] * sn};
            const Vec3 n = math::normalized(Vec3{normals2d[i].x * cs, normals2d[i].y, normals2d[i].x * sn});
            m.add({p, n, {static_cast<float>(s) / static_cast<float>(slices), static_cast<float>(i) / static_cast<float>(rings - 1)}});
        }
    }
    const uint32_t row = static_cast<uint32_t>(slices + 1);
    for (uint32_t i = 0; i + 1 < rings; ++i)
        for (uint32_t s = 0; s < static_cast<uint32_t>(slices); ++s) {
            const uint32_t a = base + i * row + s, b = a + 1, c = a + row, d = c + 1;
            // Outward facing with y up and angles growing from +x toward +z.
            m.quad(a, c, d, b);
        }
}

void cap(MeshData& m, float y, float radius, bool up, int slices) {
    const Vec3 n{0, up ? 1.0f : -1.0f, 0};
    const uint32_t centre = m.add({{0, y, 0}, n, {0.5f, 0.5f}});
    const uint32_t first = static_cast<uint32_t>(m.vertices.size());
    for (int s = 0; s <= slices; ++s) {
        const float a = kTau * static_cast<float>(s) / static_cast<float>(slices);
        m.add({{radius * std::cos(a), y, radius * std::sin(a)}, n, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
    }
    for (uint32_t s = 0; s < static_cast<uint32_t>(slices); ++s) {
        // Angles grow from +x toward +z, which is clockwise seen from above, so the upward cap
        // takes its rim in reverse.
        if (up) m.triangle(centre, first + s + 1, first + s);
        else m.triangle(centre, first + s, first + s + 1);
    }
}

} // namespace

MeshData box() {
    MeshData m;
    cubeFace(m, {1, 0, 0}, {0, 0, 1}, {0, 1, 0});
    cubeFace(m, {-1, 0, 0}, {0, 0, -1}, {0, 1, 0});
    cubeFace(m, {0, 1, 0}, {1, 0, 0}, {0, 0, 1});
    cubeFace(m, {0, -1, 0}, {1, 0, 0}, {0, 0, -1});
    cubeFace(m, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0});
    cubeFace(m, {0, 0, -1}, {1, 0, 0}, {0, 1, 0});
    return m;
}

MeshData sphere(int slices, int stacks) {
    std::vector<float> h, r;
    std::vector<Vec2> n;
    for (int i = 0; i <= stacks; ++i) {
        // Latitude from pole to pole: 4 stacks put rings at -90, -45, 0, 45 and 90 degrees. They
        // must go upward, because lathe's faces point outward only for rising heights.
        const float phi = std::numbers::pi_v<float> * (-0.5f + static_cast<float>(i) / static_cast<float>(stacks));
        h.push_back(0.5f * std::sin(phi));
        r.push_back(0.5f * std::cos(phi));
        n.push_back({std::cos(phi), std::sin(phi)});
    }
    MeshData m;
    lathe(m, h, r, n, slices);
    return m;
}

MeshData capsule(float capHeight, int slices, int capStacks) {
    // The lower bound keeps sin(phi) / b finite. A capHeight of 0.2 puts the cap centres at -0.3
    // and 0.3; at 0.5 both fall on 0 and the shape is a sphere.
    const float b = std::clamp(capHeight, 0.01f, 0.5f);
    const float a = 0.5f;   // radius across
    const float half = 0.5f - b;   // cap centres at +-half
    std::vector<float> h, r;
    std::vector<Vec2> n;
    // The ends are half ellipsoids (a across, b tall); their normals are the ellipsoid's, which
    // scaling by the entity turns into those of round ends.
    auto ring = [&](float phi, float centre) {
        h.push_back(centre + b * std::sin(phi));
        r.push_back(a * std::cos(phi));
        n.push_back(glm::normalize(Vec2{std::cos(phi) / a, std::sin(phi) / b}));
    };
    for (int i = 0; i <= capStacks; ++i)
        ring(std::numbers::pi_v<float> * 0.5f * (-1.0f + static_cast<float>(i) / static_cast<float>(capStacks)), -half);
    // The equator is laid down twice, at -half and at half, and the band lathe puts between those
    // two rings is the straight wall.
    for (int i = 0; i <= capStacks; ++i)
        ring(std::numbers::pi_v<float> * 0.5f * static_cast<float>(i) / static_cast<float>(capStacks), half);
    MeshData m;
    lathe(m, h, r, n, slices);
    return m;
}

MeshData cylinder(int slices) {
    MeshData m;
    lathe(m, {-0.5f, 0.5f}, {0.5f, 0.5f}, {{1, 0}, {1, 0}}, slices);
    // The caps bring their own rim vertices: their normals point along y, the wall's point
    // outward, and shared ones would blur the edge's shading.
    cap(m, 0.5f, 0.5f, true, slices);
    cap(m, -0.5f, 0.5f, false, slices);
    return m;
}

MeshData plane(int cells) {
    MeshData m;
    // A row has one vertex more than it has cells: 10 cells make 11 x 11 = 121 vertices, one unit
    // apart.
    const uint32_t row = static_cast<uint32_t>(cells + 1);
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(cells);
            const float v = static_cast<float>(z) / static_cast<float>(cells);
            m.add({{(u - 0.5f) * 10.0f, 0, (v - 0.5f) * 10.0f}, {0, 1, 0}, {u, v}});
        }
    for (uint32_t z = 0; z < static_cast<uint32_t>(cells); ++z)
        for (uint32_t x = 0; x < static_cast<uint32_t>(cells); ++x) {
            const uint32_t a = z * row + x, b = a + 1, c = a + row, d = c + 1;
            m.quad(a, c, d, b);
        }
    return m;
}

MeshData quad() {
    MeshData m;
    const Vec3 n{0, 0, -1};
    const uint32_t a = m.add({{-0.5f, -0.5f, 0}, n, {0, 0}});
    const uint32_t b = m.add({{0.5f, -0.5f, 0}, n, {1, 0}});
    const uint32_t c = m.add({{0.5f, 0.5f, 0}, n, {1, 1}});
    const uint32_t d = m.add({{-0.5f, 0.5f, 0}, n, {0, 1}});
    // Up first and then across, which is counter-clockwise for a viewer on the -z side.
    m.quad(a, d, c, b);
    return m;
}

} // namespace sky::app::primitives
