// Ray casts, sweeps and overlaps against the physics world: the corners where queries go wrong.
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

class PhysicsQueries : public skytest::PhysicsFixture {
protected:
    // Adds no collider, so the caller can chain the one it wants onto the returned entity. The
    // layer is already set by then.
    static Entity& place(Scene& s, const std::string& name, const Vec3& at, int layer = Layers::kDefault) {
        Entity& e = s.createEntity(name);
        e.transform().setPosition(at);
        e.layer = layer;
        return e;
    }
    // The frame lasts exactly one fixed step, so that a changed transform reaches the physics.
    static void step() { engine().frame(Clock::kFixedStep); }
};

enum class Shape { Box, Sphere, Capsule };

// Each shape centred at z = 10 with its near surface at z = 9.
void addShape(Entity& e, Shape shape) {
    // The sizes differ in meaning but all reach 1 m from the centre along z: half of a 2 m box, a
    // radius of 1, and half of a capsule whose height of 2 includes its caps. One set of expected
    // distances then fits every shape.
    switch (shape) {
    case Shape::Box: e.addComponent<BoxCollider>(Vec3(2)); break;
    case Shape::Sphere: e.addComponent<SphereCollider>(1.0f); break;
    // Lying along z so that its cap faces the ray.
    case Shape::Capsule: e.addComponent<CapsuleCollider>(0.5f, 2.0f, Vec3(0), CapsuleAxis::Z); break;
    }
}

// Each TEST_P below runs once per shape, because a ray is tested against each kind by different
// geometry and the edge cases must agree.
class EachShape : public PhysicsQueries, public ::testing::WithParamInterface<Shape> {};

TEST_P(EachShape, RayStartingInsideAColliderIgnoresItAndHitsWhatLiesBeyond) {
    load([&](Scene& s) {
        addShape(place(s, "Around", {0, 0, 0}), GetParam());
        addShape(place(s, "Beyond", {0, 0, 10}), GetParam());
    });
    auto hit = physics::rayCast({0, 0, 0}, {0, 0, 1}, 50);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->entity->name, "Beyond");
    // The far shape is centred at 10 and reaches back 1 m, so the distance is 9. A hit on the far
    // wall of the surrounding shape would give 1.
    EXPECT_NEAR(hit->distance, 9.0f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);

    // Also when nothing lies beyond, and for the all-hits query.
    auto back = physics::rayCast({0, 0, 0}, {0, 0, -1}, 50);
    // The streamed text is evaluated only when the check fails, which is when there is a hit to
    // read the name from.
    EXPECT_FALSE(back) << "hit " << back->entity->name;
    auto all = physics::rayCastAll({0, 0, 0}, {0, 0, 1}, 50);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].entity->name, "Beyond");
}

TEST_P(EachShape, HitExactlyAtTheMaximumDistanceCounts) {
    load([&](Scene& s) { addShape(place(s, "Target", {0, 0, 10}), GetParam()); });
    // The end of the ray is inclusive. The check at 8.99 shows that this is not just a generous
    // tolerance.
    EXPECT_TRUE(physics::rayCast({0, 0, 0}, {0, 0, 1}, 9.0f)) << "surface exactly at the end of the ray";
    EXPECT_FALSE(physics::rayCast({0, 0, 0}, {0, 0, 1}, 8.99f));
    auto hit = physics::rayCast({0, 0, 0}, {0, 0, 1}, 9.0f);
    ASSERT_TRUE(hit);
    // Rounding must not report a hit farther away than the caller allowed.
    EXPECT_LE(hit->distance, 9.0f);
    // lineCast takes an end point in place of a direction and length, and must treat that end the
    // same way.
    EXPECT_TRUE(physics::lineCast({0, 0, 0}, {0, 0, 9}));
    EXPECT_FALSE(physics::lineCast({0, 0, 0}, {0, 0, 8.99f}));
}

INSTANTIATE_TEST_SUITE_P(Shapes, EachShape, ::testing::Values(Shape::Box, Shape::Sphere, Shape::Capsule),
                         [](const auto& info) {
                             // Gives readable test names in place of 0, 1 and 2. A new Shape needs
                             // a case here, because test names have to be unique.
                             switch (info.param) {
                             case Shape::Box: return std::string("Box");
                             case Shape::Sphere: return std::string("Sphere");
                             case Shape::Capsule: return std::string("Capsule");
                             }
                             // Not reached for the listed shapes; it gives the lambda a return
                             // value on every path.
                             return std::string("?");
                         });

