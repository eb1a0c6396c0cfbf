// Sweeps leave out boxes the swept shape stays clear of before Bullet's iterative sweep runs: the
// answers must be those of the full sweep, which a box carried by a body still gets.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "support/PhysicsFixture.h"
#include "platform/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsQueries.h"
#include "platform/physics/RigidBody.h"

namespace sky {
namespace {

constexpr int kStatic = 8;
constexpr int kCarried = 9;

class PhysicsSweepClearance : public skytest::PhysicsFixture {
protected:
    // The same wall twice: a static box, and a box on a kinematic body (never left out).
    void SetUp() override {
        PhysicsFixture::SetUp();
        load([](Scene& s) {
            for (int layer : {kStatic, kCarried}) {
                Entity& e = s.createEntity(layer == kStatic ? "Wall" : "CarriedWall");
                e.layer = layer;
                e.transform().setPosition({5, 2, 0});
                e.transform().setRotation(math::angleAxis(20, math::kUp));
                if (layer == kCarried) e.addComponent<RigidBody>().setKinematic(true);
                e.addComponent<BoxCollider>(Vec3(2, 4, 10));
            }
        });
        steps(1);
    }
};

TEST_F(PhysicsSweepClearance, NearMissesAndGrazesAnswerAsTheFullSweep) {
    // The wall's face toward -x, in the world: its normal and a point on it.
    const Quat turn = math::angleAxis(20, math::kUp);
    const Vec3 normal = turn * Vec3(-1, 0, 0);
    const Vec3 along = turn * Vec3(0, 0, 1);
    const Vec3 face = Vec3(5, 2, 0) + normal * 1.0f;
    struct Case {
        float clearance, approach;   // gap between shape and face; how much the sweep turns into it
    };
    const Case cases[] = {{0.0005f, 0}, {0.002f, 0}, {0.009f, 0}, {0.011f, 0}, {0.02f, 0}, {0.3f, 0},
                          {0.02f, 0.01f}, {0.011f, 0.02f}, {0.05f, 0.1f}, {0.3f, -0.2f}};
    int hits = 0;
    for (const Case& c : cases) {
        for (float radius : {0.2f, 0.4f}) {
            SCOPED_TRACE(testing::Message() << "clearance " << c.clearance << " approach " << c.approach << " radius " << radius);
            const Vec3 centre = face + normal * (radius + c.clearance) - along * 3.0f;
            const Vec3 dir = math::normalized(along - normal * c.approach);
            auto capsule = [&](int layer) {
                return physics::capsuleCast(centre - Vec3(0, 0.5f, 0), centre + Vec3(0, 0.5f, 0), radius, dir, 6,
                                            LayerMask::of(layer));
            };
            auto sphere = [&](int layer) { return physics::sphereCast(centre, radius, dir, 6, LayerMask::of(layer)); };
            const std::optional<RayHit> pairs[][2] = {{capsule(kStatic), capsule(kCarried)}, {sphere(kStatic), sphere(kCarried)}};
            // Closing at `approach` per metre along the face, the gap is gone after this far.
            const float expected = c.clearance * std::sqrt(1 + c.approach * c.approach) / c.approach;
            for (const auto& pair : pairs) {
                ASSERT_EQ(pair[0].has_value(), pair[1].has_value()) << "hit or miss as the full sweep";
                ASSERT_EQ(pair[0].has_value(), c.approach > 0 && c.clearance > 0.001f);
                if (!pair[0]) continue;
                ++hits;
                // Bullet's sweep stops within a millimetre of the touch, carried or not.
                EXPECT_NEAR(pair[0]->distance, expected, 1e-3f);
                EXPECT_NEAR(pair[1]->distance, expected, 1e-3f);
                EXPECT_EQ(pair[0]->entity->name, "Wall");
            }
        }
    }
    EXPECT_GT(hits, 4) << "the cases that turn into the wall hit it";
}

} // namespace
} // namespace sky
