// Queries whose layers hold only static colliders walk a tree of their own: it must stay in step
// with colliders that change layer, switch off, join or leave bodies and are destroyed, and give
// the same answers as the shared tree.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/PhysicsFixture.h"
#include "platform/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsQueries.h"
#include "platform/Random.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace sky {
namespace {

// Which tree answers a query depends on what its layers hold, so the tests keep these apart:
// bodies go on kMovers, colliders without a body on kWalls, and kSpare is a second layer for
// static colliders. Putting a body on kWalls, as two tests do on purpose, changes what a kWallMask
// query has to deal with.
constexpr int kWalls = 9;
constexpr int kMovers = 8;
constexpr int kSpare = 11;
const LayerMask kWallMask = LayerMask::of(kWalls);

class PhysicsQueryTree : public skytest::PhysicsFixture {
protected:
    // The entity comes back without a collider; the caller adds one, and whether a RigidBody joins
    // it decides if the collider counts as static.
    static Entity& place(Scene& s, const std::string& name, const Vec3& at, int layer) {
        Entity& e = s.createEntity(name);
        e.transform().setPosition(at);
        e.layer = layer;
        return e;
    }
    // The body is kinematic, so gravity and contacts leave it where the test puts it, while its
    // capsule still counts as moving rather than static.
    static Entity& mover(Scene& s, const std::string& name, const Vec3& at, int layer = kMovers) {
        Entity& e = place(s, name, at, layer);
        e.addComponent<RigidBody>().setKinematic(true);
        e.addComponent<CapsuleCollider>(0.4f, 1.8f);
        return e;
    }
    // The name of what a ray down +z from the origin hits first, or "".
    static std::string firstAlongZ(LayerMask mask, QueryTriggers t = QueryTriggers::Ignore) {
        // Triggers are skipped unless the caller asks for them, which is why turning a wall into a
        // trigger makes it vanish from this answer.
        auto hit = physics::rayCast({0, 0, 0}, {0, 0, 1}, 100, mask, t);
        return hit ? hit->entity->name : "";
    }
};

TEST_F(PhysicsQueryTree, LayerChangesMoveCollidersBetweenStaticAndMovingQueries) {
    Entity *wall = nullptr, *walker = nullptr;
    load([&](Scene& s) {
        // Box sizes are full widths, so this wall spans z 18 to 22. The walker at z 10 is nearer
        // but on another layer, so the first query has to pass it by.
        wall = &place(s, "Wall", {0, 0, 20}, kWalls);
        wall->addComponent<BoxCollider>(Vec3(4));
        walker = &mover(s, "Walker", {0, 0, 10});
    });
    EXPECT_EQ(firstAlongZ(kWallMask), "Wall");
    walker->layer = kWalls;
    steps(1);
    EXPECT_EQ(firstAlongZ(kWallMask), "Walker") << "a body moving onto the layer is seen";
    // Behind the wall now, yet still on kWalls: the wall must win by distance, which fails if the
    // walker's old place at z 10 is still held.
    walker->transform().setPosition({0, 0, 30});
    steps(1);
    EXPECT_EQ(firstAlongZ(kWallMask), "Wall");
    // Back in front of the wall as it leaves the layer. A leftover entry would be the nearest hit
    // and show up as "Walker", so the check cannot pass by luck.
    walker->transform().setPosition({0, 0, 10});
    walker->layer = kMovers;
    steps(1);
    EXPECT_EQ(firstAlongZ(kWallMask), "Wall") << "and forgotten when it leaves";
    EXPECT_EQ(firstAlongZ(LayerMask::of(kMovers)), "Walker");
    wall->layer = kSpare;
    steps(1);
    EXPECT_EQ(firstAlongZ(kWallMask), "");
    EXPECT_EQ(firstAlongZ(LayerMask::of(kSpare)), "Wall") << "a static collider changing layer";
    // The overlap and the sweep below ask the same of the other query kinds: the wall is found
    // once on its new layer and not at all on the old one.
    EXPECT_EQ(physics::overlapSphere({0, 0, 20}, 1, LayerMask::of(kSpare)).size(), 1u);
    EXPECT_FALSE(physics::sphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 100, kWallMask));
}