TEST_F(PhysicsQueries, MasksIncludeOrExcludeTheSensorLayer) {
    load([&](Scene& s) {
        // The sensor stands in front of the wall, so the name that is hit shows whether the mask
        // let the sensor layer through.
        place(s, "Sensor", {0, 0, 5}, Layers::kSensor).addComponent<BoxCollider>(Vec3(1));
        place(s, "Wall", {0, 0, 10}).addComponent<BoxCollider>(Vec3(1));
    });
    struct Case {
        const char* what;
        LayerMask mask;
        // Null means that the ray must hit nothing.
        const char* expected;
    };
    const Case cases[] = {
        {"default mask", LayerMask::defaultQuery(), "Wall"},
        {"everything", LayerMask::everything(), "Sensor"},
        {"the sensor layer alone", LayerMask::of(Layers::kSensor), "Sensor"},
        {"by name", LayerMask::fromNames({"Sensor", "Default"}), "Sensor"},
        {"everything but the sensor layer", LayerMask::everything().without(Layers::kSensor), "Wall"},
        {"default only", LayerMask::of(Layers::kDefault), "Wall"},
        {"nothing", LayerMask::none(), nullptr},
    };
    for (const Case& c : cases) {
        auto hit = physics::rayCast({0, 0, 0}, {0, 0, 1}, 100, c.mask);
        if (!c.expected) {
            EXPECT_FALSE(hit) << c.what;
            // A case that expects a miss has no hit to look into, so it ends before the checks
            // that read one.
            continue;
        }
        ASSERT_TRUE(hit) << c.what;
        EXPECT_EQ(hit->entity->name, c.expected) << c.what;
    }
    EXPECT_FALSE(LayerMask::defaultQuery().contains(Layers::kSensor));
    EXPECT_TRUE(LayerMask::defaultQuery().contains(Layers::kDefault));
    // Layer 31 is not named in this test, yet it is included: the default mask leaves layers out
    // rather than listing the ones it wants.
    EXPECT_TRUE(LayerMask::defaultQuery().contains(31));
}

TEST_F(PhysicsQueries, TriggersAreHitOnlyWhenAsked) {
    load([&](Scene& s) {
        place(s, "Trigger", {0, 0, 5}).addComponent<SphereCollider>(1.0f).setTrigger(true);
        place(s, "Wall", {0, 0, 10}).addComponent<BoxCollider>(Vec3(1));
    });
    // The trigger's surface at z = 4 is nearer than the wall's at 9.5, so a hit on the wall means
    // that the trigger was passed over.
    EXPECT_EQ(physics::rayCast({0, 0, 0}, {0, 0, 1})->entity->name, "Wall");
    EXPECT_EQ(physics::rayCast({0, 0, 0}, {0, 0, 1}, 100, LayerMask::defaultQuery(), QueryTriggers::Collide)->entity->name,
              "Trigger");
    EXPECT_EQ(physics::overlapSphere({0, 0, 5}, 0.5f).size(), 0u);
    // The mask and the trigger option are separate filters. Even a mask with every layer finds the
    // trigger only together with Collide.
    EXPECT_EQ(physics::overlapSphere({0, 0, 5}, 0.5f, LayerMask::everything(), QueryTriggers::Collide).size(), 1u);
}

TEST_F(PhysicsQueries, RayCastAllListsEachColliderOnceNearestFirst) {
    load([&](Scene& s) {
        // Created in the order 3, 1, 2, so a list in order of creation would fail. The near faces
        // lie at 9, 19 and 29, and the ray ends at 25.
        for (int i : {3, 1, 2}) place(s, "Box" + std::to_string(i), {0, 0, 10.0f * i}).addComponent<BoxCollider>(Vec3(2));
        // It spans x from 4 to 6, beside the ray but within its length, so only its sideways
        // position keeps it out.
        place(s, "Aside", {5, 0, 15}).addComponent<BoxCollider>(Vec3(2));
    });
    auto hits = physics::rayCastAll({0, 0, 0}, {0, 0, 1}, 25);
    ASSERT_EQ(hits.size(), 2u) << "the third box lies past the end";
    EXPECT_EQ(hits[0].entity->name, "Box1");
    EXPECT_NEAR(hits[0].distance, 9, 1e-3);
    EXPECT_EQ(hits[1].entity->name, "Box2");
    EXPECT_NEAR(hits[1].point.z, 19, 1e-3);
}

