// The closed-form sphere/capsule-versus-box sweep against Bullet's convex sweep as the engine runs
// it (objectQuerySingle, a hit at fraction 0 left out as an overlap at the start). Bullet reports a
// touch once the gap falls under a millimetre, so its fraction is a little early: the answers must
// agree within that band, and cases whose hit or miss turns on it are skipped.
#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <limits>
#include <optional>
#include <string>

#include "platform/Math.h"
#include "platform/Random.h"
#include "platform/physics/ShapeSweep.h"

namespace sky {
namespace {

using detail::SweepContact;
using detail::sweepCapsuleBox;

btVector3 bt(const Vec3& v) { return {v.x, v.y, v.z}; }
Vec3 vec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

struct Box {
    Vec3 centre{0};
    Quat rotation = math::identity();
    Vec3 half{1};
};

struct Cast {
    Vec3 centre{0};
    Vec3 halfAxis{0};   // zero: a sphere
    float radius = 0.5f;
    Vec3 motion{0};
    bool sphere = false;   // cast Bullet's sphere shape rather than a capsule
};

// The margin the engine gives its boxes (PhysicsWorld's makeShape).
float engineMargin(const Vec3& half) { return std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f); }

std::optional<SweepContact> bulletSweep(const Cast& c, const Box& b, float margin) {
    btBoxShape box(bt(b.half));
    box.setMargin(margin);
    btCollisionObject object;
    object.setCollisionShape(&box);
    object.setWorldTransform(btTransform(btQuaternion(b.rotation.x, b.rotation.y, b.rotation.z, b.rotation.w), bt(b.centre)));
    const float len = glm::length(c.halfAxis);
    const Quat turn = len > 0 ? math::fromToRotation(math::kUp, c.halfAxis / len) : math::identity();
    const btTransform from(btQuaternion(turn.x, turn.y, turn.z, turn.w), bt(c.centre));
    btTransform to = from;
    to.setOrigin(bt(c.centre + c.motion));
    btSphereShape sphere(c.radius);
    btCapsuleShape capsule(c.radius, 2 * len);
    const btConvexShape& shape = c.sphere ? static_cast<const btConvexShape&>(sphere) : capsule;

    struct Result final : btCollisionWorld::ConvexResultCallback {
        std::optional<SweepContact> hit;
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            EXPECT_TRUE(normalInWorldSpace);
            hit = SweepContact{static_cast<float>(r.m_hitFraction), vec(r.m_hitNormalLocal), vec(r.m_hitPointLocal)};
            m_closestHitFraction = r.m_hitFraction;
            return r.m_hitFraction;
        }
    } result;
    btCollisionWorld::objectQuerySingle(&shape, from, to, &object, &box, object.getWorldTransform(), result, 0);
    if (result.hit && result.hit->fraction <= 0) return std::nullopt;   // an overlap at the start
    return result.hit;
}

std::optional<SweepContact> exactSweep(const Cast& c, const Box& b, float margin, float grow = 0) {
    return sweepCapsuleBox(c.centre, c.halfAxis, c.radius + grow, c.motion, b.centre, glm::mat3_cast(b.rotation), b.half,
                           margin);
}

