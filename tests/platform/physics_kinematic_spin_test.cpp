// A kinematic body's speed and spin come from its moves; a body kept out of Bullet's pair search
// works its spin out only when asked, and must answer exactly as one inside it.
#include <gtest/gtest.h>

#include <cmath>

#include "support/PhysicsFixture.h"
#include "platform/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace sky {
namespace {

constexpr int kWalkers = 8;
constexpr int kCrates = 12;

struct Reading {
    Vec3 velocity{0}, spin{0}, rim{0};
};

class PhysicsKinematicSpin : public skytest::PhysicsFixture {
protected:
    // A walker turning 90 degrees a second while it moves 2 m/s along x; with `crate`, a dynamic
    // body it can meet far away keeps it in Bullet's pair search. Readings after each of `n` steps.
    static std::vector<Reading> walk(bool crate, int n, bool syncBetween = false) {
        engine().resetAll();
        Layers::reset();
        RigidBody* body = nullptr;
        load([&](Scene& s) {
            Entity& w = s.createEntity("Walker");
            w.layer = kWalkers;
            body = &w.addComponent<RigidBody>();
            body->setKinematic(true);
            w.addComponent<CapsuleCollider>(0.4f, 1.8f);
            if (crate) {
                Entity& c = s.createEntity("Crate");
                c.layer = kCrates;
                c.transform().setPosition({50, 0, 0});
                c.addComponent<RigidBody>().setUseGravity(false);
                c.addComponent<BoxCollider>(Vec3(1));
            }
        });
        std::vector<Reading> out;
        Transform& t = body->transform();
        for (int i = 0; i < n; ++i) {
            const bool turning = i < n / 2;
            t.translate({2 * Clock::kFixedStep, 0, 0}, Space::World);
            if (turning) t.rotate({0, 90 * Clock::kFixedStep, 0}, Space::World);
            steps(1);
            if (syncBetween) {
                // A move after the step, pushed into the physics at once: the speed is still the step's.
                t.rotate({0, 45, 0}, Space::World);
                engine().scene()->system<PhysicsWorld>().syncTransforms();
            }
            out.push_back({body->velocity(), body->angularVelocity(), body->pointVelocity(t.position() + Vec3(0, 0, 1))});
        }
        return out;
    }
};

TEST_F(PhysicsKinematicSpin, InAndOutOfThePairSearchTheSameSpeedAndSpin) {
    constexpr int n = 20;
    const auto out = walk(false, n);
    const auto in = walk(true, n);
    ASSERT_EQ(out.size(), in.size());
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(out[i].velocity, in[i].velocity);
        EXPECT_EQ(out[i].spin, in[i].spin);
        EXPECT_EQ(out[i].rim, in[i].rim);
    }
    // Skip the first step: the walker's first move counts from where it was registered.
    EXPECT_NEAR(out[3].velocity.x, 2.0f, 1e-3f);
    EXPECT_NEAR(out[3].spin.y, std::acos(-1.0f) / 2, 1e-3f);
    EXPECT_NEAR(out[3].rim.x, 2.0f + std::acos(-1.0f) / 2, 1e-3f) << "a point 1 m ahead swings sideways";
    EXPECT_NEAR(glm::length(out[n - 1].spin), 0.0f, 1e-4f) << "it stopped turning";
}

TEST_F(PhysicsKinematicSpin, AMovePushedInBetweenStepsLeavesTheStepsSpin) {
    constexpr int n = 8;
    const auto out = walk(false, n, true);
    const auto in = walk(true, n, true);
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(out[i].spin, in[i].spin);
        EXPECT_EQ(out[i].velocity, in[i].velocity);
    }
}

} // namespace
} // namespace sky