TEST_F(PhysicsQueries, OverlapSphereReportsEveryColliderInsideOnce) {
    load([&](Scene& s) {
        place(s, "Big", {0, 0, 0}).addComponent<BoxCollider>(Vec3(10));   // the sphere sits inside it
        // Its surface reaches back to x = 2.0, exactly the radius of the query below, so mere
        // touching counts as overlap.
        place(s, "Touching", {2.5f, 0, 0}).addComponent<SphereCollider>(0.5f);
        place(s, "Far", {5, 0, 0}).addComponent<SphereCollider>(0.5f);
        Entity& body = place(s, "Body", {0, 2, 0});
        body.addComponent<RigidBody>().setKinematic(true);
        body.addComponent<BoxCollider>(Vec3(1));
        body.addComponent<SphereCollider>(0.6f);
        place(s, "Enemy", {0, -2, 0}, 8).addComponent<BoxCollider>(Vec3(1));
    });
    std::vector<std::string> names;
    for (Collider* c : physics::overlapSphere({0, 0, 0}, 2.0f)) names.push_back(c->entity().name);
    // The order is compared too: here it is the order in which the colliders were created. "Body"
    // stands twice, once for its box and once for its sphere.
    EXPECT_EQ(names, (std::vector<std::string>{"Big", "Touching", "Body", "Body", "Enemy"}))
        << "both colliders of the body count; each collider once";
    EXPECT_EQ(physics::overlapSphere({0, 0, 0}, 2.0f, LayerMask::of(8)).size(), 1u);
    // This point is the centre of Far and also lies on the side of Big. Both are on the default
    // layer, so the same query on layer 8 finds nothing.
    EXPECT_TRUE(physics::checkSphere({5, 0, 0}, 0.1f));
    EXPECT_FALSE(physics::checkSphere({5, 0, 0}, 0.1f, LayerMask::of(8)));
}

TEST_F(PhysicsQueries, HitsOnABodysChildColliderNameTheColliderAndTheBody) {
    Entity* child = nullptr;
    load([&](Scene& s) {
        Entity& body = place(s, "Body", {0, 0, 10});
        body.addComponent<RigidBody>().setUseGravity(false);
        child = &s.createEntity("Arm", &body.transform());
        // Puts the arm at x = 3, z = 10 in the world. The body's own entity has no collider, so
        // only the arm can be hit.
        child->transform().setLocalPosition({3, 0, 0});
        child->addComponent<BoxCollider>(Vec3(1));
    });
    auto hit = physics::rayCast({3, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->entity, child);
    ASSERT_NE(hit->body, nullptr);
    EXPECT_EQ(hit->body->entity().name, "Body");
    // The arm's box is 1 m deep, so its near face is at 9.5.
    EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);
}

TEST_F(PhysicsQueries, StaticCollidersFollowTheirTransforms) {
    Entity* wall = nullptr;
    load([&](Scene& s) {
        wall = &place(s, "Wall", {0, 0, 10});
        wall->addComponent<BoxCollider>(Vec3(2));
    });
    // Changes only the transform. The physics keeps the wall at z = 10 until a sync, which is why
    // the next ray still measures 9.
    wall->transform().setPosition({0, 0, 20});
    EXPECT_NEAR(physics::rayCast({0, 0, 0}, {0, 0, 1})->distance, 9, 1e-3) << "queries see the last step";
    // Brings the new position in without a step, for code that moves something and queries it in
    // the same frame.
    physics::syncTransforms();
    EXPECT_NEAR(physics::rayCast({0, 0, 0}, {0, 0, 1})->distance, 19, 1e-3);
    wall->transform().setPosition({0, 0, 30});
    step();
    EXPECT_NEAR(physics::rayCast({0, 0, 0}, {0, 0, 1})->distance, 29, 1e-3) << "and each step syncs";
    wall->transform().setLocalScale(Vec3(2));
    step();
    // The 2 m box becomes 4 m deep and its centre stays at 30, so the near face moves from 29 to
    // 28.
    EXPECT_NEAR(physics::rayCast({0, 0, 0}, {0, 0, 1})->distance, 28, 1e-3) << "scale changes the shape";
}

