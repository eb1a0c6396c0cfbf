#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/Engine.h"
#include "support/TestScene.h"

using namespace sky;

namespace {
void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
} // namespace

TEST(Math, LeftHandedConventions) {
    // A positive turn about the vertical axis is clockwise seen from above: forward goes right.
    expectNear(math::fromEuler({0, 90, 0}) * math::kForward, math::kRight);
    // Pitching down is a positive x angle.
    expectNear(math::fromEuler({90, 0, 0}) * math::kForward, {0, -1, 0});
    // With the camera along +z, a target at +x gives d x forward pointing down.
    expectNear(glm::cross(Vec3(1, 0, 0), math::kForward), {0, -1, 0});
}

TEST(Math, EulerRoundTripsInZeroTo360) {
    const Vec3 cases[] = {{10, 20, 30}, {350, 270, 5}, {0, 180, 0}, {45, 0, 300}, {0, 359.5f, 0}};
    for (const Vec3& e : cases) {
        Vec3 back = math::toEuler(math::fromEuler(e));
        Quat a = math::fromEuler(e), b = math::fromEuler(back);
        EXPECT_LT(math::angle(a, b), 0.01f) << e.x << "," << e.y << "," << e.z;
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
    }
}

TEST(Math, LerpClampsAndAngleIsUnsigned) {
    EXPECT_FLOAT_EQ(math::lerp(0.0f, 10.0f, 1.5f), 10.0f);
    EXPECT_FLOAT_EQ(math::lerp(0.0f, 10.0f, -1.0f), 0.0f);
    EXPECT_NEAR(math::angle(Vec3(1, 0, 0), Vec3(-1, 0, 0)), 180.0f, 1e-3f);
    EXPECT_NEAR(math::angle(Vec3(0, 0, 1), Vec3(-1, 0, 0)), 90.0f, 1e-3f);
    EXPECT_NEAR(math::signedAngle(Vec3(0, 0, 1), Vec3(1, 0, 0), math::kUp), 90.0f, 1e-3f);
}

// The world-up look rotation has its own quick path: it must point forward along the direction,
// keep the right axis level (no roll), stay unit, and fall back where the direction is straight
// up or down, tiny, or not a number.
TEST(Math, LookRotationPointsAlongTheDirectionWithoutRoll) {
    const Vec3 cases[] = {{0, 0, 1},      {0, 0, -1},        {1, 0, 0},       {-1, 0, 0},      {0.3f, -0.2f, -5},
                          {-1e-3f, 0, -1}, {1e-3f, 0.5f, -1}, {2, 3, -0.01f},  {-4, -1, 2},     {1e-4f, 1, 0},
                          {0, -1, 1e-5f},  {0, 1, 0},         {0, 0, 0},       {1e-6f, 0, 0}};
    for (const Vec3& d : cases) {
        SCOPED_TRACE(testing::Message() << d.x << "," << d.y << "," << d.z);
        const Quat q = math::lookRotation(d);
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
        if (glm::length(d) < 1e-5f) {
            EXPECT_LT(math::angle(q, math::identity()), 1e-3f);
            continue;
        }
        expectNear(q * math::kForward, math::normalized(d), 2e-5f);
        const Vec3 right = q * math::kRight;
        if (d.x * d.x + d.z * d.z > 1e-6f * glm::dot(d, d)) {
            EXPECT_NEAR(right.y, 0.0f, 2e-5f);
            EXPECT_GT((q * math::kUp).y, -1e-6f);
        }
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(math::lookRotation(Vec3(nan, 0, 1)), math::identity());
}

TEST(TransformTest, HierarchyWorldAndLocal) {
    Entity* parent = nullptr;
    Entity* child = nullptr;
    skytest::loadScene([&](Scene& s) {
        parent = &s.createEntity("P");
        child = &s.createEntity("C", &parent->transform());
    });
    Transform& p = parent->transform();
    Transform& c = child->transform();
    p.setPosition({10, 0, 0});
    p.setEulerAngles({0, 90, 0});
    p.setLocalScale({2, 2, 2});
    c.setLocalPosition({0, 0, 1});
    expectNear(c.position(), {12, 0, 0});
    expectNear(c.forward(), {1, 0, 0});
    expectNear(p.inverseTransformPoint(c.position()), {0, 0, 1});
    c.setPosition({10, 5, 0});
    expectNear(c.localPosition(), {0, 2.5f, 0});
    // Re-parenting keeps the world pose by default.
    c.setParent(nullptr);
    expectNear(c.position(), {10, 5, 0});
    expectNear(c.forward(), {1, 0, 0});
    c.setParent(&p, false);
    expectNear(c.localPosition(), {10, 5, 0});
}

TEST(TransformTest, LookAtPointsForwardAtTarget) {
    Entity* e = nullptr;
    skytest::loadScene([&](Scene& s) { e = &s.createEntity("E"); });
    e->transform().setPosition({1, 1, 1});
    e->transform().lookAt(Vec3(1, 1, 5));
    expectNear(e->transform().forward(), {0, 0, 1});
    e->transform().lookAt(Vec3(-3, 1, 1));
    expectNear(e->transform().forward(), {-1, 0, 0});
    expectNear(e->transform().up(), {0, 1, 0});
}

TEST(TransformTest, ReparentingUnderOwnDescendantIsRefused) {
    Entity* a = nullptr;
    Entity* b = nullptr;
    skytest::loadScene([&](Scene& s) {
        a = &s.createEntity("A");
        b = &s.createEntity("B", &a->transform());
    });
    a->transform().setParent(&b->transform());
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_EQ(b->transform().parent(), &a->transform());
}
