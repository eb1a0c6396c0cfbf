#include "platform/physics/ShapeSweep.h"

#include <bit>
#include <limits>
#include <utility>

// Everything below works in the box's frame: the box is centred at the origin and axis aligned, the
// swept shape's core segment is c ± a, its radius r, its motion m. The shape touches the box when
// its centre lies in C = K ⊕ ball(r), where K = box ⊕ [-a, a] (the box swept along the segment);
// C is convex, so a straight motion meets it in one interval and the answer is where it enters.

namespace sky::detail {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
// Below this squared half axis (a micrometre) the capsule is a sphere.
constexpr float kMinAxisSq = 1e-12f;
// A box axis this close to the segment's (sine squared) makes no facet or edge piece of its own:
// the end spheres and vertex cylinders cover it, to a tenth of a millimetre per metre of the
// shorter of the two (and exactly when they are parallel).
constexpr float kParallelSq = 1e-8f;
// Parameter ranges are widened this much so the pieces leave no crack between them.
constexpr float kRangeTol = 1e-5f;

struct Problem {
    Vec3 c, a, m, h;
    float r = 0;
    float tol = 0;   // length tolerance for on-the-boundary tests, from the problem's scale
};

// The first touch found so far: time, unit normal (box toward shape), point on the box.
struct Touch {
    float t = kInf;
    Vec3 normal{0};
    Vec3 point{0};
    void offer(float time, const Vec3& n, const Vec3& p) {
        if (time > 0 && time <= 1 && time < t) {
            t = time;
            normal = n;
            point = p;
        }
    }
};

Vec3 unitAxis(int i) {
    Vec3 e(0);
    e[i] = 1;
    return e;
}

float signOf(float v) { return v < 0 ? -1.0f : 1.0f; }

// The box axis crossed with the segment: the direction from a box edge along that axis to the
// segment's interior where they are closest, and the dual vectors that read, from an offset
// y = x - b0 (centre minus a point b0 on the edge's line), the edge parameter alpha (along the
// axis) and the core parameter beta with y = alpha e + gamma n - beta a (so the core point
// x + beta a lies at b0 + alpha e + gamma n).
struct EdgeFrame {
    bool valid = false;
    Vec3 n{0}, alpha{0}, beta{0};
};

EdgeFrame edgeFrame(int k, const Vec3& a) {
    EdgeFrame f;
    const float aa = glm::dot(a, a);
    if (aa < kMinAxisSq) return f;
    const Vec3 e = unitAxis(k);
    const Vec3 cr = glm::cross(e, a);
    const float cc = glm::dot(cr, cr);
    if (cc <= kParallelSq * aa) return f;
    f.valid = true;
    f.n = cr / std::sqrt(cc);
    f.alpha = glm::cross(a, cr) / cc;
    f.beta = glm::cross(e, cr) / cc;
    return f;
}

// --- The quick answer: K as an intersection of slabs -----------------------------------------

// K is a zonotope whose facets come from pairs of its generators (the box's three axes and a): the
// box's own three slabs, grown by |a|, and one slab for each box axis crossed with a. A crossed
// slab within a ten-millionth of a radian of a box face's plane (an upright capsule beside a box
// turned about the vertical) is left to that face: K grows by a ten-millionth of the box at most.
struct Slab {
    Vec3 n{0};
    float half = 0;
    int edgeAxis = -1;   // the box axis crossed with a, -1 for a box face
};

int zonotopeSlabs(const Problem& p, Slab (&out)[6]) {
    int count = 0;
    for (int i = 0; i < 3; ++i) out[count++] = {unitAxis(i), p.h[i] + std::abs(p.a[i]), -1};
    const float aa = glm::dot(p.a, p.a);
    if (aa < kMinAxisSq) return count;
    for (int k = 0; k < 3; ++k) {
        const Vec3 cr = glm::cross(unitAxis(k), p.a);
        const float cc = glm::dot(cr, cr);
        if (cc <= kParallelSq * aa) continue;
        const float u = std::abs(cr[(k + 1) % 3]), v = std::abs(cr[(k + 2) % 3]);
        if (std::min(u, v) <= 1e-7f * std::max(u, v)) continue;
        const Vec3 n = cr * (1 / std::sqrt(cc));
        out[count++] = {n, glm::dot(p.h, glm::abs(n)), k};
    }
    return count;
}

// Which point of the core touches at a face contact (centre x, outward normal n): the lower end
// when the segment leans toward the face, else the middle of the part over the face.
float faceCoreParam(const Problem& p, int axis, const Vec3& n, const Vec3& x) {
    const float na = glm::dot(n, p.a);
    if (na * na > 1e-8f * glm::dot(p.a, p.a)) return -signOf(na);
    float lo = -1, hi = 1;
    for (int j = 0; j < 3; ++j) {
        if (j == axis || p.a[j] == 0) continue;
        float u0 = (-p.h[j] - x[j]) / p.a[j], u1 = (p.h[j] - x[j]) / p.a[j];
        if (u0 > u1) std::swap(u0, u1);
        lo = std::max(lo, u0);
        hi = std::min(hi, u1);
    }
    return std::clamp((lo + hi) * 0.5f, -1.0f, 1.0f);   // an empty range is rounding at a border
}

// At an edge facet: the core parameter closest to the box edge along `axis` that the facet touches.
float edgeCoreParam(const Problem& p, int axis, const Vec3& n, const Vec3& x) {
    Vec3 b0 = p.h * Vec3(signOf(n.x), signOf(n.y), signOf(n.z));
    b0[axis] = 0;
    return std::clamp(glm::dot(edgeFrame(axis, p.a).beta, x - b0), -1.0f, 1.0f);
}

enum class Quick { Miss, Hit, Unsure };

// Enter the slabs grown by r; when the entry point sits over a facet of K (not beyond one of its
// edges, where C is rounded), that is where C is entered.
Quick quickSweep(const Problem& p, Touch& touch) {
    Slab slabs[6];
    const int count = zonotopeSlabs(p, slabs);
    float enter = -kInf, exit = kInf, side = 0;
    int entered = -1;
    for (int j = 0; j < count; ++j) {
        const float s0 = glm::dot(slabs[j].n, p.c), sv = glm::dot(slabs[j].n, p.m), half = slabs[j].half + p.r;
        if (sv == 0) {
            if (std::abs(s0) > half) return Quick::Miss;
            continue;
        }
        const float inv = 1 / sv;
        float t0 = (-half - s0) * inv, t1 = (half - s0) * inv;
        if (t0 > t1) std::swap(t0, t1);
        // An edge facet in a box face's plane (the segment parallel to the face) loses the tie.
        if (t0 > enter + (slabs[j].edgeAxis >= 0 ? 1e-6f : 0.0f)) {
            enter = t0;
            entered = j;
            side = sv > 0 ? -1.0f : 1.0f;
        }
        exit = std::min(exit, t1);
    }
    if (enter > exit || enter > 1 || exit < 0) return Quick::Miss;
    if (entered < 0 || enter <= 0) return Quick::Unsure;   // starts within the slabs: the full test decides
    const Slab& s = slabs[entered];
    const Vec3 n = s.n * side;
    const Vec3 x = p.c + p.m * enter;
    const Vec3 k = x - n * p.r;
    for (int j = 0; j < count; ++j)
        if (j != entered && std::abs(glm::dot(slabs[j].n, k)) > slabs[j].half + p.tol) return Quick::Unsure;
    const float u = s.edgeAxis < 0 ? faceCoreParam(p, entered, n, x) : edgeCoreParam(p, s.edgeAxis, n, x);
    const Vec3 core = x + p.a * u, on = glm::clamp(core, -p.h, p.h);
    // Near a facet's border (accepted within the tolerance) the touch's own direction is the sounder
    // normal; it is the facet's inside it.
    const Vec3 apart = core - on;
    const float gap = glm::length(apart);
    touch.offer(enter, std::abs(gap - p.r) <= 0.01f * p.r ? apart / gap : n, on);
    return Quick::Hit;
}

// --- The full answer: C as a union of simple pieces ------------------------------------------

// Entry of the ray o + t d into a ball; its point and normal follow from the centre.
void sphereEntry(const Vec3& o, const Vec3& d, const Vec3& centre, float r, Touch& touch) {
    const Vec3 y = o - centre;
    const float b = glm::dot(y, d), c = glm::dot(y, y) - r * r;
    if (c > 0 && b > 0) return;
    const float dd = glm::dot(d, d), disc = b * b - dd * c;
    if (disc < 0) return;
    const float t = (-b - std::sqrt(disc)) / dd;
    touch.offer(t, glm::normalize(o + d * t - centre), centre);
}

// Entry of the ray into the side of the cylinder of radius r around p + v s, |v| <= 1. Returns
// the time and v, or nothing.
std::optional<std::pair<float, float>> cylinderEntry(const Vec3& o, const Vec3& d, const Vec3& p, const Vec3& s, float r) {
    const float ss = glm::dot(s, s);
    if (ss < kMinAxisSq) return std::nullopt;
    const Vec3 y = o - p;
    const Vec3 yp = y - s * (glm::dot(y, s) / ss);
    const Vec3 dp = d - s * (glm::dot(d, s) / ss);
    const float A = glm::dot(dp, dp), B = glm::dot(yp, dp), C = glm::dot(yp, yp) - r * r;
    if (C <= 0 || B >= 0 || A <= 0) return std::nullopt;   // inside, moving away, or along the axis
    const float disc = B * B - A * C;
    if (disc < 0) return std::nullopt;
    const float t = (-B - std::sqrt(disc)) / A;
    const float v = glm::dot(y + d * t, s) / ss;
    if (std::abs(v) > 1 + kRangeTol) return std::nullopt;
    return std::pair{t, v};
}

// A capsule around the segment p ± s: its side, then its ends.
void capsuleEntry(const Vec3& o, const Vec3& d, const Vec3& p, const Vec3& s, float r, Touch& touch) {
    if (auto hit = cylinderEntry(o, d, p, s, r)) {
        const Vec3 on = p + s * std::clamp(hit->second, -1.0f, 1.0f);
        touch.offer(hit->first, glm::normalize(o + d * hit->first - on), on);
    }
    sphereEntry(o, d, p + s, r, touch);
    sphereEntry(o, d, p - s, r, touch);
}

// A point (one end of the core) moving into the box rounded by r: the grown box's slabs, then the
// edges or corner beyond which the entry point lies (Ericson's moving sphere against a box).
void roundedBoxEntry(const Vec3& o, const Vec3& d, const Vec3& h, float r, Touch& touch) {
    float tmin = 0, tmax = 1;
    int axis = -1;
    for (int j = 0; j < 3; ++j) {
        const float half = h[j] + r;
        if (d[j] == 0) {
            if (std::abs(o[j]) > half) return;
            continue;
        }
        float t0 = (-half - o[j]) / d[j], t1 = (half - o[j]) / d[j];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > tmin) {
            tmin = t0;
            axis = j;
        }
        tmax = std::min(tmax, t1);
        if (tmin > tmax) return;
    }
    const Vec3 q = o + d * tmin;
    unsigned outside = 0;
    Vec3 corner{0};
    for (int j = 0; j < 3; ++j) {
        corner[j] = signOf(q[j]) * h[j];
        if (std::abs(q[j]) > h[j]) outside |= 1u << j;
    }
    const int beyond = std::popcount(outside);
    if (beyond <= 1) {
        if (axis < 0) return;   // starts inside
        touch.offer(tmin, unitAxis(axis) * -signOf(d[axis]), glm::clamp(q, -h, h));
        return;
    }
    for (int l = 0; l < 3; ++l) {
        // Beyond two faces, the edge along the third axis; beyond three, the corner's three edges.
        if (beyond == 2 && (outside & (1u << l))) continue;
        Vec3 mid = corner;
        mid[l] = 0;
        capsuleEntry(o, d, mid, unitAxis(l) * h[l], r, touch);
    }
}