TEST_F(PhysicsQueries, SweepsFindTheFirstSurfaceAndSkipWhatTheyStartIn) {
    load([&](Scene& s) {
        // Surrounds the start of both sweeps. Were it not skipped, it would be the first hit, at
        // distance 0.
        place(s, "Start", {0, 0, 0}).addComponent<BoxCollider>(Vec3(1));
        place(s, "Wall", {0, 0, 10}).addComponent<BoxCollider>(Vec3(2));
    });
    auto sphere = physics::sphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 50);
    ASSERT_TRUE(sphere);
    EXPECT_EQ(sphere->entity->name, "Wall");
    // The distance is how far the centre travels: the wall's face at 9 less the radius of 0.5. The
    // point lies on the face itself, so its z is 9.
    EXPECT_NEAR(sphere->distance, 8.5f, 1e-2f);
    EXPECT_NEAR(sphere->point.z, 9.0f, 1e-2f);
    // The two points are the centres of the capsule's caps. It sweeps sideways, so only its radius
    // counts: 9 - 0.4 = 8.6.
    auto capsule = physics::capsuleCast({0, -0.5f, 0}, {0, 0.5f, 0}, 0.4f, {0, 0, 1}, 50);
    ASSERT_TRUE(capsule);
    EXPECT_NEAR(capsule->distance, 8.6f, 1e-2f);
    // The sweep would need 8.5 to touch the wall and has only 8.0.
    EXPECT_FALSE(physics::sphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 8.0f));
}

