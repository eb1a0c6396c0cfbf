/*
 * Derives a city's props from the level's boxes alone: roof edges and roof structures, pavements
 * and lamps, a port, and far blocks with land under them. It keeps no state between calls, and its
 * variety comes from hashes of positions, so equal input gives equal props. dressCity first
 * gathers the level's boxes as obstacles, then dresses building by building, and last handles what
 * needs a ground: the sea's edge, the port, the waterside and the backdrop. Props are checked
 * against the level's boxes, but not in general against each other; only lamps and far blocks look
 * at what has already been placed.
 */
#include "app/gl/CityDressing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace sky::app {

namespace {

// The cornice starts 0.25 below the roof line, so of its 0.7 height 0.45 stands above the roof.
constexpr float kCorniceHeight = 0.7f, kCorniceDepth = 0.35f, kCorniceOverhang = 0.12f;
constexpr float kSidewalk = 2.6f, kMinSidewalk = 0.8f;
constexpr float kLampSpacing = 12.0f, kLampHeight = 4.6f;
constexpr float kBackdropReach = 700.0f;

// A stable hash of a place, so the same layout always gets the same props.
uint32_t hashOf(const Vec3& p, uint32_t salt) {
    // Positions count in tenths: 4.98 and 5.04 both become 50. The signed step keeps negative
    // coordinates defined before they wrap to unsigned.
    auto q = [](float f) { return static_cast<uint32_t>(static_cast<int32_t>(std::lround(f * 10.0f))); };
    // The salt separates the uses of one place: roofs, cranes, containers and far blocks each pass
    // their own, so their choices do not follow each other.
    uint32_t h = q(p.x) * 73856093u ^ q(p.y) * 19349663u ^ q(p.z) * 83492791u ^ salt * 2654435761u;
    h = (h ^ (h >> 15)) * 2246822519u;
    return h ^ (h >> 13);
}
// Maps the low 16 bits to 0 to 1, both ends included. Callers shift the hash to draw further
// values from other bits.
float unit(uint32_t h) { return static_cast<float>(h & 0xFFFFu) / 65535.0f; }

// The corners must be ordered, min below max on each axis, or the size turns negative. Owner,
// shape, tiles and glow keep their defaults until the caller sets them.
Prop box(PropKind kind, const Vec3& min, const Vec3& max, PropSurface surface, Color color) {
    Prop p;
    p.kind = kind;
    p.surface = surface;
    p.centre = (min + max) * 0.5f;
    p.size = max - min;
    p.color = color;
    return p;
}

// The pieces every prop must keep clear of: buildings and other solids.
class Obstacles {
public:
    // Buildings must go in first: a building's index in the input is then also its index in this
    // list, and the owner test in free compares the two.
    explicit Obstacles(const DressingInput& in) {
        for (const DressBox& b : in.buildings) boxes_.push_back(b);
        for (const DressBox& b : in.solids) boxes_.push_back(b);
        for (const DressBox& b : in.waters) boxes_.push_back(b);
        buildings_ = static_cast<int>(in.buildings.size());
    }
    // Free of every box but `owner` (a building index), with `margin` to spare.
    bool free(const Vec3& min, const Vec3& max, int owner = -1, float margin = 0.0f) const {
        for (size_t i = 0; i < boxes_.size(); ++i) {
            if (static_cast<int>(i) == owner) continue;
            // The margin widens the box sideways only, so a prop may still rest directly on
            // something or pass close beneath it.
            const Vec3 m(margin, 0, margin);
            // The small tolerance lets boxes touch: a pavement that ends exactly at a wall still
            // counts as free.
            if (overlaps(min - m, max + m, boxes_[i].min(), boxes_[i].max(), 1e-3f)) return false;
        }
        return true;
    }
    bool free(const Prop& p, float margin = 0.0f) const { return free(p.min(), p.max(), p.owner, margin); }
    // Distance from a building's face (axis 0 x, 2 z; sign the side) to the nearest box facing it.
    float gap(const DressBox& from, int axis, float sign) const {
        // Swaps the two horizontal axes, 0 to 2 and 2 to 0; an axis of 1 would map to itself and
        // is not supported.
        const int across = 2 - axis;
        float best = std::numeric_limits<float>::max();
        const float face = from.centre[axis] + sign * from.half[axis];
        for (const DressBox& b : boxes_) {
            // Boxes up to 3 to the side of the building still count as facing it, so a pavement
            // also narrows for a neighbour just past the corner. Height is not compared.
            if (b.min()[across] > from.max()[across] + 3 || b.max()[across] < from.min()[across] - 3) continue;
            // Negative for whatever lies behind the face. That also skips the building itself,
            // whose far side is a full width behind.
            const float near = sign > 0 ? b.min()[axis] - face : face - b.max()[axis];
            if (near >= -1e-3f) best = std::min(best, std::max(near, 0.0f));
        }
        // With nothing in front this is the largest float, so callers have to cap it, as streets
        // does with the pavement width.
        return best;
    }
    int buildings() const { return buildings_; }

private:
    std::vector<DressBox> boxes_;
    int buildings_ = 0;
};

// Returns the first ground in list order that lies under the point, not the highest, and null when
// there is none. A ground whose top is up to 0.6 above the point still counts. The pointer leads
// into the input and lives only as long as it does.
const DressBox* groundUnder(const DressingInput& in, const Vec3& at) {
    for (const DressBox& g : in.grounds)
        if (at.x >= g.min().x && at.x <= g.max().x && at.z >= g.min().z && at.z <= g.max().z && g.max().y <= at.y + 0.6f) return &g;
    return nullptr;
}

void cornice(const DressBox& b, int index, const Obstacles& obstacles, std::vector<Prop>& out) {
    const Vec3 lo = b.min(), hi = b.max();
    const float y0 = hi.y - 0.25f, y1 = hi.y + kCorniceHeight - 0.25f, o = kCorniceOverhang, t = kCorniceDepth;
    const Color stone{0.78f, 0.76f, 0.72f, 1};
    // The two pieces along x run the full length with the corners, and the two along z fit between
    // them, so no two pieces overlap.
    const std::array<std::pair<Vec3, Vec3>, 4> pieces{{
        {{lo.x - o, y0, hi.z - t}, {hi.x + o, y1, hi.z + o}},
        {{lo.x - o, y0, lo.z - o}, {hi.x + o, y1, lo.z + t}},
        {{hi.x - t, y0, lo.z + t}, {hi.x + o, y1, hi.z - t}},
        {{lo.x - o, y0, lo.z + t}, {lo.x + t, y1, hi.z - t}},
    }};
    for (const auto& [mn, mx] : pieces) {
        Prop p = box(PropKind::Cornice, mn, mx, PropSurface::Concrete, stone);
        // The pieces reach into their own building, so the owner must be set before the test or
        // none would be free.
        p.owner = index;
        p.tiles = {std::max(1.0f, p.size.x / 3), 1};
        // Each piece is tested alone: a taller neighbour against one wall removes that side and
        // leaves the other three.
        if (obstacles.free(p)) out.push_back(p);
    }
    // Fills the roof inside the rim, which needs a building wider than twice the cornice depth,
    // 0.7. dressCity asks for at least 2, leaving a cap 1.3 wide.
    Prop cap = box(PropKind::RoofCap, {lo.x + t, hi.y, lo.z + t}, {hi.x - t, hi.y + 0.06f, hi.z - t}, PropSurface::Roof,
                   Color{0.42f, 0.41f, 0.4f, 1});
    cap.owner = index;
    cap.tiles = {std::max(1.0f, cap.size.x / 4), std::max(1.0f, cap.size.z / 4)};
    if (obstacles.free(cap)) out.push_back(cap);
}

// A corner of the roof, inset by `inset`, chosen by `h`.
Vec3 roofCorner(const DressBox& b, uint32_t h, float inset) {
    // The two lowest bits pick the side on x and on z, so flipping both gives the opposite corner.
    const float sx = (h & 1) ? 1.0f : -1.0f, sz = (h & 2) ? 1.0f : -1.0f;
    return {b.centre.x + sx * (b.half.x - inset), b.max().y, b.centre.z + sz * (b.half.z - inset)};
}

void roofTop(const DressBox& b, int index, const Obstacles& obstacles, std::vector<Prop>& out) {
    const uint32_t h = hashOf(b.centre, 1);
    const float small = std::min(b.half.x, b.half.z) * 2;
    const size_t first = out.size();
    // A third of the hash values ask for a tower, a third for a hut, and the rest leave the roof
    // bare. A roof too small for its own choice stays bare as well; it does not fall back to the
    // other.
    if (h % 3 == 0 && small >= 6 && b.half.y * 2 >= 8) {
        // A water tower on four legs in a corner, its tank of wooden staves with a flat hat.
        const Vec3 c = roofCorner(b, h >> 4, 2.2f);
        const Color wood{0.45f, 0.3f, 0.2f, 1}, iron{0.2f, 0.2f, 0.22f, 1};
        for (float dx : {-0.9f, 0.9f})
            for (float dz : {-0.9f, 0.9f})
                out.push_back(box(PropKind::WaterTower, c + Vec3(dx - 0.1f, 0, dz - 0.1f), c + Vec3(dx + 0.1f, 1.9f, dz + 0.1f),
                                  PropSurface::Metal, iron));
        Prop tank = box(PropKind::WaterTower, c + Vec3(-1.3f, 1.8f, -1.3f), c + Vec3(1.3f, 4.8f, 1.3f), PropSurface::Plain, wood);
        tank.shape = PropShape::Cylinder;
        out.push_back(tank);
        Prop hat = box(PropKind::WaterTower, c + Vec3(-1.45f, 4.8f, -1.45f), c + Vec3(1.45f, 5.1f, 1.45f), PropSurface::Metal, iron);
        hat.shape = PropShape::Cylinder;
        out.push_back(hat);
        Prop top = box(PropKind::WaterTower, c + Vec3(-0.8f, 5.1f, -0.8f), c + Vec3(0.8f, 5.5f, 0.8f), PropSurface::Metal, iron);
        top.shape = PropShape::Cylinder;
        out.push_back(top);
    } else if (h % 3 == 1 && small >= 5) {
        // The stair hut and an air-conditioning unit.
        const Vec3 c = roofCorner(b, h >> 4, 1.6f);
        out.push_back(box(PropKind::RoofHut, c + Vec3(-1.1f, 0, -1.1f), c + Vec3(1.1f, 2.4f, 1.1f), PropSurface::Concrete,
                          Color{0.62f, 0.6f, 0.57f, 1}));
        // Flipping both bits puts the unit diagonally across from the hut. On the smallest roof
        // allowed, 5 wide, the hut starts 0.2 past the centre and the unit ends 0.5 from it, which
        // leaves 0.3 between them.
        const Vec3 a = roofCorner(b, (h >> 4) ^ 3u, 1.4f);
        out.push_back(box(PropKind::RoofHut, a + Vec3(-0.6f, 0, -0.8f), a + Vec3(0.6f, 0.9f, 0.8f), PropSurface::Metal,
                          Color{0.7f, 0.72f, 0.74f, 1}));
    }
    // Owners come before the test below, as the parts stand on the roof of their own building.
    for (size_t i = first; i < out.size(); ++i) out[i].owner = index;
    // A roof too crowded by a taller neighbour keeps a bare roof.
    bool clear = true;
    for (size_t i = first; i < out.size(); ++i) clear = clear && obstacles.free(out[i]);
    // All or nothing: cutting back to the old length removes just this building's parts, so no
    // tower is left without a leg.
    if (!clear) out.resize(first);
}

void lamp(const Vec3& foot, const Vec3& toStreet, const Obstacles& obstacles, std::vector<Prop>& out) {
    const Vec3 armEnd = foot + toStreet * 1.1f;
    // One box round pole and arm together is tested, with min and max taken per axis because the
    // arm may point in a negative direction.
    const Vec3 lo = glm::min(foot, armEnd) - Vec3(0.15f, 0, 0.15f), hi = glm::max(foot, armEnd) + Vec3(0.15f, kLampHeight + 0.2f, 0.15f);
    if (!obstacles.free(lo, hi, -1, 0.2f)) return;
    // Pavements of two sides or two buildings meet at corners, so a lamp within 4 of a part of an
    // earlier one is dropped. This has to run before the new parts are added, or the lamp would
    // find itself.
    for (const Prop& p : out)
        if (p.kind == PropKind::Lamp && glm::length(Vec2(p.centre.x - foot.x, p.centre.z - foot.z)) < 4.0f) return;
    const Color iron{0.16f, 0.17f, 0.19f, 1};
    Prop pole = box(PropKind::Lamp, foot - Vec3(0.08f, 0, 0.08f), foot + Vec3(0.08f, kLampHeight, 0.08f), PropSurface::Metal, iron);
    pole.shape = PropShape::Cylinder;
    out.push_back(pole);
    const Vec3 top = foot + Vec3(0, kLampHeight, 0);
    out.push_back(box(PropKind::Lamp, glm::min(top, top + toStreet * 1.1f) - Vec3(0.05f, 0.05f, 0.05f),
                      glm::max(top, top + toStreet * 1.1f) + Vec3(0.05f, 0.05f, 0.05f), PropSurface::Metal, iron));
    const Vec3 head = top + toStreet * 1.0f - Vec3(0, 0.12f, 0);
    Prop light = box(PropKind::Lamp, head - Vec3(0.25f, 0.09f, 0.25f), head + Vec3(0.25f, 0.09f, 0.25f), PropSurface::Lamp,
                     Color{1.0f, 0.86f, 0.55f, 1});
    // drawOf passes the glow on in the instance's third parameter.
    light.glow = 0.5f;
    out.push_back(light);
}

// Pavements with a kerb round a building standing on a ground, and lamps along their outer edge.
void streets(const DressingInput& in, const DressBox& b, int index, const Obstacles& obstacles, std::vector<Prop>& out) {
    const DressBox* g = groundUnder(in, {b.centre.x, b.min().y, b.centre.z});
    // A building whose base hangs more than 0.5 above the ground gets no pavement.
    if (!g || b.min().y > g->max().y + 0.5f) return;
    // Low enough that feet on the ground beside it hardly sink into it (the game walks on the
    // ground's own height); high enough for its side to read as a kerb.
    const float y0 = g->max().y, y1 = y0 + 0.1f + 0.012f * static_cast<float>(index % 3);
    auto width = [&](int axis, float sign) {
        // Each building takes at most half the gap, so two that face each other can both have a
        // pavement. A gap of 4 gives 1.95 each with 0.1 between; a gap of 1.6 gives 0.75, below
        // the minimum, so none.
        const float w = std::min(kSidewalk, obstacles.gap(b, axis, sign) * 0.5f - 0.05f);
        return w >= kMinSidewalk ? w : 0.0f;
    };
    const float wx = width(0, 1), wnx = width(0, -1), wz = width(2, 1), wnz = width(2, -1);
    const Vec3 lo = b.min(), hi = b.max();
    const Color paving{0.6f, 0.59f, 0.57f, 1};
    struct Side {
        Vec3 min, max, out;
    };
    // The sides facing z run on through the corners, while those facing x span only the building's
    // depth, so the four do not overlap.
    const Side sides[4] = {
        {{lo.x - wnx, y0, hi.z}, {hi.x + wx, y1, hi.z + wz}, {0, 0, 1}},
        {{lo.x - wnx, y0, lo.z - wnz}, {hi.x + wx, y1, lo.z}, {0, 0, -1}},
        {{hi.x, y0, lo.z}, {hi.x + wx, y1, hi.z}, {1, 0, 0}},
        {{lo.x - wnx, y0, lo.z}, {lo.x, y1, hi.z}, {-1, 0, 0}},
    };
    for (const Side& s : sides) {
        // A side whose width came out as 0 has no thickness and drops out here.
        if (s.max.x - s.min.x < 0.5f || s.max.z - s.min.z < 0.5f) continue;
        if ((std::abs(s.out.x) > 0 ? s.max.x - s.min.x : s.max.z - s.min.z) < kMinSidewalk) continue;
        Prop p = box(PropKind::Sidewalk, s.min, s.max, PropSurface::Pavement, paving);
        p.tiles = {std::max(1.0f, p.size.x / 2), std::max(1.0f, p.size.z / 2)};
        // A blocked pavement takes its lamps with it.
        if (!obstacles.free(p)) continue;
        out.push_back(p);
        // Lamps stand just inside the kerb, their arms over the street.
        const bool alongX = std::abs(s.out.z) > 0;
        const float from = alongX ? s.min.x : s.min.z, to = alongX ? s.max.x : s.max.z;
        // The kerb is the edge away from the building, the larger or smaller coordinate depending
        // on which way the side faces.
        const float kerb = alongX ? (s.out.z > 0 ? s.max.z : s.min.z) : (s.out.x > 0 ? s.max.x : s.min.x);
        const float inset = kerb - (alongX ? s.out.z : s.out.x) * 0.45f;
        // A side 20 long gets lamps at 3 and 15 from its start; one shorter than 5 gets none.
        for (float t = from + 3.0f; t <= to - 2.0f; t += kLampSpacing) {
            const Vec3 foot = alongX ? Vec3(t, y1, inset) : Vec3(inset, y1, t);
            lamp(foot, s.out, obstacles, out);
        }
    }
}

// The box round all grounds together. It needs at least one ground: with none, the starting
// extremes would remain and the result would be meaningless.
DressBox groundBounds(const DressingInput& in) {
    Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const DressBox& g : in.grounds) {
        lo = glm::min(lo, g.min());
        hi = glm::max(hi, g.max());
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

// The frame of a ground edge: `out` points to the sea, `along` runs the edge.
struct Edge {
    // Both are unit vectors along a world axis; only the outward one can be negative.
    Vec3 out, along;
    float at;        // the edge's coordinate on its axis
    float from, to;  // the edge's extent along `along`
    // A negative `inward` goes out over the sea. With the edge at x = 50 facing +x, point(10, 2,
    // 0) gives (48, 0, 10); at x = -50 facing -x it gives (-48, 0, 10). The absolute value is
    // needed because `at` already carries its sign.
    Vec3 point(float alongT, float inward, float y) const {
        const Vec3 base = glm::abs(out) * at + along * alongT;
        return Vec3(base.x, y, base.z) - out * inward;
    }
};

// Edges are numbered 0 for +x, 1 for -x, 2 for +z and 3 for -z. The land slabs in backdrop are
// listed in the same order, so both must change together.
Edge edgeOf(const DressBox& g, int edge) {
    const bool x = edge < 2;
    const float sign = (edge % 2 == 0) ? 1.0f : -1.0f;
    Edge e;
    e.out = x ? Vec3(sign, 0, 0) : Vec3(0, 0, sign);
    e.along = x ? Vec3(0, 0, 1) : Vec3(1, 0, 0);
    e.at = x ? g.centre.x + sign * g.half.x : g.centre.z + sign * g.half.z;
    e.from = x ? g.min().z : g.min().x;
    e.to = x ? g.max().z : g.max().x;
    return e;
}

// Footprint of a box given in edge coordinates (along, inward from the edge), as world min/max.
std::pair<Vec3, Vec3> edgeBox(const Edge& e, float a0, float a1, float in0, float in1, float y0, float y1) {
    // Going inward lowers the world coordinate on some edges and raises it on others, so the
    // corners are sorted here.
    const Vec3 p = e.point(a0, in0, y0), q = e.point(a1, in1, y1);
    return {glm::min(p, q), glm::max(p, q)};
}

void crane(const Edge& e, float a, float y0, uint32_t h, const Obstacles& obstacles, std::vector<Prop>& out) {
    const float height = 16.0f + unit(h) * 6.0f;
    const Color paint = (h & 4) ? Color{0.85f, 0.45f, 0.12f, 1} : Color{0.78f, 0.16f, 0.12f, 1};
    // The parts are collected aside and added only when every one is free, so a blocked crane
    // leaves nothing behind.
    std::vector<Prop> parts;
    for (float da : {-4.0f, 4.0f})
        for (float in : {2.0f, 12.0f}) {
            const auto [mn, mx] = edgeBox(e, a + da - 0.35f, a + da + 0.35f, in - 0.35f, in + 0.35f, y0, y0 + height);
            parts.push_back(box(PropKind::Crane, mn, mx, PropSurface::Metal, paint));
        }
    // The girders over the legs, the boom reaching out over the water and the operator's cabin.
    for (float da : {-4.0f, 4.0f}) {
        // Runs from 12.5 inland to 16 out over the water, just past the inner legs at 12, so the
        // crane stays short of the container rows that begin at 18.
        const auto [mn, mx] = edgeBox(e, a + da - 0.45f, a + da + 0.45f, 12.5f, -16.0f, y0 + height, y0 + height + 0.9f);
        parts.push_back(box(PropKind::Crane, mn, mx, PropSurface::Metal, paint));
    }
    const auto [bn, bx] = edgeBox(e, a - 4.45f, a + 4.45f, 6.5f, 7.5f, y0 + height, y0 + height + 0.9f);
    parts.push_back(box(PropKind::Crane, bn, bx, PropSurface::Metal, paint));
    const auto [cn, cx] = edgeBox(e, a - 1.2f, a + 1.2f, -2.0f, 0.5f, y0 + height - 2.2f, y0 + height);
    parts.push_back(box(PropKind::Crane, cn, cx, PropSurface::Plain, Color{0.85f, 0.85f, 0.8f, 1}));
    const auto [rn, rx] = edgeBox(e, a - 0.05f, a + 0.05f, -8.05f, -7.95f, y0 + height - 9.0f, y0 + height);
    parts.push_back(box(PropKind::Crane, rn, rx, PropSurface::Metal, Color{0.1f, 0.1f, 0.1f, 1}));
    for (const Prop& p : parts)
        if (!obstacles.free(p, 1.0f)) return;
    out.insert(out.end(), parts.begin(), parts.end());
}

void containers(const Edge& e, float a, float y0, const Obstacles& obstacles, std::vector<Prop>& out) {
    static constexpr Color kPaints[] = {{0.72f, 0.18f, 0.14f, 1}, {0.14f, 0.34f, 0.62f, 1}, {0.2f, 0.5f, 0.3f, 1},
                                        {0.88f, 0.56f, 0.14f, 1}, {0.85f, 0.85f, 0.82f, 1}, {0.45f, 0.25f, 0.45f, 1}};
    for (int row = 0; row < 2; ++row) {
        // Rows start at 18 and 20.8 inland; with containers 2.44 deep this leaves 0.36 between
        // them.
        const float in = 18.0f + static_cast<float>(row) * 2.8f;
        const uint32_t hr = hashOf(e.point(a, in, y0), 7);
        const int levels = 1 + static_cast<int>(hr % 3);
        for (int level = 0; level < levels; ++level) {
            // The step is slightly more than a container's height of 2.6, so stacked faces do not
            // share a plane.
            const float b = y0 + static_cast<float>(level) * 2.62f;
            const auto [mn, mx] = edgeBox(e, a - 3.05f, a + 3.05f, in, in + 2.44f, b, b + 2.6f);
            Prop c = box(PropKind::Container, mn, mx, PropSurface::Metal, kPaints[(hr >> (4 + level * 3)) % 6]);
            c.tiles = {2, 1};
            // Stops the whole stack, not just this level, since anything higher would hang in the
            // air.
            if (!obstacles.free(c, 0.6f)) break;
            out.push_back(c);
        }
    }
}

void port(const DressingInput& in, const Obstacles& obstacles, std::vector<Prop>& out) {
    const int edgeIndex = seaEdge(in);
    if (edgeIndex < 0) return;
    const DressBox g = groundBounds(in);
    const Edge e = edgeOf(g, edgeIndex);
    const float y0 = g.max().y;
    // The sea, below the quay's edge, out to the horizon.
    const auto [sn, sx] = edgeBox(e, e.from - kBackdropReach, e.to + kBackdropReach, 0.0f, -kBackdropReach, y0 - 1.4f, y0 - 1.2f);
    Prop sea = box(PropKind::Sea, sn, sx, PropSurface::Water, Color{0.16f, 0.34f, 0.42f, 1});
    sea.tiles = {sea.size.x / 6, sea.size.z / 6};
    out.push_back(sea);
    // The quay wall down to the water, and a kerb along its edge.
    const auto [qn, qx] = edgeBox(e, e.from, e.to, 0.0f, -0.4f, y0 - 1.6f, y0 + 0.3f);
    // The wall reaches 0.4 below the sea's top, so no gap shows at the waterline, and it rises 0.3
    // above the ground as the kerb.
    out.push_back(box(PropKind::Quay, qn, qx, PropSurface::Concrete, Color{0.55f, 0.54f, 0.5f, 1}));
    for (float a = e.from + 3; a < e.to - 2; a += 6) {
        const auto [mn, mx] = edgeBox(e, a - 0.2f, a + 0.2f, 0.6f, 1.0f, y0, y0 + 0.6f);
        Prop bollard = box(PropKind::Bollard, mn, mx, PropSurface::Metal, Color{0.12f, 0.12f, 0.13f, 1});
        bollard.shape = PropShape::Cylinder;
        if (obstacles.free(bollard)) out.push_back(bollard);
    }
    for (float a = e.from + 12; a < e.to - 10; a += 28) crane(e, a, y0, hashOf(e.point(a, 0, y0), 5), obstacles, out);
    // Stacks are 6.1 long and stand 7 apart, which leaves 0.9 between neighbours.
    for (float a = e.from + 6; a < e.to - 5; a += 7) containers(e, a, y0, obstacles, out);
}

// Bollards along the level's own water, on the land beside its long sides.
void waterside(const DressingInput& in, const Obstacles& obstacles, std::vector<Prop>& out) {
    for (const DressBox& w : in.waters) {
        const bool alongX = w.half.x >= w.half.z;
        for (float sign : {-1.0f, 1.0f}) {
            const float from = alongX ? w.min().x : w.min().z, to = alongX ? w.max().x : w.max().z;
            for (float t = from + 2; t < to - 1; t += 6) {
                const float side = (alongX ? w.centre.z + sign * w.half.z : w.centre.x + sign * w.half.x) + sign * 0.7f;
                const Vec3 c = alongX ? Vec3(t, 0, side) : Vec3(side, 0, t);
                // The point is at height 0, so only grounds with a top at 0.6 or lower are found;
                // where there is none, no bollard is placed.
                const DressBox* g = groundUnder(in, c);
                if (!g) continue;
                const float y = std::max(g->max().y, w.max().y);
                // The offsets take c.y off again, so the bollard stands exactly on the higher of
                // the ground's and the water's top.
                Prop bollard = box(PropKind::Bollard, c + Vec3(-0.2f, y - c.y, -0.2f), c + Vec3(0.2f, y + 0.6f - c.y, 0.2f),
                                   PropSurface::Metal, Color{0.12f, 0.12f, 0.13f, 1});
                bollard.shape = PropShape::Cylinder;
                if (obstacles.free(bollard, 0.2f)) out.push_back(bollard);
            }
        }
    }
}

// Compares with props of one kind only, so far blocks avoid each other but may stand on the land
// slabs.
bool clearOf(const std::vector<Prop>& placed, const Prop& p, PropKind kind) {
    for (const Prop& q : placed)
        if (q.kind == kind && overlaps(p.min(), p.max(), q.min(), q.max(), 1e-3f)) return false;
    return true;
}

// Blocks of far buildings beyond the ground on every side but the sea's, and the land under them.
void backdrop(const DressingInput& in, int sea, const Obstacles& obstacles, std::vector<Prop>& out) {
    const DressBox g = groundBounds(in);
    const float y0 = g.max().y;
    // The land round the ground out to the horizon, in four slabs that leave the ground (and the
    // sea's side) uncovered.
    const Vec3 lo = g.min(), hi = g.max();
    const float r = kBackdropReach;
    // The slabs along x also cover the corners, so their ends stop at the ground's edge on the
    // side where the sea lies.
    const float zlo = sea == 3 ? lo.z : lo.z - r, zhi = sea == 2 ? hi.z : hi.z + r;
    const std::array<std::pair<Vec3, Vec3>, 4> slabs{{
        {{hi.x, 0, zlo}, {hi.x + r, 0, zhi}},
        {{lo.x - r, 0, zlo}, {lo.x, 0, zhi}},
        {{lo.x, 0, hi.z}, {hi.x, 0, hi.z + r}},
        {{lo.x, 0, lo.z - r}, {hi.x, 0, lo.z}},
    }};
    for (int i = 0; i < 4; ++i) {
        if (i == sea) continue;
        const auto& [mn, mx] = slabs[static_cast<size_t>(i)];
        // The land's top lies 0.08 below the ground's, so the two never fight for the same plane
        // where they meet.
        Prop land = box(PropKind::FarGround, {mn.x, y0 - 0.3f, mn.z}, {mx.x, y0 - 0.08f, mx.z}, PropSurface::Road, Color{0.34f, 0.34f, 0.36f, 1});
        land.tiles = {land.size.x / 8, land.size.z / 8};
        out.push_back(land);
    }
    for (int edge = 0; edge < 4; ++edge) {
        if (edge == sea) continue;
        const Edge e = edgeOf(g, edge);
        for (float depth : {18.0f, 42.0f, 75.0f}) {
            // Rows run 60 past both ends to close the corners. Blocks are 9 to 13 wide at steps of
            // 15, which leaves 2 to 6 between them.
            for (float a = e.from - 60.0f; a < e.to + 60.0f; a += 15.0f) {
                const uint32_t h = hashOf(e.point(a, -depth, 0), 11);
                if (h % 7 == 0) continue;   // a gap: a street running off
                const float w = 9.0f + unit(h) * 4.0f, d = 9.0f + unit(h >> 8) * 6.0f;
                // Taller the farther: the near row leaves the sky open over the street.
                const float height = (8.0f + unit(h >> 16) * unit(h >> 16) * 34.0f) * (0.6f + depth / 70.0f);
                // Squaring the random part makes low blocks more common. The near row comes out
                // about 7 to 36 high, the farthest about 13 to 70.
                const auto [mn, mx] = edgeBox(e, a - w * 0.5f, a + w * 0.5f, -depth, -depth - d, y0, y0 + height);
                static constexpr Color kTints[] = {{0.5f, 0.55f, 0.64f, 1}, {0.62f, 0.56f, 0.48f, 1}, {0.44f, 0.47f, 0.5f, 1},
                                                   {0.6f, 0.44f, 0.36f, 1}, {0.38f, 0.46f, 0.56f, 1}};
                Prop b = box(PropKind::Backdrop, mn, mx, PropSurface::Facade, kTints[(h >> 5) % 5]);
                b.tiles = {std::max(1.0f, std::round(w / 10)), std::max(1.0f, std::round(height / 13))};
                // Rows of two neighbouring edges cross at the corners; the block placed first
                // stays and the later one is dropped.
                if (obstacles.free(b) && clearOf(out, b, PropKind::Backdrop)) out.push_back(b);
            }
        }
    }
}

} // namespace

// Finds the highest pavement under the point that is no more than 0.5 above it. Without one it
// returns the lowest float, so taking the maximum with a ground height works directly.
float surfaceUnder(const std::vector<Prop>& props, const Vec3& at) {
    float top = -std::numeric_limits<float>::max();
    for (const Prop& p : props)
        if (p.kind == PropKind::Sidewalk && at.x >= p.min().x && at.x <= p.max().x && at.z >= p.min().z && at.z <= p.max().z &&
            p.max().y <= at.y + 0.5f)
            top = std::max(top, p.max().y);
    return top;
}

// Boxes overlap only if they share more than the margin on all three axes, so one separated axis
// is enough to say no.
bool overlaps(const Vec3& minA, const Vec3& maxA, const Vec3& minB, const Vec3& maxB, float margin) {
    for (int i = 0; i < 3; ++i)
        if (maxA[i] <= minB[i] + margin || maxB[i] <= minA[i] + margin) return false;
    return true;
}

int seaEdge(const DressingInput& in) {
    if (in.grounds.empty()) return -1;
    const DressBox g = groundBounds(in);
    int best = -1;
    // Below any possible sum, so a ground with no free space at all still gets an edge.
    float bestFree = -1;
    for (int edge = 0; edge < 4; ++edge) {
        // How far inland from this edge nothing stands, summed over samples along it.
        const Edge e = edgeOf(g, edge);
        float free = 0;
        for (float a = e.from + 2; a < e.to - 2; a += 4) {
            float reach = 0;
            for (const DressBox& b : in.buildings) {
                const Vec3 p = e.point(a, 0, 0);
                const bool across = std::abs(e.along.x) > 0 ? (p.x >= b.min().x && p.x <= b.max().x) : (p.z >= b.min().z && p.z <= b.max().z);
                if (!across) continue;
                // The distance from the edge to the building's face nearest to it: the box's max
                // for edges facing a positive axis, its min for the others.
                const float inland = std::abs(e.at - (e.out.x + e.out.z > 0 ? glm::dot(b.max(), glm::abs(e.out)) : glm::dot(b.min(), glm::abs(e.out))));
                reach = reach == 0 ? inland : std::min(reach, inland);
            }
            // Each sample counts for at most 40: a building 12 inland gives 12, an open stretch
            // gives 40. The values are summed, not averaged, so a longer edge has the advantage.
            free += std::min(reach == 0 ? 40.0f : reach, 40.0f);
        }
        // Ties keep the lower edge number: an empty square ground puts the sea at +x.
        if (free > bestFree + 1e-3f) {
            bestFree = free;
            best = edge;
        }
    }
    return best;
}

std::vector<Prop> dressCity(const DressingInput& in) {
    std::vector<Prop> out;
    const Obstacles obstacles(in);
    for (size_t i = 0; i < in.buildings.size(); ++i) {
        const DressBox& b = in.buildings[i];
        const int index = static_cast<int>(i);
        // Low walls and thin slabs get no rim; roofTop and streets apply limits of their own.
        if (b.half.y * 2 >= 2.5f && std::min(b.half.x, b.half.z) * 2 >= 2.0f) cornice(b, index, obstacles, out);
        roofTop(b, index, obstacles, out);
        streets(in, b, index, obstacles, out);
    }
    // Everything after this measures from the grounds' common bounds, which do not exist without a
    // ground.
    if (in.grounds.empty()) return out;
    // With -1 no edge matches in backdrop, so land and far blocks close all four sides.
    const int sea = in.harbour ? seaEdge(in) : -1;
    if (sea >= 0) port(in, obstacles, out);
    waterside(in, obstacles, out);
    backdrop(in, sea, obstacles, out);
    return out;
}

} // namespace sky::app