TEST_F(PhysicsQueryTree, SwitchingOffAndOnAndChangingBodiesKeepTheTreeTrue) {
    // Each `on` must fully undo its `off`, because the checks after it are shared by all the cases
    // and expect a plain static wall again.
    struct Case {
        const char* what;
        std::function<void(Entity& wall)> off;
        std::function<void(Entity& wall)> on;
    };
    const Case cases[] = {
        {"entity switched off", [](Entity& w) { w.setActive(false); }, [](Entity& w) { w.setActive(true); }},
        {"collider disabled", [](Entity& w) { w.getComponent<Collider>()->setEnabled(false); },
         [](Entity& w) { w.getComponent<Collider>()->setEnabled(true); }},
        {"turned into a trigger", [](Entity& w) { w.getComponent<Collider>()->setTrigger(true); },
         [](Entity& w) { w.getComponent<Collider>()->setTrigger(false); }},
        {"carried off by a body", [](Entity& w) { w.addComponent<RigidBody>().setKinematic(true); },
         [](Entity& w) { w.removeComponent(*w.getComponent<RigidBody>()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Entity* wall = nullptr;
        load([&](Scene& s) {
            wall = &place(s, "Wall", {0, 0, 10}, kWalls);
            wall->addComponent<BoxCollider>(Vec3(2));
            place(s, "Back", {0, 0, 20}, kWalls).addComponent<BoxCollider>(Vec3(2));
            // Off the ray and outside kWallMask, it gives the world a moving body without changing
            // any expected answer.
            mover(s, "Far", {50, 0, 0});
        });
        EXPECT_EQ(firstAlongZ(kWallMask), "Wall");
        c.off(*wall);
        steps(1);
        // Read after `off` has run, so it is true just for the case that adds a body. That wall
        // stays on kWalls and must still be hit; in the other cases the ray goes on to "Back".
        const bool carried = wall->getComponent<RigidBody>() != nullptr;
        EXPECT_EQ(firstAlongZ(kWallMask), carried ? "Wall" : "Back");
        // The wall fills z 9 to 11 and "Back" starts at 19, so this small sphere can meet nothing
        // but the wall.
        EXPECT_EQ(physics::overlapSphere({0, 0, 10}, 0.5f, kWallMask).size(), carried ? 1u : 0u);
        if (carried) {
            // Now it moves with its body, and static-only queries must not hold a stale copy.
            wall->transform().setPosition({0, 0, 30});
            steps(1);
            EXPECT_EQ(firstAlongZ(kWallMask), "Back");
        }
        c.on(*wall);
        // The carried case left the wall at z 30, behind "Back", so it has to return here before
        // it can be the first hit again. For the other cases this changes nothing.
        wall->transform().setPosition({0, 0, 10});
        steps(1);
        EXPECT_EQ(firstAlongZ(kWallMask), "Wall");
        // At x 30 the wall spans x 29 to 31, clear of the ray, so "Back" answers unless the old
        // bounds and shape are still in use.
        wall->transform().setPosition({30, 0, 10});
        steps(1);
        EXPECT_EQ(firstAlongZ(kWallMask), "Back");
        // Moved from off the ray onto it: only the tree's bounds following the move can find it.
        wall->transform().setPosition({0, 0, 15.5f});
        steps(1);
        auto hit = physics::rayCast({0, 0, 0}, {0, 0, 1}, 100, kWallMask);
        ASSERT_TRUE(hit);
        // The wall is 2 deep, so its near face lies 1 before its centre: 15.5 - 1 = 14.5.
        EXPECT_NEAR(hit->distance, 14.5f, 1e-3f) << "a static collider back in the tree follows its transform";
        EXPECT_EQ(physics::overlapSphere({0, 0, 15.5f}, 0.5f, kWallMask).size(), 1u);
    }
}

// Destroys the wall, or switches it off, from inside a trigger callback and asks again at once.
class DestroyOnEnter final : public Behaviour {
    SKY_COMPONENT(DestroyOnEnter, Behaviour)
public:
    Ref<Entity> wall;
    bool destroy = false;
    std::string seenBefore, seenAfter;

    // Both queries run inside the callback with no step between them, so seenAfter shows what a
    // query makes of a change made while the physics step is still reporting its events. Without a
    // wall to act on, both strings stay as they were.
    void onTriggerEnter(Collider&) override {
        if (!wall.get()) return;
        seenBefore = firstHit();
        if (destroy) scene().destroy(*wall.get());
        else wall.get()->setActive(false);
        seenAfter = firstHit();
    }

private:
    // Repeats the fixture's firstAlongZ, which is protected there and so out of reach for a
    // component.
    static std::string firstHit() {
        auto hit = physics::rayCast({0, 0, 0}, {0, 0, 1}, 100, kWallMask);
        return hit ? hit->entity->name : "";
    }
};
SKY_METHODS(DestroyOnEnter) {}

TEST_F(PhysicsQueryTree, CollidersLeavingInsideACallbackAreGoneForStaticQueries) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "switched off");
        DestroyOnEnter* probe = nullptr;
        load([&](Scene& s) {
            Entity& wall = place(s, "Wall", {0, 0, 10}, kWalls);
            wall.addComponent<BoxCollider>(Vec3(2));
            place(s, "Back", {0, 0, 20}, kWalls).addComponent<BoxCollider>(Vec3(2));
            // Behind the origin, so neither the zone nor the walker lies on the +z ray. The walker
            // starts at the zone's centre, so the first step is enough to raise the enter event.
            Entity& zone = place(s, "Zone", {0, 0, -10}, Layers::kDefault);
            zone.addComponent<SphereCollider>(1.0f).setTrigger(true);
            Entity& w = mover(s, "Walker", {0, 0, -10});
            probe = &w.addComponent<DestroyOnEnter>();
            probe->wall = &wall;
            probe->destroy = destroy;
        });
        steps(1);
        EXPECT_EQ(probe->seenBefore, "Wall");
        // A destroy lands at the end of the frame; switching off takes it out at once.
        EXPECT_EQ(probe->seenAfter, destroy ? "Wall" : "Back");
        // By the end of this step both ways of leaving must look the same: the wall is gone from
        // the ray and from the overlap.
        steps(1);
        EXPECT_EQ(firstAlongZ(kWallMask), "Back");
        EXPECT_TRUE(physics::overlapSphere({0, 0, 10}, 0.5f, kWallMask).empty());
    }
}

