// Static colliders keep their broadphase bounds from one script move to the next instead of having
// them refreshed every step: moved ones must still meet bodies, and resting ones go on doing so.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/PhysicsFixture.h"
#include "platform/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace sky {
namespace {

class Log final : public Behaviour {
    SKY_COMPONENT(Log, Behaviour)
public:
    std::vector<std::string> events;
    void onTriggerEnter(Collider& c) override { events.push_back("enter:" + c.entity().name); }
    void onTriggerExit(Collider& c) override { events.push_back("exit:" + c.entity().name); }
    void onCollisionEnter(const Collision& c) override { events.push_back("hit:" + c.entity->name); }
};
SKY_METHODS(Log) {}

class PhysicsStaticBounds : public skytest::PhysicsFixture {};

TEST_F(PhysicsStaticBounds, ScriptMovedStaticCollidersMeetBodies) {
    Entity *ball = nullptr, *zone = nullptr, *floor = nullptr, *pad = nullptr;
    load([&](Scene& s) {
        ball = &s.createEntity("Ball");
        ball->transform().setPosition({0, 5, 0});
        ball->addComponent<RigidBody>();
        ball->addComponent<SphereCollider>(0.5f);
        ball->addComponent<Log>();
        zone = &s.createEntity("Zone");
        zone->transform().setPosition({50, 0, 0});
        zone->addComponent<BoxCollider>(Vec3(2)).setTrigger(true);
        floor = &s.createEntity("Floor");
        floor->transform().setPosition({80, 0, 0});
        floor->addComponent<BoxCollider>(Vec3(10, 1, 10));
        pad = &s.createEntity("Pad");   // rests where the ball ends up, never moved
        pad->transform().setPosition({0, -20, 0});
        pad->addComponent<BoxCollider>(Vec3(4, 1, 4)).setTrigger(true);
    });
    auto& seen = ball->getComponent<Log>()->events;
    steps(10);
    EXPECT_TRUE(seen.empty());
    // Slid under the falling ball while it is in the air, long after the floor's bounds were made.
    floor->transform().setPosition({0, 0, 0});
    steps(100);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "hit:Floor"), 1) << "the ball lands on the moved floor";
    EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.1f);
    zone->transform().setPosition(ball->transform().position());
    steps(2);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "enter:Zone"), 1);
    zone->transform().setPosition({50, 0, 0});
    steps(2);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "exit:Zone"), 1);
    // Away goes the floor: the ball falls onto the pad that never moved.
    floor->transform().setPosition({80, 0, 0});
    ball->getComponent<RigidBody>()->wakeUp();
    steps(150);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "enter:Pad"), 1) << "bounds made once still meet bodies";
}

} // namespace
} // namespace sky
