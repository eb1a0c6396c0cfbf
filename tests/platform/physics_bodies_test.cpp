// Rigid bodies: forces in each mode, gravity, locks, sleeping and the transform sync both ways.
#include <gtest/gtest.h>

#include <functional>

#include "support/PhysicsFixture.h"
#include "platform/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsQueries.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace sky {
namespace {

// Each test builds a few bodies, acts on them between physics steps and compares the result with
// values worked out by hand. One step is 0.02 s, so steps(50) is one second. ball() makes a sphere
// without gravity unless asked, so that a push is the only thing that changes its speed. The
// teardown test at the end goes another way: it owns its Scene directly, steps it once and frees
// it without the engine.
class PhysicsBodies : public skytest::PhysicsFixture {
protected:
    static RigidBody& ball(Scene& s, const std::string& name, const Vec3& at, float mass, bool gravity = false) {
        Entity& e = s.createEntity(name);
        e.transform().setPosition(at);
        e.addComponent<SphereCollider>(0.5f);
        RigidBody& b = e.addComponent<RigidBody>();
        b.setMass(mass);
        b.setUseGravity(gravity);
        b.setAngularDrag(0);
        return b;
    }
};

TEST_F(PhysicsBodies, VelocityChangeIgnoresMassAndImpulseDoesNot) {
    RigidBody *light = nullptr, *heavy = nullptr;
    load([&](Scene& s) {
        light = &ball(s, "Light", {0, 0, 0}, 1);
        heavy = &ball(s, "Heavy", {10, 0, 0}, 10);
    });
    // The speeds follow from a push of 2. Mass divides it for Impulse (2 / 10 = 0.2) and Force,
    // and the step's length scales the continuous modes: 2 / 10 * 0.02 = 0.004 for the heavy ball.
    struct Case {
        ForceMode mode;
        float lightSpeed, heavySpeed;   // after one push of 2 along x
    };
    const Case cases[] = {
        {ForceMode::VelocityChange, 2.0f, 2.0f},
        {ForceMode::Impulse, 2.0f, 0.2f},
        // Continuous modes act over one 0.02 s step.
        {ForceMode::Acceleration, 0.04f, 0.04f},
        {ForceMode::Force, 0.04f, 0.004f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // Both balls start each case from rest, so the speeds of one mode do not add to those of
        // the next.
        light->setVelocity(Vec3(0));
        heavy->setVelocity(Vec3(0));
        light->addForce({2, 0, 0}, c.mode);
        heavy->addForce({2, 0, 0}, c.mode);
        steps(1);
        EXPECT_NEAR(light->velocity().x, c.lightSpeed, 1e-4f);
        EXPECT_NEAR(heavy->velocity().x, c.heavySpeed, 1e-4f);
        // A second step without a push: a force still in effect would double the speed in the
        // continuous modes.
        steps(1);
        EXPECT_NEAR(light->velocity().x, c.lightSpeed, 1e-4f) << "forces last one step only";
    }
}

TEST_F(PhysicsBodies, GravityPullsDownAtNineEightyOne) {
    RigidBody *falling = nullptr, *floating = nullptr;
    load([&](Scene& s) {
        falling = &ball(s, "Falling", {0, 100, 0}, 2, true);
        floating = &ball(s, "Floating", {5, 100, 0}, 2, false);
    });
    steps(50);
    EXPECT_NEAR(falling->velocity().y, -9.81f, 1e-3f);
    // One second of fall is 4.905 m on paper. Adding up 50 steps with the speed updated first
    // gives 5.00 m, and the tolerance of 0.15 covers that difference.
    EXPECT_NEAR(falling->entity().transform().position().y, 100 - 0.5f * 9.81f, 0.15f) << "the transform follows";
    EXPECT_NEAR(floating->velocity().y, 0, 1e-6f);
    EXPECT_NEAR(floating->entity().transform().position().y, 100, 1e-6f);
    floating->setUseGravity(true);
    steps(1);
    // One step from rest gives 9.81 * 0.02 = 0.196 m/s, so the earlier second without gravity is
    // not made up for.
    EXPECT_NEAR(floating->velocity().y, -9.81f * 0.02f, 1e-4f);
}

TEST_F(PhysicsBodies, SettingTheTransformTeleportsADynamicBody) {
    RigidBody* b = nullptr;
    load([&](Scene& s) { b = &ball(s, "Ball", {0, 0, 0}, 1); });
    b->setVelocity({1, 0, 0});
    steps(10);
    EXPECT_NEAR(b->transform().position().x, 0.2f, 1e-4f);
    b->transform().setPosition({50, 0, 0});
    steps(1);
    // The step starts from the new place and adds its own move of 1 * 0.02 m.
    EXPECT_NEAR(b->position().x, 50.02f, 1e-4f) << "teleported, velocity kept";
    EXPECT_NEAR(b->velocity().x, 1, 1e-5f);
    EXPECT_TRUE(physics::rayCast({50.02f, 5, 0}, {0, -1, 0}, 10)) << "and its collider went along";
}

TEST_F(PhysicsBodies, FrozenRotationKeepsACapsuleUpright) {
    RigidBody *upright = nullptr, *free = nullptr;
    load([&](Scene& s) {
        for (int i = 0; i < 2; ++i) {
            Entity& e = s.createEntity(i ? "Free" : "Upright");
            e.transform().setPosition({i * 5.0f, 0, 0});
            e.addComponent<CapsuleCollider>(0.4f, 1.8f);
            RigidBody& b = e.addComponent<RigidBody>();
            b.setUseGravity(false);
            (i ? free : upright) = &b;
        }
        // x and z are locked and y stays free, so the capsule may turn about its axis but not tip
        // over.
        upright->setFreezeRotation(AxisLock{true, false, true});
    });
    // Both get the same push, 0.8 m above the centre along x. That turns a body about z, one of
    // the locked axes.
    for (RigidBody* b : {upright, free}) b->addForceAtPosition({10, 0, 0}, b->position() + Vec3(0, 0.8f, 0), ForceMode::Impulse);
    steps(20);
    EXPECT_GT(math::angle(free->transform().up(), math::kUp), 10.0f) << "an off-centre push tips a free body";
    EXPECT_NEAR(math::angle(upright->transform().up(), math::kUp), 0.0f, 1e-3f);
    EXPECT_GT(upright->velocity().x, 1.0f) << "it still moves";
}

TEST_F(PhysicsBodies, KinematicBodiesFollowTheirTransformAndPushDynamicOnes) {
    RigidBody *pusher = nullptr, *crate = nullptr;
    load([&](Scene& s) {
        Entity& p = s.createEntity("Pusher");
        p.addComponent<BoxCollider>(Vec3(1));
        pusher = &p.addComponent<RigidBody>();
        pusher->setKinematic(true);
        crate = &ball(s, "Crate", {1.5f, 0, 0}, 1);
    });
    // 25 moves of 5 cm take the pusher to 1.25 m and its front face to 1.75. The ball's near side
    // starts at 1.0, so it has to give way.
    for (int i = 0; i < 25; ++i) {
        pusher->transform().translate({0.05f, 0, 0}, Space::World);
        steps(1);
    }
    EXPECT_NEAR(pusher->position().x, 1.25f, 1e-4f);
    EXPECT_GT(crate->transform().position().x, 1.7f) << "pushed along";
    // 0.05 m in each 0.02 s step is 2.5 m/s, worked out from the moves, as no velocity was set.
    EXPECT_NEAR(pusher->velocity().x, 2.5f, 1e-3f) << "a kinematic body reports the speed its moves give it";
    pusher->setKinematic(false);
    // Gravity is switched off as well, so that the upward speed after the step is that of the push
    // alone.
    pusher->setUseGravity(false);
    pusher->addForce({0, 3, 0}, ForceMode::VelocityChange);
    steps(1);
    EXPECT_NEAR(pusher->velocity().y, 3, 1e-4f) << "dynamic again";
}

TEST_F(PhysicsBodies, RestingBodiesFallAsleepAndWakeWhenPushed) {
    RigidBody* crate = nullptr;
    load([&](Scene& s) {
        Entity& ground = s.createEntity("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>(Vec3(20, 1, 20));
        Entity& c = s.createEntity("Crate");
        c.transform().setPosition({0, 0.5f, 0});
        c.addComponent<BoxCollider>(Vec3(1));
        crate = &c.addComponent<RigidBody>();
    });
    // Four seconds at rest on the ground give the crate time to fall asleep.
    steps(200);
    EXPECT_TRUE(crate->isSleeping());
    crate->addForce({0, 5, 0}, ForceMode::VelocityChange);
    // Checked before any step: the push itself wakes the body.
    EXPECT_FALSE(crate->isSleeping());
    steps(5);
    // At 5 m/s upward, 0.1 s lifts the crate by more than 0.4 m from its start at 0.5, so it
    // really left the ground.
    EXPECT_GT(crate->transform().position().y, 0.6f);
}

TEST_F(PhysicsBodies, CollidersJoinAndLeaveTheirBody) {
    Entity* e = nullptr;
    load([&](Scene& s) {
        e = &s.createEntity("Thing");
        e->addComponent<BoxCollider>(Vec3(1));
    });
    // Null stands both for a hit on a static collider and for no hit at all. The last check of the
    // test casts the ray again to show that the collider is still there.
    auto hitBody = [] {
        auto h = physics::rayCast({0, 5, 0}, {0, -1, 0}, 10);
        return h ? h->body : nullptr;
    };
    EXPECT_EQ(hitBody(), nullptr) << "static first";
    RigidBody& b = e->addComponent<RigidBody>();
    b.setUseGravity(false);
    // No step runs between adding the body and this query, so the collider must change hands at
    // once. The same holds for disabling below.
    EXPECT_EQ(hitBody(), &b) << "a body added at run time takes the collider";
    b.setEnabled(false);
    EXPECT_EQ(hitBody(), nullptr) << "and gives it back";
    b.setEnabled(true);
    e->removeComponent(b);
    steps(1);
    EXPECT_EQ(hitBody(), nullptr);
    EXPECT_TRUE(physics::rayCast({0, 5, 0}, {0, -1, 0}, 10));
}

TEST_F(PhysicsBodies, CopiesKeepTheConfigurationOnly) {
    Entity* copy = nullptr;
    load([&](Scene& s) {
        Entity& t = s.createTemplate("Crate");
        t.addComponent<BoxCollider>(Vec3(2)).setTrigger(true);
        RigidBody& b = t.addComponent<RigidBody>();
        b.setMass(7);
        b.setKinematic(true);
        copy = &s.instantiate(t, {3, 0, 0}, math::identity());
    });
    auto* b = copy->getComponent<RigidBody>();
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->registered());
    EXPECT_EQ(b->mass(), 7);
    EXPECT_TRUE(b->isKinematic());
    EXPECT_TRUE(copy->getComponent<BoxCollider>()->isTrigger());
    // Template and copy both have a box collider, so a count of one shows that only the copy was
    // put in the world.
    EXPECT_EQ(engine().scene()->system<PhysicsWorld>().colliderCount(), 1u) << "the template is not in the world";
}

TEST_F(PhysicsBodies, BadValuesAreRefused) {
    RigidBody* b = nullptr;
    load([&](Scene& s) { b = &ball(s, "Ball", {0, 0, 0}, 3); });
    b->setMass(-1);
    b->setMass(std::nanf(""));
    // Neither the negative mass nor NaN replaces the 3 set before.
    EXPECT_EQ(b->mass(), 3);
    b->setVelocity({std::nanf(""), 0, 0});
    b->addForce({INFINITY, 0, 0});
    steps(1);
    // The ball has no gravity, so exact zero after a step means that both the velocity and the
    // force were dropped. One NaN or infinity let in would spread to the position.
    EXPECT_EQ(b->velocity(), Vec3(0));
}

} // namespace
} // namespace sky