// The same questions asked of static layers alone and, with a far-off mover's layer added, of
// the shared tree: the answers must match to the last digit.
TEST_F(PhysicsQueryTree, StaticAndSharedTreesGiveTheSameAnswers) {
    std::vector<Entity*> statics;
    load([&](Scene& s) {
        for (int i = 0; i < 60; ++i) {
            // The remainders scatter the colliders without a random source: x runs from -11 to 11
            // and z from 5 to 33. For i = 1, 37 % 23 = 14 gives x 3 and 53 % 29 = 24 gives z 29.
            // The pair repeats only after 23 * 29 = 667 steps, so no two of the 60 share a spot.
            const float x = static_cast<float>((i * 37) % 23) - 11, z = static_cast<float>((i * 53) % 29) + 5;
            Entity& e = place(s, "Static" + std::to_string(i), {x, 0, z}, kWalls);
            if (i % 3 == 0) e.addComponent<BoxCollider>(Vec3(1.5f, 3, 0.8f));
            else if (i % 3 == 1) e.addComponent<SphereCollider>(0.7f);
            else e.addComponent<CapsuleCollider>(0.4f, 2.0f, Vec3(0), CapsuleAxis::X);
            // Each is turned 17 degrees further than the last, so most boxes and capsules lie at a
            // slant to the axes and their bounds are looser than their shapes.
            e.transform().setEulerAngles({0, 17.0f * i, 0});
            statics.push_back(&e);
        }
        // Far beyond the 60 units the queries reach, so adding its layer to the mask changes which
        // tree is walked but not what can be found.
        mover(s, "Far", {500, 0, 500});
    });
    // Leave a few out and put them back, so the tree has been rebuilt and patched.
    for (int i = 0; i < 60; i += 4) statics[i]->setActive(false);
    // The loop above switches off 15 (0, 4, 8 and so on) and this one brings back 8 of them,
    // leaving 7 out, such as 4 and 12, and 53 in.
    for (int i = 0; i < 60; i += 8) statics[i]->setActive(true);
    steps(1);
    const LayerMask shared = kWallMask.with(kMovers);
    int hits = 0;
    for (int k = 0; k < 40; ++k) {
        // The rays fan out from about -1.4 to 1.33 radians while their origin slides from x -6 to
        // 5.7; at k = 20 the ray starts near x 0 and looks almost straight down +z.
        const float a = 0.07f * k - 1.4f;
        const Vec3 origin(0.3f * k - 6, 0.2f, 0);
        const Vec3 dir(std::sin(a), 0.01f * k - 0.2f, std::cos(a));
        SCOPED_TRACE(k);
        auto ray = physics::rayCast(origin, dir, 60, kWallMask);
        auto rayShared = physics::rayCast(origin, dir, 60, shared);
        // An assertion, not an expectation: it leaves the test before the empty one of two
        // differing results could be dereferenced below.
        ASSERT_EQ(ray.has_value(), rayShared.has_value());
        if (ray) {
            ++hits;
            EXPECT_EQ(ray->collider, rayShared->collider);
            EXPECT_EQ(ray->distance, rayShared->distance);
        }
        EXPECT_EQ(physics::rayCastAll(origin, dir, 60, kWallMask).size(),
                  physics::rayCastAll(origin, dir, 60, shared).size());
        auto sweep = physics::capsuleCast(origin, origin + Vec3(0, 1, 0), 0.3f, dir, 60, kWallMask);
        auto sweepShared = physics::capsuleCast(origin, origin + Vec3(0, 1, 0), 0.3f, dir, 60, shared);
        ASSERT_EQ(sweep.has_value(), sweepShared.has_value());
        if (sweep) {
            EXPECT_EQ(sweep->collider, sweepShared->collider);
            EXPECT_EQ(sweep->distance, sweepShared->distance);
        }
        const Vec3 centre = origin + dir * 12.0f;
        // The whole results are compared, so the same colliders must come back from both, not just
        // as many.
        EXPECT_EQ(physics::overlapSphere(centre, 2.5f, kWallMask), physics::overlapSphere(centre, 2.5f, shared));
    }
    EXPECT_GT(hits, 10) << "the rays must meet something for the comparison to mean anything";
}