float angleBetween(const Vec3& a, const Vec3& b) {
    return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

// Distance from p to the surface of the box with its edges rounded by `margin` (negative inside).
float surfaceDistance(const Vec3& p, const Box& b, float margin) {
    const Vec3 q = glm::inverse(b.rotation) * (p - b.centre);
    const Vec3 d = glm::abs(q) - (b.half - margin);
    return glm::length(glm::max(d, Vec3(0))) + std::min(std::max({d.x, d.y, d.z}), 0.0f) - margin;
}

// Where a convex function of one variable is least on [lo, hi] (golden-section search).
template <class F> float leastAt(F f, float lo, float hi) {
    constexpr float kRatio = 0.618034f;
    float x1 = hi - kRatio * (hi - lo), x2 = lo + kRatio * (hi - lo);
    float f1 = f(x1), f2 = f(x2);
    for (int i = 0; i < 36; ++i) {
        if (f1 < f2) {
            hi = x2, x2 = x1, f2 = f1;
            x1 = hi - kRatio * (hi - lo), f1 = f(x1);
        } else {
            lo = x1, x1 = x2, f1 = f2;
            x2 = lo + kRatio * (hi - lo), f2 = f(x2);
        }
    }
    return (lo + hi) / 2;
}

// Gap between the cast shape, moved by `t` of its motion, and the box as Bullet sees it (edges
// rounded by the margin), found by search: the distance is convex along the segment.
float gapAt(const Cast& c, const Box& b, float margin, float t) {
    const Quat back = glm::inverse(b.rotation);
    const Vec3 centre = back * (c.centre + c.motion * t - b.centre), axis = back * c.halfAxis, core = b.half - margin;
    auto distance = [&](float u) {
        const Vec3 p = centre + axis * u;
        return glm::length(p - glm::clamp(p, -core, core));
    };
    return distance(leastAt(distance, -1, 1)) - margin - c.radius;
}

// The first touch by brute force, a reference that shares nothing with the closed form: the gap is
// convex along the motion too, so its least value, then where it first falls to zero.
struct Reference {
    float startGap = 0;
    std::optional<float> fraction;
};

Reference reference(const Cast& c, const Box& b, float margin) {
    Reference ref;
    auto gap = [&](float t) { return gapAt(c, b, margin, t); };
    ref.startGap = gap(0);
    if (ref.startGap <= 0) return ref;
    float outside = 0, inside = leastAt(gap, 0, 1);
    if (gap(inside) > 0) return ref;
    for (int i = 0; i < 32; ++i) {
        const float mid = (outside + inside) / 2;
        (gap(mid) > 0 ? outside : inside) = mid;
    }
    ref.fraction = inside;
    return ref;
}

constexpr float kBand = 0.002f;   // Bullet's reporting distance (1 mm) with room for its float GJK

// How Bullet's answer differs from the closed form's beyond its band; empty when it does not.
std::string bulletDisagreement(const Cast& c, float margin, const std::optional<SweepContact>& exact,
                               const std::optional<SweepContact>& wide, const std::optional<SweepContact>& bullet) {
    if (exact.has_value() != bullet.has_value()) return exact ? "Bullet misses" : "Bullet hits";
    if (!exact) return {};
    const float length = glm::length(c.motion);
    const float at = exact->fraction * length, bulletAt = bullet->fraction * length;
    // Bullet stops between the band's first touch and the exact one (its float GJK can run a
    // fraction of a millimetre past it).
    if (bulletAt > at + 1e-3f) return "Bullet reports later than the touch";
    if (bulletAt < wide->fraction * length - 1e-4f) return "Bullet reports before its band";
    // Where the shape closes head on, the band is short along the motion.
    if (-glm::dot(glm::normalize(c.motion), exact->normal) > 0.5f && std::abs(bulletAt - at) > kBand)
        return "distance along the motion";
    // Bullet's normal and point are those of its own, earlier, position: round an edge or corner
    // the normal turns by up to the gap over the rounding's radius, and the point slides by the gap.
    const float ahead = std::max(at - bulletAt, 0.0f);
    if (angleBetween(bullet->normal, exact->normal) > 1.0f + glm::degrees(ahead / (c.radius + margin))) return "normal";
    // Along a capsule lying flat on the contact the touch is a line: compare across it only.
    Vec3 apart = bullet->point - exact->point;
    const float len = glm::length(c.halfAxis);
    if (len > 0 && std::abs(glm::dot(c.halfAxis / len, exact->normal)) < 0.02f)
        apart -= c.halfAxis / len * glm::dot(apart, c.halfAxis / len);
    if (glm::length(apart) > kBand + ahead) return "point";
    return {};
}

testing::Message describe(const Cast& c, const Box& b, float margin, const std::optional<SweepContact>& exact,
                          const std::optional<SweepContact>& bullet) {
    auto v = [](const Vec3& x) { return testing::Message() << "(" << x.x << ", " << x.y << ", " << x.z << ")"; };
    auto show = [&](const std::optional<SweepContact>& h) {
        return h ? testing::Message() << h->fraction * glm::length(c.motion) << " n" << v(h->normal) << " p" << v(h->point)
                 : testing::Message() << "none";
    };
    return testing::Message() << std::setprecision(9) << "cast c" << v(c.centre) << " a" << v(c.halfAxis) << " r " << c.radius
                              << " m" << v(c.motion) << " box c" << v(b.centre) << " q(" << b.rotation.w << ","
                              << b.rotation.x << "," << b.rotation.y << "," << b.rotation.z << ") h" << v(b.half)
                              << " margin " << margin << "; exact " << show(exact) << "; Bullet " << show(bullet);
}

enum class Outcome { Skipped, Miss, Hit };

// Checks the closed form against the reference and then Bullet; returns what the closed form said
// (Skipped where Bullet's band decides). Given `slips`, Bullet may disagree where the reference
// sides with the closed form: those are counted there.
Outcome compare(const Cast& c, const Box& b, float margin, int* slips = nullptr) {
    const auto exact = exactSweep(c, b, margin);
    const auto wide = exactSweep(c, b, margin, kBand);   // where the gap first falls under the band
    if (exact.has_value() != wide.has_value()) return Outcome::Skipped;
    const Reference ref = reference(c, b, margin);
    // Starting within the band, Bullet may call it an overlap or a touch; touching exactly at the
    // end, its strict test against fraction 1 drops what the closed form keeps.
    if (std::abs(ref.startGap) < kBand || (exact && exact->fraction > 1 - 1e-6f)) return Outcome::Skipped;
    const auto bullet = bulletSweep(c, b, margin);
    SCOPED_TRACE(describe(c, b, margin, exact, bullet));

    const float length = glm::length(c.motion);
    // A shape just grazing the box (or sliding exactly r from a face) touches over a long stretch
    // of its motion for a small change of radius: there the first touch is only as sharp as the
    // reference's rounding, and both need only lie in that stretch.
    const auto narrow = exactSweep(c, b, margin, -kBand);
    if (narrow.has_value() == exact.has_value())
        EXPECT_EQ(exact.has_value(), ref.fraction.has_value()) << "hit or miss as the reference";
    if (exact && ref.fraction) {
        const float early = wide->fraction * length, late = (narrow ? narrow->fraction : 1) * length;
        if (late - early < 0.01f) EXPECT_NEAR(exact->fraction * length, *ref.fraction * length, 5e-4f) << "as the reference";
        EXPECT_GE(*ref.fraction * length, early - 1e-4f) << "the reference within the band";
        EXPECT_LE(*ref.fraction * length, late + 1e-4f) << "the reference within the band";
    }
    const std::string off = bulletDisagreement(c, margin, exact, wide, bullet);
    if (!off.empty()) {
        if (slips) ++*slips;
        else ADD_FAILURE() << off;
    }
    if (!exact) return Outcome::Miss;

    // The point is on the box, r from the core at the touch, the normal leading from it to the core.
    const Vec3 n = exact->normal;
    EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
    EXPECT_NEAR(surfaceDistance(exact->point, b, margin), 0.0f, 1e-4f);
    const Vec3 centre = c.centre + c.motion * exact->fraction;
    const Vec3 core = exact->point + n * c.radius;
    const Vec3 a = c.halfAxis;
    const float u = glm::dot(a, a) > 0 ? std::clamp(glm::dot(core - centre, a) / glm::dot(a, a), -1.0f, 1.0f) : 0.0f;
    EXPECT_LT(glm::distance(core, centre + a * u), 1e-4f * (1 + length)) << "point and normal lead to the core";
    return Outcome::Hit;
}

struct Named {
    const char* name;
    Cast cast;
    Box box;
    Outcome expected;
    float distance = -1;   // along the motion to the touch, where it is known by hand (sharp box)
};

const Box kUnit{};
// A wall turned about the vertical, as the city's buildings are.
const Box kWall{{5, 2, 0}, math::angleAxis(20, math::kUp), {1, 2, 5}};
const Quat kWallTurn = math::angleAxis(20, math::kUp);
const Vec3 kUpright{0, 0.5f, 0};

std::vector<Named> namedCases() {
    const Vec3 wallNormal = kWallTurn * Vec3(-1, 0, 0), wallAlong = kWallTurn * Vec3(0, 0, 1);
    const Vec3 wallFace = kWall.centre + wallNormal;
    const float d = 1.0f / std::sqrt(3.0f);
    const Vec3 diagonal(d, d, d);
    return {
        {"sphere on a face", {{-3, 0.2f, 0.3f}, {}, 0.5f, {4, 0, 0}, true}, kUnit, Outcome::Hit, 1.5f},
        {"sphere on an edge", {{-3, -3, 0.2f}, {}, 0.5f, {3, 3, 0}, true}, kUnit, Outcome::Hit,
         (2 - 0.5f / std::sqrt(2.0f)) * std::sqrt(2.0f)},
        {"sphere on a corner", {{-3, -3, -3}, {}, 0.5f, {3, 3, 3}, true}, kUnit, Outcome::Hit, 2 * std::sqrt(3.0f) - 0.5f},
        {"capsule's end on the top face", {{0.3f, 3, -0.2f}, kUpright, 0.3f, {0, -3, 0}}, kUnit, Outcome::Hit, 1.2f},
        {"capsule lying on its side onto a face", {{-3, 0, 0}, {0, 0, 0.5f}, 0.3f, {4, 0, 0}}, kUnit, Outcome::Hit, 1.7f},
        {"capsule's side onto a box edge", {{1.5f, 3, 0.1f}, {1, -0.5f, 0}, 0.3f, {0, -3, 0}}, kUnit, Outcome::Hit,
         2.25f - 0.3f * std::sqrt(1.25f)},
        {"capsule's side onto a corner", {diagonal * (std::sqrt(3.0f) + 2), Vec3(0.6f, 0, -0.6f), 0.3f, -diagonal * 2.5f},
         kUnit, Outcome::Hit, 1.7f},
        {"capsule along an edge, onto it", {{-3, -3, 0.2f}, {0, 0, 0.7f}, 0.4f, {3, 3, 0}}, kUnit, Outcome::Hit,
         (2 - 0.4f / std::sqrt(2.0f)) * std::sqrt(2.0f)},
        {"sphere grazing past a face", {{-1.505f, -3, 0}, {}, 0.5f, {0, 6, 0}, true}, kUnit, Outcome::Miss},
        {"sphere grazing past an edge",
         {Vec3(1, 1, 0.3f) + Vec3(0.505f, 0.505f, 0) / std::sqrt(2.0f) - Vec3(3, -3, 0) / std::sqrt(2.0f), {}, 0.5f,
          Vec3(6, -6, 0) / std::sqrt(2.0f), true},
         kUnit, Outcome::Miss},
        {"capsule grazing past a corner", {diagonal * (std::sqrt(3.0f) + 0.305f) + Vec3(0.7f, 0, -0.7f) * 3.0f,
                                           Vec3(0.6f, 0, -0.6f), 0.3f, Vec3(-0.7f, 0, 0.7f) * 6.0f},
         kUnit, Outcome::Miss},
        {"touching a face at the start", {{-1.5f, 0, 0}, {}, 0.5f, {1, 0, 0}, true}, kUnit, Outcome::Skipped},
        // Bullet calls this an overlap at the start (fraction 0); the closed form a touch.
        {"half a millimetre off a face, moving in", {{-1.5005f, 0, 0}, kUpright, 0.5f, {1, 0, 0}}, kUnit, Outcome::Skipped,
         0.0005f},
        {"overlapping at the start, moving in", {{-1.2f, 0, 0}, kUpright, 0.5f, {1, 0, 0}}, kUnit, Outcome::Miss},
        {"overlapping at the start, moving out", {{-1.2f, 0.3f, 0}, kUpright, 0.5f, {-1, 0, 0}}, kUnit, Outcome::Miss},
        {"core through the box at the start", {{0, 0, 0}, {3, 0, 0}, 0.1f, {0, 0, 2}}, kUnit, Outcome::Miss},
        {"tilted capsule onto a face", {{0.2f, 3, 0}, {0.3f, 0.4f, 0.2f}, 0.25f, {0.1f, -3, 0.2f}}, kUnit, Outcome::Hit},
        {"sphere onto a tilted box", {{3, 2.5f, -1}, {}, 0.4f, {-3, -2.5f, 1}, true},
         {{0, 0, 0}, math::fromEuler({30, 40, 10}), {1, 0.5f, 1.5f}}, Outcome::Hit},
        {"capsule onto a tilted box's edge", {{0.1f, 3, 0.1f}, {0.5f, 0, 0.2f}, 0.3f, {0, -3, 0}},
         {{0, 0, 0}, math::fromEuler({45, 0, 0}), {1, 1, 1}}, Outcome::Hit},
        {"zero motion", {{-3, 0, 0}, kUpright, 0.5f, {0, 0, 0}}, kUnit, Outcome::Miss},
        {"zero-length capsule", {{-3, 0, 0}, {}, 0.5f, {4, 0, 0}}, kUnit, Outcome::Hit, 1.5f},
        {"upright capsule sliding into a turned wall",
         {wallFace + wallNormal * 0.42f - wallAlong * 3.0f, kUpright, 0.4f, (wallAlong - wallNormal * 0.05f) * 2.0f}, kWall,
         Outcome::Hit, 0.02f * std::sqrt(1 + 0.05f * 0.05f) / 0.05f},
        {"upright capsule sliding along a turned wall", {wallFace + wallNormal * 0.405f - wallAlong * 3.0f, kUpright, 0.4f,
                                                          wallAlong * 6.0f},
         kWall, Outcome::Miss},
        {"upright capsule round a wall's corner",
         {kWall.centre + kWallTurn * Vec3(-1.3f, 0, -5.3f), kUpright, 0.4f, kWallTurn * Vec3(2.6f, 0, 0)}, kWall, Outcome::Hit,
         0.3f - std::sqrt(0.16f - 0.09f)},
        {"sphere onto a thin plate", {{0.3f, 2, 0.4f}, {}, 0.3f, {0.1f, -3, 0}, true}, {{0, 0, 0}, math::identity(), {1, 0.01f, 1}},
         Outcome::Hit},
        {"capsule parallel to a face, sliding in from its side", {{-3, 0.5f, 0}, {0, 0, 2}, 0.3f, {4, 0, 0}}, kUnit,
         Outcome::Hit, 1.7f},
    };
}

TEST(PhysicsShapeSweep, NamedCasesAgreeWithBullet) {
    for (const Named& c : namedCases()) {
        for (bool engineBox : {false, true}) {
            const float margin = engineBox ? engineMargin(c.box.half) : 0.0f;
            SCOPED_TRACE(testing::Message() << c.name << (engineBox ? ", engine's margin" : ", no margin"));
            EXPECT_EQ(compare(c.cast, c.box, margin), c.expected);
            if (c.expected != Outcome::Hit && c.distance < 0) EXPECT_FALSE(exactSweep(c.cast, c.box, margin)) << "no touch";
            if (c.distance >= 0 && !engineBox) {
                const auto hit = exactSweep(c.cast, c.box, 0);
                ASSERT_TRUE(hit);
                EXPECT_NEAR(hit->fraction * glm::length(c.cast.motion), c.distance, 1e-4f) << "distance by hand";
            }
        }
    }
}

// Random casts at random boxes, aimed near them so that most touch: faces, edges, corners, grazes.
TEST(PhysicsShapeSweep, RandomCastsAgreeWithBullet) {
    Random random(20261224);
    int counts[3] = {0, 0, 0};
    const int kCases = std::getenv("SWEEP_CASES") ? std::atoi(std::getenv("SWEEP_CASES")) : 600;
    for (int i = 0; i < kCases; ++i) {
        Box b;
        b.centre = random.insideUnitSphere() * 3.0f;
        b.half = {random.range(0.1f, 3.0f), random.range(0.1f, 3.0f), random.range(0.1f, 3.0f)};
        b.rotation = glm::normalize(Quat(random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f),
                                         random.range(-1.0f, 1.0f)));
        Cast c;
        c.radius = random.range(0.05f, 0.6f);
        // Spheres, capsules of no length and capsules of some length: Bullet's GJK loses up to a few
        // millimetres on capsules whose core is a few millimetres long (a brute-force distance agrees
        // with the closed form there), so those are left out.
        c.sphere = i % 5 == 0;
        if (i % 5 > 1) c.halfAxis = glm::normalize(random.insideUnitSphere() + Vec3(0, 0, 1e-3f)) * random.range(0.05f, 1.2f);
        const Vec3 away = glm::normalize(random.insideUnitSphere() + Vec3(1e-3f, 0, 0));
        c.centre = b.centre + away * (glm::length(b.half) + glm::length(c.halfAxis) + c.radius + random.range(0.01f, 2.0f));
        const Vec3 target = b.centre + b.rotation * (b.half * Vec3(random.range(-1.3f, 1.3f), random.range(-1.3f, 1.3f),
                                                                   random.range(-1.3f, 1.3f)));
        c.motion = (target - c.centre) * random.range(0.3f, 1.5f);
        const float margin = i % 2 ? engineMargin(b.half) : 0.0f;
        SCOPED_TRACE(testing::Message() << "case " << i);
        ++counts[static_cast<int>(compare(c, b, margin))];
    }
    if (std::getenv("SWEEP_DUMP")) std::cerr << "skipped " << counts[0] << " misses " << counts[1] << " hits " << counts[2] << "\n";
    EXPECT_GT(counts[static_cast<int>(Outcome::Hit)], 200);
    EXPECT_GT(counts[static_cast<int>(Outcome::Miss)], 50);
}