// The four edges along box axis k: a point on each (its middle).
void edgeMiddles(const Vec3& h, int k, Vec3 (&out)[4]) {
    const int i = (k + 1) % 3, j = (k + 2) % 3;
    for (int q = 0; q < 4; ++q) {
        out[q] = Vec3(0);
        out[q][i] = (q & 1) ? h[i] : -h[i];
        out[q][j] = (q & 2) ? h[j] : -h[j];
    }
}

Vec3 vertex(const Vec3& h, int q) {
    return {(q & 1) ? h.x : -h.x, (q & 2) ? h.y : -h.y, (q & 4) ? h.z : -h.z};
}

// Whether the core segment at the start crosses the box.
bool segmentCrossesBox(const Problem& p) {
    float lo = -1, hi = 1;
    for (int j = 0; j < 3; ++j) {
        if (p.a[j] == 0) {
            if (std::abs(p.c[j]) > p.h[j]) return false;
            continue;
        }
        float u0 = (-p.h[j] - p.c[j]) / p.a[j], u1 = (p.h[j] - p.c[j]) / p.a[j];
        if (u0 > u1) std::swap(u0, u1);
        lo = std::max(lo, u0);
        hi = std::min(hi, u1);
    }
    return lo <= hi;
}

// Whether the shape touches the box at the start: its core crosses the box, or some piece of C
// holds the centre (an end near the box, the core's interior near an edge, a vertex near the core).
bool startsTouching(const Problem& p, const EdgeFrame (&edges)[3]) {
    if (segmentCrossesBox(p)) return true;
    const float rr = p.r * p.r;
    for (float end : {-1.0f, 1.0f}) {
        const Vec3 e = p.c + p.a * end;
        const Vec3 gap = e - glm::clamp(e, -p.h, p.h);
        if (glm::dot(gap, gap) <= rr) return true;
    }
    const float aa = glm::dot(p.a, p.a);
    if (aa < kMinAxisSq) return false;
    for (int k = 0; k < 3; ++k) {
        if (!edges[k].valid) continue;
        Vec3 mids[4];
        edgeMiddles(p.h, k, mids);
        for (const Vec3& b0 : mids) {
            const Vec3 y = p.c - b0;
            if (std::abs(glm::dot(edges[k].n, y)) <= p.r && std::abs(glm::dot(edges[k].alpha, y)) <= p.h[k] &&
                std::abs(glm::dot(edges[k].beta, y)) <= 1)
                return true;
        }
    }
    for (int q = 0; q < 8; ++q) {
        const Vec3 y = p.c - vertex(p.h, q);
        const float u = -glm::dot(y, p.a) / aa;
        const Vec3 gap = y + p.a * u;
        if (std::abs(u) <= 1 && glm::dot(gap, gap) <= rr) return true;
    }
    return false;
}