// Each change takes the nearest collider off the ray, and the very next query, with no step in
// between, must see the one behind it: the tree is rebuilt between queries, never handing out the
// record of a collider that left.
TEST_F(PhysicsQueryTree, EachChangeIsSeenByTheNextQueryAtOnce) {
    struct Change {
        const char* what;
        std::function<void(Entity&)> apply;
    };
    // The order matters: the loop below gives the last two entries a full step and the others just
    // a sync. A new change that takes effect at a sync belongs before those two.
    const Change changes[] = {
        {"collider disabled", [](Entity& e) { e.getComponent<Collider>()->setEnabled(false); }},
        {"entity switched off", [](Entity& e) { e.setActive(false); }},
        {"layer changed", [](Entity& e) { e.layer = kSpare; }},
        {"turned into a trigger", [](Entity& e) { e.getComponent<Collider>()->setTrigger(true); }},
        {"moved by a script", [](Entity& e) { e.transform().setPosition({40, 0, 0}); }},
        {"collider removed", [](Entity& e) { e.removeComponent(*e.getComponent<Collider>()); }},
        {"entity destroyed", [](Entity& e) { e.scene().destroy(e); }},
    };
    constexpr int kCount = static_cast<int>(std::size(changes));
    std::vector<Entity*> row;
    load([&](Scene& s) {
        for (int i = 0; i < kCount; ++i) {
            // The row stands 3 apart, at z 5, 8, 11 and so on up to 23, so no two shapes touch and
            // the nearest is the one with the lowest index left.
            Entity& e = place(s, "Row" + std::to_string(i), {0, 0, 5.0f + 3 * i}, kWalls);
            if (i % 3 == 0) e.addComponent<BoxCollider>(Vec3(1));
            else if (i % 3 == 1) e.addComponent<SphereCollider>(0.5f);
            else e.addComponent<CapsuleCollider>(0.5f, 1.2f, Vec3(0), CapsuleAxis::X);
            row.push_back(&e);
        }
        mover(s, "Far", {500, 0, 500});
    });
    // All seven must be on the ray to begin with, as the counts below are worked out from this
    // number.
    ASSERT_EQ(physics::rayCastAll({0, 0, 0}, {0, 0, 1}, 100, kWallMask).size(), row.size());
    for (int i = 0; i < kCount; ++i) {
        SCOPED_TRACE(changes[i].what);
        EXPECT_EQ(firstAlongZ(kWallMask), row[static_cast<size_t>(i)]->name);
        changes[i].apply(*row[static_cast<size_t>(i)]);
        // Removals and destroys land at the end of the frame, the rest at the next sync.
        if (i >= kCount - 2) steps(1);
        else physics::syncTransforms();
        // The last round has nothing behind it, so it expects the empty name and does not read
        // past the end of the row.
        const std::string next = i + 1 < kCount ? row[static_cast<size_t>(i) + 1]->name : "";
        EXPECT_EQ(firstAlongZ(kWallMask), next);
        const auto all = physics::rayCastAll({0, 0, 0}, {0, 0, 1}, 100, kWallMask);
        // One fewer each round: 6 left after the first change, 0 after the seventh. A collider
        // that stayed behind, or was listed twice, breaks the count even if the first hit is
        // right.
        ASSERT_EQ(all.size(), row.size() - static_cast<size_t>(i) - 1);
        if (!all.empty()) {
            EXPECT_EQ(all.front().entity->name, next);
        }
        // Worked out from the index rather than read from the entity, which by now may have been
        // moved away or destroyed.
        const Vec3 spot(0, 0, 5.0f + 3 * i);
        EXPECT_TRUE(physics::overlapSphere(spot, 0.2f, kWallMask).empty());
        auto sweep = physics::sphereCast({0, 0, 0}, 0.2f, {0, 0, 1}, 100, kWallMask);
        EXPECT_EQ(sweep ? sweep->entity->name : "", next);
    }
}