namespace sky {
namespace {

// A scene freed without its unload runs no disable callbacks: the components leave the world from
// their destructors, in whatever order the entities go.
TEST(PhysicsTeardown, SceneFreedWithoutUnloadLeavesNothingBehind) {
    engine().resetAll();
    // The body is added before its collider in the first round and after it in the second, so the
    // members are torn down in both orders.
    for (int order = 0; order < 2; ++order) {
        auto scene = std::make_unique<Scene>("Loose", 0);
        Entity& parent = scene->createEntity("Parent");
        if (order == 0) parent.addComponent<RigidBody>();
        parent.addComponent<BoxCollider>(Vec3(1));
        if (order == 1) parent.addComponent<RigidBody>();
        Entity& child = scene->createEntity("Child", &parent.transform());
        // The child has no body of its own but hangs below the parent that has one. Its two
        // spheres, the parent's box and the loose capsule make the four colliders counted below.
        child.addComponent<SphereCollider>(0.5f);
        child.addComponent<SphereCollider>(2.0f).setTrigger(true);
        Entity& loose = scene->createEntity("Loose");
        loose.addComponent<CapsuleCollider>(0.5f, 2.0f);
        scene->finishBuilding();
        PhysicsWorld& world = scene->system<PhysicsWorld>();
        EXPECT_EQ(world.colliderCount(), 4u);
        EXPECT_EQ(world.bodyCount(), 1u);
        // One step puts the colliders and the body to use in the simulation before they are torn
        // down.
        scene->fixedStep(Clock::kFixedStep);
        // Frees the scene with its entities and its world in one go. Nothing is checked after
        // this: the test is that the destructors run through in either order.
        scene.reset();
    }
}

} // namespace
} // namespace sky