// The degenerate lines: capsules along the box's axes or edges' directions, motions along faces
// or axes, sizes on a coarse grid so that ties are exact.
TEST(PhysicsShapeSweep, AxisAlignedCastsAgreeWithBullet) {
    Random random(99);
    auto grid = [&](float lo, float hi) { return std::round(random.range(lo, hi) * 4) / 4; };
    auto axisVector = [&](float length) {
        Vec3 v(0);
        v[random.range(0, 3)] = random.value() < 0.5f ? -length : length;
        return v;
    };
    const int kCases = std::getenv("SWEEP_CASES") ? std::atoi(std::getenv("SWEEP_CASES")) : 600;
    int counts[3] = {0, 0, 0};
    // Bullet's GJK slips now and then on exactly aligned shapes (a hit 0.4 m late, a shape that
    // starts deep in the box reported hitting it): where the reference sides with the closed form,
    // those are counted, not failed.
    int slips = 0;
    for (int i = 0; i < kCases; ++i) {
        Box b;
        b.centre = {grid(-2, 2), grid(-2, 2), grid(-2, 2)};
        b.half = {grid(0.25f, 2), grid(0.25f, 2), grid(0.25f, 2)};
        b.rotation = i % 3 == 0 ? math::angleAxis(90.0f * random.range(0, 4), math::kUp) : math::identity();
        Cast c;
        c.radius = grid(0.25f, 1);
        c.sphere = i % 7 == 0;
        if (!c.sphere && i % 7 != 1) c.halfAxis = axisVector(grid(0.25f, 1.5f));
        c.centre = b.centre + Vec3(grid(-4, 4), grid(-4, 4), grid(-4, 4));
        // Along one axis, or two, or aimed at the box.
        if (i % 4 == 0) c.motion = axisVector(grid(0.5f, 6));
        else if (i % 4 == 1) c.motion = axisVector(grid(0.5f, 4)) + axisVector(grid(0.5f, 4));
        else c.motion = (b.centre + Vec3(grid(-1, 1), grid(-1, 1), grid(-1, 1)) - c.centre) * grid(0.5f, 1.5f);
        const float margin = i % 2 ? engineMargin(b.half) : 0.0f;
        SCOPED_TRACE(testing::Message() << "case " << i);
        ++counts[static_cast<int>(compare(c, b, margin, &slips))];
    }
    if (std::getenv("SWEEP_DUMP")) std::cerr << "skipped " << counts[0] << " misses " << counts[1] << " hits " << counts[2] << "\n";
    if (std::getenv("SWEEP_DUMP")) std::cerr << "Bullet slipped " << slips << "\n";
    EXPECT_GT(counts[static_cast<int>(Outcome::Hit)], 100);
    EXPECT_LE(slips, kCases / 100) << "Bullet agrees but for rare slips";
}