// A static collider a script moves every step: the tree follows it by refitting.
TEST_F(PhysicsQueryTree, ACollidersMovedEveryStepIsFoundWhereItIs) {
    Entity *door = nullptr, *drifter = nullptr;
    load([&](Scene& s) {
        // Pillar 20 stands at x 0, right on the ray at z 60 and behind the door for the whole run.
        // If the door were lost the ray would still hit something, so the test checks the name as
        // well.
        for (int i = 0; i < 40; ++i)
            place(s, "Pillar" + std::to_string(i), {-30.0f + 1.5f * i, 0, 60}, kWalls).addComponent<BoxCollider>(Vec3(0.5f));
        door = &place(s, "Door", {0, 0, 10}, kWalls);
        door->addComponent<BoxCollider>(Vec3(2, 2, 0.5f));
        // At height 50 it stays clear of the ray. It swaps sides each step at a growing distance,
        // x 200, then -400, then 600, which stretches any bounds that are only refitted around it.
        drifter = &place(s, "Drifter", {0, 50, 0}, kWalls);
        drifter->addComponent<SphereCollider>(1.0f);
    });
    for (int step = 0; step < 60; ++step) {
        SCOPED_TRACE(step);
        const float z = 10.0f + 0.5f * step;
        door->transform().setPosition({0, 0, z});
        // And one that wanders far each step, so the refit tree degrades.
        drifter->transform().setPosition({(step % 2 ? 1.0f : -1.0f) * 200.0f * step, 50, 0});
        steps(1);
        auto hit = physics::rayCast({0, 0, 0}, {0, 0, 1}, 100, kWallMask);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->entity->name, "Door");
        // The door is 0.5 deep, so its face is 0.25 before its centre: 9.75 on the first step and
        // 39.25 on the last.
        EXPECT_NEAR(hit->distance, z - 0.25f, 1e-3f);
        EXPECT_EQ(physics::overlapSphere({0, 0, z}, 0.5f, kWallMask).size(), 1u);
        EXPECT_EQ(physics::overlapSphere(drifter->transform().position(), 0.5f, kWallMask).size(), 1u);
    }
}