// The core's interior meeting a box edge: the distance between their lines changes linearly, so
// the time it reaches r is one division; it counts where both closest points lie on the segments.
void edgeEntries(const Problem& p, int k, const EdgeFrame& e, Touch& touch) {
    const float gv = glm::dot(e.n, p.m);
    if (gv == 0) return;
    const float side = gv < 0 ? 1.0f : -1.0f;
    Vec3 mids[4];
    edgeMiddles(p.h, k, mids);
    for (const Vec3& b0 : mids) {
        const float t = (side * p.r - glm::dot(e.n, p.c - b0)) / gv;
        if (!(t > 0 && t <= 1) || t >= touch.t) continue;
        const Vec3 y = p.c + p.m * t - b0;
        const float alpha = glm::dot(e.alpha, y);
        if (std::abs(alpha) > p.h[k] * (1 + kRangeTol) + p.tol || std::abs(glm::dot(e.beta, y)) > 1 + kRangeTol) continue;
        Vec3 on = b0;
        on[k] = std::clamp(alpha, -p.h[k], p.h[k]);
        touch.offer(t, e.n * side, on);
    }
}

// A box vertex meeting the side of the core's cylinder: the vertex moves by -m against the
// cylinder, or equally the centre moves by m against the cylinder around the vertex along a.
void vertexEntries(const Problem& p, Touch& touch) {
    for (int q = 0; q < 8; ++q) {
        const Vec3 v = vertex(p.h, q);
        if (auto hit = cylinderEntry(p.c, p.m, v, p.a, p.r)) {
            const Vec3 core = p.c + p.m * hit->first - p.a * hit->second;
            touch.offer(hit->first, glm::normalize(core - v), v);
        }
    }
}