// The crowd's case: upright capsules moving level past walls turned about the vertical.
TEST(PhysicsShapeSweep, UprightCapsulesAlongTurnedWallsAgreeWithBullet) {
    Random random(7);
    int hits = 0;
    for (int i = 0; i < 300; ++i) {
        Box b;
        b.centre = {random.range(-5.0f, 5.0f), random.range(0.0f, 15.0f), random.range(-5.0f, 5.0f)};
        b.half = {random.range(0.5f, 5.0f), random.range(1.0f, 15.0f), random.range(0.5f, 5.0f)};
        b.rotation = math::angleAxis(random.range(0.0f, 360.0f), math::kUp);
        Cast c;
        c.radius = 0.4f;
        c.halfAxis = {0, 0.5f, 0};
        const Vec3 normal = b.rotation * Vec3(-1, 0, 0), along = b.rotation * Vec3(0, 0, 1);
        c.centre = b.centre + normal * (b.half.x + c.radius + random.range(-0.01f, 0.3f)) +
                   along * random.range(-b.half.z - 1, b.half.z + 1) + Vec3(0, random.range(-b.half.y - 1.2f, b.half.y), 0);
        const Vec3 dir = glm::normalize(along * random.range(-1.0f, 1.0f) - normal * random.range(-0.2f, 0.5f));
        c.motion = dir * random.range(0.02f, 1.0f);
        SCOPED_TRACE(testing::Message() << "case " << i);
        hits += compare(c, b, engineMargin(b.half)) == Outcome::Hit;
    }
    EXPECT_GT(hits, 30);
}