// Colliders that come and go after the scene started, in a small city: every query must answer as
// the shared tree does, for solid queries and those that count triggers.
TEST_F(PhysicsQueryTree, CollidersComingAndGoingAnswerAsTheSharedTree) {
    // The seed is fixed, and both lambdas below draw from this one source, so an extra draw in
    // either shifts every scene and ray that follows.
    Random random(99);
    std::vector<Entity*> added;
    Scene& scene = load([&](Scene& s) {
        Entity& ground = place(s, "Ground", {0, -0.5f, 0}, kWalls);
        ground.addComponent<BoxCollider>(Vec3(80, 1, 80));
        mover(s, "Far", {500, 0, 500});
    });
    const auto addSome = [&](int n) {
        for (int i = 0; i < n; ++i) {
            const Vec3 at(random.range(-30.0f, 30.0f), random.range(0.0f, 6.0f), random.range(-30.0f, 30.0f));
            // The name counts on from everything added so far, destroyed ones included, so it
            // stays unique across calls. Every eleventh collider of a call goes on kSpare, where
            // most of the masks in `compare` must not see it.
            Entity& e = place(scene, "Added" + std::to_string(added.size()), at, i % 11 == 0 ? kSpare : kWalls);
            const int kind = random.range(0, 3);
            Collider* c = nullptr;
            if (kind == 0) c = &e.addComponent<BoxCollider>(Vec3(random.range(0.5f, 6.0f), random.range(1.0f, 12.0f), random.range(0.5f, 6.0f)));
            else if (kind == 1) c = &e.addComponent<SphereCollider>(random.range(0.3f, 2.0f));
            else c = &e.addComponent<CapsuleCollider>(random.range(0.2f, 1.0f), random.range(1.0f, 4.0f), Vec3(0), CapsuleAxis::Z);
            if (i % 7 == 3) c->setTrigger(true);
            e.transform().setEulerAngles({0, random.range(0.0f, 360.0f), 0});
            added.push_back(&e);
        }
    };
    // A failed assertion in here returns from the lambda alone, so the later phases still run.
    // Each call draws fresh rays, so no two phases ask the same questions.
    const auto compare = [&](const char* phase) {
        SCOPED_TRACE(phase);
        int hits = 0;
        for (int k = 0; k < 60; ++k) {
            SCOPED_TRACE(k);
            const QueryTriggers t = k % 2 ? QueryTriggers::Collide : QueryTriggers::Ignore;
            // Every fifth mask takes in both static layers, so a query over several layers without
            // a body is covered too. Adding kMovers to it then brings in the far body, which no
            // query here can reach.
            const LayerMask mask = k % 5 == 0 ? kWallMask.with(kSpare) : kWallMask;
            const LayerMask shared = mask.with(kMovers);
            const Vec3 origin(random.range(-35.0f, 35.0f), random.range(0.5f, 5.0f), random.range(-35.0f, 35.0f));
            const float a = random.range(0.0f, 6.2831853f);
            const Vec3 dir(std::sin(a), random.range(-0.3f, 0.1f), std::cos(a));
            const float reach = random.range(5.0f, 60.0f);
            auto ray = physics::rayCast(origin, dir, reach, mask, t);
            auto rayShared = physics::rayCast(origin, dir, reach, shared, t);
            ASSERT_EQ(ray.has_value(), rayShared.has_value());
            if (ray) {
                ++hits;
                EXPECT_EQ(ray->collider, rayShared->collider);
                EXPECT_EQ(ray->distance, rayShared->distance);
            }
            // Cuts each hit down to its collider and distance. The lists are compared in order, so
            // both trees must also sort their hits alike.
            const auto colliders = [](const std::vector<RayHit>& hs) {
                std::vector<std::pair<Collider*, float>> out;
                for (const RayHit& h : hs) out.emplace_back(h.collider, h.distance);
                return out;
            };
            EXPECT_EQ(colliders(physics::rayCastAll(origin, dir, reach, mask, t)),
                      colliders(physics::rayCastAll(origin, dir, reach, shared, t)));
            EXPECT_EQ(colliders(physics::sphereCastAll(origin, 0.4f, dir, reach, mask, t)),
                      colliders(physics::sphereCastAll(origin, 0.4f, dir, reach, shared, t)));
            auto sphere = physics::sphereCast(origin, 0.6f, dir, reach, mask, t);
            auto sphereShared = physics::sphereCast(origin, 0.6f, dir, reach, shared, t);
            ASSERT_EQ(sphere.has_value(), sphereShared.has_value());
            if (sphere) {
                EXPECT_EQ(sphere->collider, sphereShared->collider);
            }
            auto capsule = physics::capsuleCast(origin, origin + Vec3(0, 1.2f, 0), 0.35f, dir, reach, mask, t);
            auto capsuleShared = physics::capsuleCast(origin, origin + Vec3(0, 1.2f, 0), 0.35f, dir, reach, shared, t);
            ASSERT_EQ(capsule.has_value(), capsuleShared.has_value());
            if (capsule) {
                EXPECT_EQ(capsule->collider, capsuleShared->collider);
                EXPECT_EQ(capsule->distance, capsuleShared->distance);
            }
            EXPECT_EQ(physics::overlapSphere(origin, 3.0f, mask, t), physics::overlapSphere(origin, 3.0f, shared, t));
        }
        EXPECT_GT(hits, 15) << "the rays must meet something for the comparison to mean anything";
    };
    addSome(150);
    steps(1);
    compare("added");
    // Indices 0, 3, 6 and so on are destroyed and 1, 4, 7 and so on are moved, 50 of each, leaving
    // 50 untouched. The two sets must not overlap. The destroyed pointers stay in `added`, so
    // after the next step they must not be followed; addSome reads only its size.
    for (size_t i = 0; i < added.size(); i += 3) scene.destroy(*added[i]);
    for (size_t i = 1; i < added.size(); i += 3) added[i]->transform().setPosition(added[i]->transform().position() + Vec3(3, 0, -2));
    steps(1);
    compare("a third destroyed, a third moved");
    // New colliders arrive after removals and moves, so they join a tree that has already changed,
    // named from "Added150" on.
    addSome(40);
    steps(1);
    compare("more added");
}

} // namespace
} // namespace sky