Touch fullSweep(const Problem& p, const EdgeFrame (&edges)[3]) {
    Touch touch;
    if (startsTouching(p, edges)) return touch;
    roundedBoxEntry(p.c - p.a, p.m, p.h, p.r, touch);
    roundedBoxEntry(p.c + p.a, p.m, p.h, p.r, touch);
    if (glm::dot(p.a, p.a) < kMinAxisSq) return touch;
    for (int k = 0; k < 3; ++k)
        if (edges[k].valid) edgeEntries(p, k, edges[k], touch);
    vertexEntries(p, touch);
    return touch;
}

} // namespace

std::optional<SweepContact> sweepCapsuleBox(const Vec3& centre, const Vec3& halfAxis, float radius, const Vec3& motion,
                                            const Vec3& boxCentre, const glm::mat3& boxBasis,
                                            const Vec3& boxHalfExtents, float boxRounding) {
    if (!(radius > 0) || motion == Vec3(0)) return std::nullopt;
    const float rounding = std::clamp(boxRounding, 0.0f, std::min({boxHalfExtents.x, boxHalfExtents.y, boxHalfExtents.z}));
    const glm::mat3 toBox = glm::transpose(boxBasis);
    Problem p;
    p.c = toBox * (centre - boxCentre);
    p.a = toBox * halfAxis;
    p.m = toBox * motion;
    p.h = glm::max(boxHalfExtents - rounding, Vec3(0));
    p.r = radius + rounding;
    // The cheapest bound: the swept core's box against the box grown by r.
    const Vec3 reach = glm::abs(p.a) + p.r;
    const Vec3 lo = p.c - reach + glm::min(p.m, Vec3(0)), hi = p.c + reach + glm::max(p.m, Vec3(0));
    if (glm::any(glm::greaterThan(lo, p.h)) || glm::any(glm::lessThan(hi, -p.h))) return std::nullopt;
    const auto l1 = [](const Vec3& v) { return std::abs(v.x) + std::abs(v.y) + std::abs(v.z); };
    p.tol = 4e-6f * (1 + l1(p.c) + l1(p.m) + l1(p.h) + l1(p.a) + p.r);

    Touch touch;
    const Quick quick = quickSweep(p, touch);
    if (quick == Quick::Miss) return std::nullopt;
    if (quick == Quick::Unsure) {
        EdgeFrame edges[3];
        for (int k = 0; k < 3; ++k) edges[k] = edgeFrame(k, p.a);
        touch = fullSweep(p, edges);
    }
    if (!(touch.t > 0 && touch.t <= 1) || !std::isfinite(touch.normal.x + touch.normal.y + touch.normal.z))
        return std::nullopt;
    SweepContact out;
    out.fraction = touch.t;
    out.normal = boxBasis * touch.normal;
    out.point = boxCentre + boxBasis * (touch.point + touch.normal * rounding);
    return out;
}

} // namespace sky::detail
