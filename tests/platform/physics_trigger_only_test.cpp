// Kinematic bodies that nothing dynamic can meet stay out of Bullet's pair search and find their
// triggers another way: they must enter, stay and leave as before, report their speed, be found by
// queries, and go back into the pair search the moment a dynamic body they can meet appears.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/PhysicsFixture.h"
#include "platform/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsQueries.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace sky {
namespace {

// The layers are kept apart so that a test can switch the matrix entry between walkers and crates,
// and so that a query masked with kWalkers leaves the crates out.
constexpr int kWalkers = 8;
constexpr int kCrates = 12;

// Each callback adds one "kind:name" string in order of arrival, so tests can count exact strings
// or look at the last one. The name is that of the entity holding the collider: a walker's child
// box reports as "Arm", not as the walker.
class Counter final : public Behaviour {
    SKY_COMPONENT(Counter, Behaviour)
public:
    std::vector<std::string> events;
    void onTriggerEnter(Collider& c) override { events.push_back("enter:" + c.entity().name); }
    void onTriggerExit(Collider& c) override { events.push_back("exit:" + c.entity().name); }
    void onTriggerStay(Collider& c) override { events.push_back("stay:" + c.entity().name); }
};
SKY_METHODS(Counter) {}

class PhysicsTriggerOnly : public skytest::PhysicsFixture {
protected:
    // The body is kinematic, so tests move a walker by writing its transform and then stepping.
    // The capsule sits on the same entity as the body, so its events carry the walker's own name.
    static Entity& walker(Scene& s, const std::string& name, const Vec3& at) {
        Entity& e = s.createEntity(name);
        e.layer = kWalkers;
        e.transform().setPosition(at);
        e.addComponent<RigidBody>().setKinematic(true);
        e.addComponent<CapsuleCollider>(0.4f, 1.8f);
        return e;
    }
    // Gravity is off because no floor is loaded: the crate stays at its height, and a change in
    // its x comes from a push.
    static RigidBody& crate(Scene& s, const Vec3& at) {
        Entity& e = s.createEntity("Crate");
        e.layer = kCrates;
        e.transform().setPosition(at);
        auto& b = e.addComponent<RigidBody>();
        b.setUseGravity(false);
        e.addComponent<BoxCollider>(Vec3(1));
        return b;
    }
    static int count(const std::vector<std::string>& v, const std::string& e) {
        return static_cast<int>(std::count(v.begin(), v.end(), e));
    }
};

TEST_F(PhysicsTriggerOnly, WalkersMeetStaticAndCarriedTriggersAndReportTheirSpeed) {
    Entity *a = nullptr, *zone = nullptr;
    load([&](Scene& s) {
        zone = &s.createEntity("Zone");
        zone->transform().setPosition({5, 0, 0});
        zone->addComponent<BoxCollider>(Vec3(2)).setTrigger(true);
        zone->addComponent<Counter>();
        a = &walker(s, "A", {0, 0, 0});
        // Sense has no body of its own, so its sphere belongs to A's body, and what it meets is
        // heard by the Counter on A. With radius 3 around x = 0 it takes in B at 2 but not Far at
        // 20.
        Entity& sense = s.createEntity("Sense", &a->transform());
        sense.layer = Layers::kSensor;
        sense.addComponent<SphereCollider>(3.0f).setTrigger(true);
        a->addComponent<Counter>();
        walker(s, "B", {2, 0, 0});
        walker(s, "Far", {20, 0, 0});
    });
    steps(1);
    auto& seen = a->getComponent<Counter>()->events;
    EXPECT_EQ(count(seen, "enter:B"), 1) << "a carried trigger finds another walker";
    EXPECT_EQ(count(seen, "enter:A"), 0) << "but never its own body";
    EXPECT_EQ(count(seen, "enter:Far"), 0);
    // Through the zone and on to Far.
    for (int i = 0; i < 90; ++i) {
        // Ninety moves of 0.2 m take A from x = 0 to 18. Zone spans 4 to 6, so the capsule of
        // radius 0.4 overlaps it from about 3.6 to 6.4, some 14 steps. At the end B is 16 m
        // behind, outside the sphere, and Far is 2 m ahead, inside it.
        a->transform().translate({0.2f, 0, 0}, Space::World);
        steps(1);
    }
    // The speed comes from the transform moves, as no velocity is ever set on A: 0.2 m in a step
    // of 0.02 s is 10 m/s.
    EXPECT_NEAR(a->getComponent<RigidBody>()->velocity().x, 10.0f, 1e-3f);
    auto& zoneSeen = zone->getComponent<Counter>()->events;
    EXPECT_EQ(count(zoneSeen, "enter:A"), 1);
    EXPECT_EQ(count(zoneSeen, "exit:A"), 1) << "walked in and out again";
    EXPECT_GT(count(zoneSeen, "stay:A"), 3);
    EXPECT_EQ(count(zoneSeen, "enter:B"), 0);
    EXPECT_EQ(count(seen, "exit:B"), 1);
    EXPECT_EQ(count(seen, "enter:Far"), 1);
    auto hit = physics::rayCast({20, 0, -5}, {0, 0, 1}, 10, LayerMask::of(kWalkers));
    ASSERT_TRUE(hit) << "queries find walkers kept out of the pair search";
    EXPECT_EQ(hit->entity->name, "Far");
    // A has gone on to x = 18, so B, which never moved, is the one walker within half a metre of x
    // = 2.
    EXPECT_EQ(physics::overlapSphere({2, 0, 0}, 0.5f, LayerMask::of(kWalkers)).size(), 1u);
    EXPECT_TRUE(physics::sphereCast({2, 0, -5}, 0.2f, {0, 0, 1}, 10, LayerMask::of(kWalkers)));
}

// The walker's bounds in its tree follow its colliders: a limb moved away from the body (an arm
// swung out, on a child entity) must still meet a trigger at its new place.
TEST_F(PhysicsTriggerOnly, AColliderMovedOnItsBodyIsMetWhereItNowIs) {
    Entity *w = nullptr, *arm = nullptr, *zone = nullptr;
    load([&](Scene& s) {
        zone = &s.createEntity("Zone");
        zone->transform().setPosition({0, 0, 4});
        zone->addComponent<BoxCollider>(Vec3(1)).setTrigger(true);
        zone->addComponent<Counter>();
        w = &walker(s, "W", {0, 0, 0});
        arm = &s.createEntity("Arm", &w->transform());
        arm->layer = kWalkers;
        // The arm gets no RigidBody, so its box is part of W's body. It starts at the body's
        // centre, far from Zone, which spans z 3.5 to 4.5.
        arm->addComponent<BoxCollider>(Vec3(0.2f));
    });
    steps(2);
    auto& seen = zone->getComponent<Counter>()->events;
    EXPECT_EQ(count(seen, "enter:Arm"), 0);
    // W's own transform stays where it is, so bounds refreshed on body movement alone would miss
    // this. The arm's box now spans z 3.9 to 4.1, well inside the zone, and a single step has to
    // notice it.
    arm->transform().setLocalPosition({0, 0, 4});
    steps(1);
    EXPECT_EQ(count(seen, "enter:Arm"), 1) << "the arm reaches the zone, 4 m from the body";
    arm->transform().setLocalPosition({0, 0, 0});
    steps(1);
    EXPECT_EQ(count(seen, "exit:Arm"), 1);
}

TEST_F(PhysicsTriggerOnly, ADynamicBodyTheWalkersCanMeetBringsThemBackIntoThePairSearch) {
    Entity* w = nullptr;
    Scene* scene = nullptr;
    load([&](Scene& s) {
        scene = &s;
        w = &walker(s, "Walker", {0, 0, 0});
        Entity& zone = s.createEntity("Zone");
        zone.transform().setPosition({3, 0, 0});
        zone.addComponent<BoxCollider>(Vec3(1)).setTrigger(true);
        zone.addComponent<Counter>();
    });
    // The pair is switched off before the crate exists, so the first dynamic body in the scene is
    // one that the walker cannot meet.
    Layers::setCollision(kWalkers, kCrates, false);
    RigidBody& box = crate(*scene, {1.5f, 0.9f, 0});
    steps(1);
    for (int i = 0; i < 10; ++i) {
        w->transform().translate({0.05f, 0, 0}, Space::World);
        steps(1);
    }
    EXPECT_NEAR(box.transform().position().x, 1.5f, 1e-4f) << "the matrix keeps them apart";
    Layers::setCollision(kWalkers, kCrates, true);
    for (int i = 0; i < 10; ++i) {
        // The walker goes from x = 0.5 to 1.0, which carries its front, 0.4 ahead, to about 1.4.
        // The crate's near face began at 1.0, so its centre has to move on from 1.5.
        w->transform().translate({0.05f, 0, 0}, Space::World);
        steps(1);
    }
    EXPECT_GT(box.transform().position().x, 1.6f) << "now the walker pushes the crate";
    const float pushedTo = box.transform().position().x;
    // Without gravity or a floor to slow it, the pushed crate would coast on and spoil the
    // comparison with pushedTo.
    box.setVelocity(Vec3(0));
    // The layer changes on a live entity, and the matrix entry for the new layer is cleared before
    // the next step, so no step runs with the new layer still able to push the crate.
    w->layer = Layers::kDefault + 1;
    Layers::setCollision(Layers::kDefault + 1, kCrates, false);
    for (int i = 0; i < 20; ++i) {
        // Twenty moves of 0.1 m end at x = 3, in the middle of Zone, so the walker enters the
        // trigger while the crate is still there.
        w->transform().translate({0.1f, 0, 0}, Space::World);
        steps(1);
    }
    EXPECT_NEAR(box.transform().position().x, pushedTo, 0.05f) << "a layer it cannot meet: it walks through";
    scene->destroy(box.entity());
    steps(1);
    auto& zoneSeen = scene->find("Zone")->getComponent<Counter>()->events;
    // The count must still be one after the crate is destroyed: a walker already inside the zone
    // may not enter it a second time.
    EXPECT_EQ(count(zoneSeen, "enter:Walker"), 1);
    w->transform().setPosition({10, 0, 0});
    steps(1);
    EXPECT_EQ(count(zoneSeen, "exit:Walker"), 1) << "events go on after the crate has gone";
    EXPECT_EQ(zoneSeen.back(), "exit:Walker");
}

} // namespace
} // namespace sky