TEST_F(PhysicsQueries, SphereCastAllListsEachColliderOnceNearestFirst) {
    load([&](Scene& s) {
        place(s, "Start", {0, 0, 0}).addComponent<BoxCollider>(Vec3(1));
        // Two colliders of one body: each is listed.
        Entity& body = place(s, "Body", {0, 0, 6});
        body.addComponent<RigidBody>().setKinematic(true);
        body.addComponent<SphereCollider>(0.5f);
        // The offset puts this box's centre at z = 7 and its face at 6.8, so the sweep meets it at
        // 6.3, after the body's sphere at 5.
        body.addComponent<BoxCollider>(Vec3(0.4f), Vec3(0, 0, 1));
        place(s, "Wall", {0, 0, 10}).addComponent<BoxCollider>(Vec3(2));
        place(s, "Beyond", {0, 0, 30}).addComponent<BoxCollider>(Vec3(2));
        // Its surface stays 0.4 m from the middle line, which a thin ray would miss. The centres
        // come 0.9 m apart, less than the two radii together, so the sweep touches it after about
        // 2.56 m.
        place(s, "Grazed", {0.9f, 0, 3}).addComponent<SphereCollider>(0.5f);   // the ray would miss it
    });
    auto hits = physics::sphereCastAll({0, 0, 0}, 0.5f, {0, 0, 1}, 20);
    std::vector<std::string> names;
    for (const RayHit& h : hits) names.push_back(h.entity->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Grazed", "Body", "Body", "Wall"}))
        << "not the box it starts in, nor what lies past the end";
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_NEAR(hits[1].distance, 5.0f, 1e-2f);
    // Same entity and same body, but two different colliders: results are kept apart by collider
    // and not merged per body.
    EXPECT_NE(hits[1].collider, hits[2].collider);
    EXPECT_NE(hits[1].body, nullptr);
    EXPECT_NEAR(hits[3].distance, 8.5f, 1e-2f);
    // The first touch comes after about 2.56 m, so a sweep of 2 m ends short of everything but the
    // box it starts in.
    EXPECT_TRUE(physics::sphereCastAll({0, 0, 0}, 0.5f, {0, 0, 1}, 2).empty());
    EXPECT_TRUE(physics::sphereCastAll({0, 0, 0}, 0, {0, 0, 1}, 20).empty()) << "a sphere needs a radius";
}

TEST_F(PhysicsQueries, BadInputFindsNothing) {
    load([&](Scene& s) { place(s, "Wall", {0, 0, 10}).addComponent<BoxCollider>(Vec3(2)); });
    // A direction without length, a negative range, a NaN and a negative radius each give an empty
    // result. The wall stands in the way so that a query which ignored the bad value would be
    // caught.
    EXPECT_FALSE(physics::rayCast({0, 0, 0}, {0, 0, 0}));
    EXPECT_FALSE(physics::rayCast({0, 0, 0}, {0, 0, 1}, -1));
    EXPECT_FALSE(physics::rayCast({0, 0, 0}, {0, 0, std::nanf("")}));
    EXPECT_TRUE(physics::overlapSphere({0, 0, 0}, -1).empty());
    // The counterpart to the bad input: a direction of length 5 is valid and needs no normalizing
    // by the caller, and an unlimited range is accepted.
    EXPECT_TRUE(physics::rayCast({0, 0, 0}, {0, 0, 5}, PhysicsWorld::kUnlimited)) << "direction need not be unit";
}

TEST_F(PhysicsQueries, BoundsAndClosestPointsUseTheWorldPose) {
    Entity* e = nullptr;
    load([&](Scene& s) {
        e = &place(s, "Box", {1, 2, 3});
        e->transform().setEulerAngles({0, 90, 0});
        // The offset of 1 lifts the collider's centre to y = 3. The turn is about y, so it leaves
        // that offset alone and swaps the 2 m width with the 6 m depth.
        e->addComponent<BoxCollider>(Vec3(2, 4, 6), Vec3(0, 1, 0));
        place(s, "Capsule", {0, 0, 0}).addComponent<CapsuleCollider>(0.5f, 3.0f, Vec3(0), CapsuleAxis::X);
    });
    const Aabb b = e->getComponent<BoxCollider>()->bounds();
    EXPECT_NEAR(b.center.y, 3, 1e-4);
    EXPECT_NEAR(b.size.x, 6, 1e-4) << "turned 90 degrees: depth becomes width";
    EXPECT_NEAR(b.size.z, 2, 1e-4);
    const Aabb c = engine().scene()->find("Capsule")->getComponent<CapsuleCollider>()->bounds();
    // The height of 3 runs along X, caps included; across it the capsule measures twice its
    // radius, 1 m.
    EXPECT_NEAR(c.size.x, 3, 1e-4);
    EXPECT_NEAR(c.size.y, 1, 1e-4);
    const Vec3 p = e->getComponent<BoxCollider>()->closestPoint({1, 3, 20});
    // The query point is straight ahead of the box in z, so the answer is on its face: 3 + 1 = 4.
    // Ignoring the rotation would give 3 + 3 = 6.
    EXPECT_NEAR(p.z, 4, 1e-4);
}

TEST(LayerRegistry, NamesMasksAndMatrix) {
    // The registry is shared by the whole process and this test has no fixture, so it resets the
    // layers here, and again near the end.
    Layers::reset();
    EXPECT_EQ(Layers::name(Layers::kDefault), "Default");
    EXPECT_EQ(Layers::fromName("Sensor"), Layers::kSensor);
    Layers::setName(8, "Enemy");
    Layers::setName(9, "Building");
    Layers::setName(10, "Enemy");   // taken: refused
    // There is no layer 40, so the name is dropped and looking it up gives -1.
    Layers::setName(40, "Nowhere");
    EXPECT_EQ(Layers::fromName("Enemy"), 8);
    EXPECT_EQ(Layers::name(10), "");
    EXPECT_EQ(Layers::fromName("Nowhere"), -1);
    // A name that no layer has adds no bit and does not spoil the others.
    EXPECT_EQ(LayerMask::fromNames({"Enemy", "Building", "Unknown"}).bits(), (1u << 8) | (1u << 9));
    EXPECT_EQ(LayerMask::of({8, 9}), LayerMask::fromNames({"Building", "Enemy"}));
    EXPECT_EQ((~LayerMask::of(3)).contains(3), false);
    EXPECT_TRUE(Layers::collide(8, 8));
    // Set as (8, 9) and read back as (9, 8), so one call must cover both orders. Layer 8 against
    // itself is a separate entry and stays on.
    Layers::setCollision(8, 9, false);
    EXPECT_FALSE(Layers::collide(9, 8)) << "the matrix is symmetric";
    EXPECT_TRUE(Layers::collide(8, 8));
    Layers::reset();
    // Reset restores the matrix as well as the names; the pair switched off above collides again.
    EXPECT_TRUE(Layers::collide(8, 9));
    EXPECT_EQ(Layers::fromName("Enemy"), -1);
}

} // namespace
} // namespace sky