// What the query walk may hand over by mistake gives no touch, never a NaN.
TEST(PhysicsShapeSweep, BadInputsGiveNoTouchOrAFiniteOne) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const glm::mat3 basis(1);
    const Vec3 at(-3, 0, 0), axis(0, 0.5f, 0), motion(4, 0, 0), half(1);
    EXPECT_FALSE(sweepCapsuleBox(at, axis, nan, motion, Vec3(0), basis, half));
    EXPECT_FALSE(sweepCapsuleBox(at, axis, -0.5f, motion, Vec3(0), basis, half));
    EXPECT_FALSE(sweepCapsuleBox(at, axis, 0, motion, Vec3(0), basis, half));
    EXPECT_FALSE(sweepCapsuleBox(Vec3(nan), axis, 0.5f, motion, Vec3(0), basis, half));
    EXPECT_FALSE(sweepCapsuleBox(at, axis, 0.5f, Vec3(nan, 0, 0), Vec3(0), basis, half));
    EXPECT_FALSE(sweepCapsuleBox(at, axis, 0.5f, motion, Vec3(0), basis, Vec3(nan)));
    for (const Vec3& odd : {Vec3(inf, 0, 0), Vec3(0, nan, 0)}) {
        const auto hit = sweepCapsuleBox(at, odd, 0.5f, motion, Vec3(0), basis, half);
        if (hit) EXPECT_TRUE(std::isfinite(hit->fraction) && std::isfinite(glm::dot(hit->normal, hit->point)));
    }
    // A box of no size is a point (a capsule's worth of rounding, a sphere), and rounding past
    // the half extents is held to them.
    const auto point = sweepCapsuleBox(at, Vec3(0), 0.5f, motion, Vec3(0), basis, Vec3(0));
    ASSERT_TRUE(point);
    EXPECT_NEAR(point->fraction * 4, 2.5f, 1e-5f);
    const auto round = sweepCapsuleBox(at, Vec3(0), 0.5f, motion, Vec3(0), basis, half, 5);
    ASSERT_TRUE(round);
    EXPECT_NEAR(round->fraction * 4, 1.5f, 1e-5f);
}

} // namespace
} // namespace sky
