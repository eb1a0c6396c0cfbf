// Navigation: the mesh built from static colliders, and agents walking it.
#include <gtest/gtest.h>

#include <functional>

#include "platform/Engine.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/RigidBody.h"

namespace sky {
namespace {

// The tests build a small scene of box colliders, load it through the engine and run whole frames
// at 60 Hz to see how agents plan and walk on the mesh baked from it. load() puts down the ground
// and the wall, runs the test's own callback and then loads the scene, so agents made in that
// callback exist when it returns. A destination turns into a path on a later frame, which is why
// tests run frames() before they read corners or distances. Tests that change the settings or the
// static colliders ask for a rebuild before they look at the mesh again.
constexpr double kFrame = 1.0 / 60;

class NavigationTest : public ::testing::Test {
protected:
    // Layer names and the engine outlive a single test, so both are reset first. One test names
    // layer 9, and that name must not reach the next.
    void SetUp() override {
        Layers::reset();
        engine().resetAll();
    }
    void TearDown() override { engine().resetAll(); }

    // A 40 m square of ground with its top at y = 0 and a wall 2 m thick across x = 0 from
    // z = -8 to 8, so that walking from x = -6 to x = 6 means going round it.
    Scene& load(const std::function<void(Scene&)>& extra = {}) {
        // The builder keeps its own copy of `extra`, so it does not depend on the caller's
        // temporary. Whatever the callback captures by reference must still be alive when the
        // builder runs.
        engine().registerScene("Nav", 0, [extra](Scene& s) {
            Entity& ground = s.createEntity("Ground");
            ground.transform().setPosition({0, -0.5f, 0});
            ground.addComponent<BoxCollider>(Vec3(40, 1, 40));
            Entity& wall = s.createEntity("Wall");
            wall.transform().setPosition({0, 1, 0});
            wall.addComponent<BoxCollider>(Vec3(2, 2, 16));
            if (extra) extra(s);
        });
        engine().loadScene("Nav");
        return *engine().scene();
    }
    // The position is set before the component is added, so the agent does not start out at the
    // origin.
    static NavAgent& agent(Scene& s, const Vec3& at, const std::string& name = "Agent") {
        Entity& e = s.createEntity(name);
        e.transform().setPosition(at);
        return e.addComponent<NavAgent>();
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) engine().frame(kFrame);
    }
    // Half the wall's 2 by 16 m footprint each way. Height is ignored, so a point on top of the
    // wall counts as inside too, and callers who mean the floor must test y as well.
    static bool insideWall(const Vec3& p) { return std::abs(p.x) < 1.0f && std::abs(p.z) < 8.0f; }
};

TEST_F(NavigationTest, AgentWalksRoundAnObstacleAndStopsWithinTheStoppingDistance) {
    NavAgent* a = nullptr;
    load([&](Scene& s) {
        a = &agent(s, {-6, 0, 0});
        a->setStoppingDistance(0.5f);
    });
    ASSERT_TRUE(a->isOnNavMesh());
    const Vec3 goal{6, 0, 0};
    ASSERT_TRUE(a->setDestination(goal));
    EXPECT_TRUE(a->pathPending()) << "a destination is a request";
    // Until a frame has worked out the path there is no distance to report, not even the straight
    // line.
    EXPECT_EQ(a->remainingDistance(), NavAgent::kUnknown);
    frames(1);
    EXPECT_FALSE(a->pathPending());
    ASSERT_TRUE(a->hasPath());
    const float first = a->remainingDistance();
    // Half the way runs from (-6, 0) to (0, 8.5), half a metre beyond the wall's end: sqrt(36 +
    // 72.25) = 10.4 m. Twice that less the slack is 20.3 m, so a 12 m line through the wall fails.
    EXPECT_GT(first, 2 * std::sqrt(6.0f * 6 + 8.5f * 8.5f) - 0.5f) << "the path goes round the wall's end";
    EXPECT_LT(first, 25.0f);

    float last = first;
    bool entered = false;
    int framesTaken = 0;
    // The cap of 20 simulated seconds ends the loop for an agent that gets stuck, and the checks
    // after it then fail.
    for (; framesTaken < 60 * 20 && a->remainingDistance() > a->stoppingDistance(); ++framesTaken) {
        frames(1);
        // Two seconds in, the agent is well under way, so its velocity has a direction worth
        // normalizing.
        if (framesTaken == 120) {
            const Vec3 heading = math::normalized(math::flat(a->velocity()));
            EXPECT_GT(glm::dot(a->transform().forward(), heading), 0.9f) << "it faces its way";
        }
        entered = entered || insideWall(a->transform().position());
        // Compared with the frame before and not with the start, so a switch to a longer way round
        // shows at once. The 5 cm allow for small corrections.
        EXPECT_LE(a->remainingDistance(), last + 0.05f) << "the distance left only shrinks";
        last = a->remainingDistance();
    }
    EXPECT_FALSE(entered);
    EXPECT_LE(a->remainingDistance(), a->stoppingDistance());
    // At 3.5 m/s the detour takes about six seconds.
    EXPECT_GT(framesTaken, 60 * 4);
    EXPECT_LT(framesTaken, 60 * 12);
    // One more second lets the agent finish braking before its resting place and speed are read.
    frames(60);
    const Vec3 end = a->transform().position();
    EXPECT_LT(glm::distance(math::flat(end), math::flat(goal)), a->stoppingDistance() + 0.1f);
    // With a stopping distance of 0.5 m the agent must rest between 0.2 and 0.6 m from the goal.
    EXPECT_GT(glm::distance(math::flat(end), math::flat(goal)), a->stoppingDistance() - 0.3f) << "it stops short";
    EXPECT_NEAR(end.y, 0, 0.25f);
    EXPECT_LT(glm::length(a->velocity()), 0.05f);
}

TEST_F(NavigationTest, StoppedAgentKeepsItsPathAndResumesAlongIt) {
    NavAgent* a = nullptr;
    load([&](Scene& s) { a = &agent(s, {-6, 0, 0}); });
    a->setDestination({6, 0, 0});
    frames(60);
    const float before = a->remainingDistance();
    // `auto` makes a copy, so the corners can be compared with those reported after the stop.
    const auto corners = a->pathCorners();
    ASSERT_FALSE(corners.empty());
    a->stop();
    frames(60);   // brakes, then stands
    const Vec3 held = a->transform().position();
    // Read only after the braking second, so that the next 60 frames test standing still and
    // nothing else.
    const float heldRemaining = a->remainingDistance();
    frames(60);
    EXPECT_LT(glm::distance(held, a->transform().position()), 1e-3f);
    EXPECT_TRUE(a->isStopped());
    EXPECT_TRUE(a->hasPath());
    EXPECT_FALSE(a->pathPending());
    EXPECT_NEAR(a->remainingDistance(), heldRemaining, 1e-3f);
    EXPECT_LT(heldRemaining, before) << "it went a little further while braking";
    // Braking from 3.5 m/s at 8 m/s² takes 3.5² / 16 = 0.77 m, well within the 2 m allowed.
    EXPECT_GT(heldRemaining, before - 2.0f);
    // Only the last corner is compared, since the agent moves on while braking and the start of
    // its path may change.
    EXPECT_NEAR(glm::distance(a->pathCorners().back(), corners.back()), 0, 1e-3f) << "same end";
    a->resume();
    for (int i = 0; i < 60 * 15 && a->remainingDistance() > 0.05f; ++i) frames(1);
    EXPECT_LE(a->remainingDistance(), 0.05f);
    EXPECT_LT(glm::distance(math::flat(a->transform().position()), Vec3(6, 0, 0)), 0.3f);
}

// Both agents have a straight 20 m run at z = -12 and z = 12, clear of the wall that ends at 8.
// They differ only in auto braking, so a difference on arrival comes from that.
TEST_F(NavigationTest, AutoBrakingDecidesHowTheAgentArrives) {
    NavAgent *braking = nullptr, *hard = nullptr;
    load([&](Scene& s) {
        braking = &agent(s, {-15, 0, -12}, "Braking");
        hard = &agent(s, {-15, 0, 12}, "Hard");
        hard->setAutoBraking(false);
        for (NavAgent* a : {braking, hard}) a->setStoppingDistance(1.0f);
    });
    braking->setDestination({5, 0, -12});
    hard->setDestination({5, 0, 12});
    // -1 means not sampled yet. Each speed is taken once, on the first frame with less than 1.2 m
    // left, and later frames leave it alone.
    float brakingSpeedNear = -1, hardSpeedNear = -1;
    for (int i = 0; i < 60 * 10; ++i) {
        frames(1);
        // Speeds 0.2 m before the stopping distance.
        if (brakingSpeedNear < 0 && braking->remainingDistance() < 1.2f) brakingSpeedNear = glm::length(braking->velocity());
        if (hardSpeedNear < 0 && hard->remainingDistance() < 1.2f) hardSpeedNear = glm::length(hard->velocity());
    }
    EXPECT_GT(hardSpeedNear, 3.0f) << "full speed up to the stopping distance";
    EXPECT_LT(brakingSpeedNear, 2.6f);
    EXPECT_LE(braking->remainingDistance(), 1.0f);
    // 3.5² / (2 * 8) = 0.77 m of braking on top of the 1 m stopping distance, with 0.1 m of slack,
    // gives a limit of 1.87 m.
    EXPECT_LE(hard->remainingDistance(), 1.0f + 3.5f * 3.5f / (2 * 8) + 0.1f) << "overshoot at most the braking distance";
}

TEST_F(NavigationTest, DisabledAgentDoesNotMoveItsEntity) {
    NavAgent* a = nullptr;
    load([&](Scene& s) { a = &agent(s, {-6, 0, 0}); });
    a->setDestination({6, 0, 0});
    frames(30);
    a->setEnabled(false);
    const Vec3 held = a->transform().position();
    frames(60);
    // Compared exactly: a disabled agent must not write to the transform at all, not even a tiny
    // correction.
    EXPECT_EQ(a->transform().position(), held);
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->setDestination({0, 0, 12})) << "a disabled agent takes no destination";
    a->setEnabled(true);
    // No new destination is given here. The agent must take up the one from before it was
    // disabled, and the refused request for (0, 0, 12) must not have replaced it.
    frames(60 * 10);
    EXPECT_LT(glm::distance(math::flat(a->transform().position()), Vec3(6, 0, 0)), 0.3f) << "re-enabled, it goes on";
}

TEST_F(NavigationTest, OnMeshTestWarpAndBaseOffset) {
    NavAgent *far = nullptr, *tall = nullptr;
    load([&](Scene& s) {
        // The ground ends 20 m from the origin, so this agent starts far from any mesh.
        far = &agent(s, {100, 0, 100}, "Far");
        tall = &agent(s, {-5, 0.9f, 5}, "Tall");
        tall->setBaseOffset(0.9f);
    });
    EXPECT_FALSE(far->isOnNavMesh());
    // The target lies on the mesh, but the agent does not, and that alone is enough to refuse.
    EXPECT_FALSE(far->setDestination({0, 0, 12}));
    EXPECT_FALSE(far->warp({200, 0, 0}));
    // A warp depends on where it lands and not on where the agent stands, so it is the way back
    // onto the mesh from outside.
    EXPECT_TRUE(far->warp({-10, 0, -10}));
    EXPECT_TRUE(far->isOnNavMesh());
    EXPECT_LT(glm::distance(far->transform().position(), Vec3(-10, 0, -10)), 0.3f);
    tall->setDestination({-5, 0, -5});
    frames(60 * 5);
    EXPECT_NEAR(tall->transform().position().y, 0.9f, 0.25f) << "the entity rides base offset above the mesh";
    // nextPosition() is the point on the mesh, without the base offset that the entity's own
    // position includes.
    EXPECT_NEAR(tall->nextPosition().y, 0, 0.25f);
    // Moving the entity by script moves the agent too.
    tall->transform().setPosition({10, 0.9f, 10});
    // The jump is about 21 m, while two frames of walking cover some 12 cm. Ending near (10, 10)
    // therefore means the agent took over the new place and did not pull the entity back.
    frames(2);
    EXPECT_LT(glm::distance(math::flat(tall->transform().position()), Vec3(10, 0, 10)), 0.3f);
}

TEST_F(NavigationTest, MeshComesFromStaticWalkableCollidersAndRebuildsOnRequest) {
    Layers::setName(9, "Props");
    Scene& s = load([](Scene& sc) {
        // A body and a prop layer outside the walkable mask stay out of the mesh.
        Entity& crate = sc.createEntity("Crate");
        crate.transform().setPosition({-10, 0.5f, 0});
        crate.addComponent<BoxCollider>(Vec3(3));
        crate.addComponent<RigidBody>().setKinematic(true);
    });
    Navigation& nav = s.system<Navigation>();
    ASSERT_TRUE(nav.hasMesh());
    EXPECT_GT(nav.polygonCount(), 0);
    // findPath() can also return a path that stops short, so a filled list proves nothing by
    // itself. `complete` tells whether the goal was reached.
    bool complete = false;
    auto path = nav.findPath({-6, 0, 0}, {6, 0, 0}, &complete);
    // Start, at least one corner and end: a straight line through the wall would have two points.
    ASSERT_GE(path.size(), 3u);
    EXPECT_TRUE(complete);
    // The crate reaches from y = -1 to 2. Were it baked in, its top would be 1.7 m above this
    // point and its sides 1.5 m away, both out of the 1 m reach.
    auto onCrateSpot = nav.samplePosition({-10, 0.3f, 0}, 1.0f);
    ASSERT_TRUE(onCrateSpot) << "the kinematic crate is no obstacle";
    EXPECT_NEAR(onCrateSpot->y, 0.0f, 0.06f) << "the surface lies on the ground, not a cell above it";
    EXPECT_FALSE(nav.samplePosition({0, 3, 0}, 0.5f)) << "the top of the wall lies a metre below";
    const NavDebugMesh dbg = nav.debugGeometry();
    EXPECT_FALSE(dbg.triangles.empty());
    EXPECT_EQ(dbg.triangles.size() % 3, 0u);
    EXPECT_FALSE(dbg.outline.empty());
    for (const Vec3& p : dbg.triangles) {
        // The height test lets the top of the wall through, at y = 2, which is a walkable surface
        // of its own.
        EXPECT_FALSE(insideWall(p) && p.y < 1.5f) << "no floor inside the wall";
        if (insideWall(p) && p.y < 1.5f) break;
    }

    // Close the gaps at both ends of the wall: the two halves are cut apart.
    std::vector<Entity*> blocks;
    // Each block spans 7.75 to 20.25 m from the centre, so it overlaps the wall's end at 8 and
    // sticks out past the ground's edge at 20. No gap is left on either side.
    for (float z : {-14.0f, 14.0f}) {
        Entity& block = s.createEntity("Block");
        block.transform().setPosition({0, 1, z});
        block.addComponent<BoxCollider>(Vec3(2, 2, 12.5f));
        blocks.push_back(&block);
    }
    // New colliders do not touch the mesh by themselves. The call stands left of `&&`, so
    // `complete` is written before it is read.
    EXPECT_TRUE(nav.findPath({-6, 0, 0}, {6, 0, 0}, &complete).size() >= 2 && complete) << "until rebuilt";
    ASSERT_TRUE(nav.rebuild());
    path = nav.findPath({-6, 0, 0}, {6, 0, 0}, &complete);
    EXPECT_FALSE(complete);
    ASSERT_FALSE(path.empty());
    EXPECT_LT(path.back().x, 0) << "the partial path ends on the near side";

    // A layer left out of the walkable mask is neither floor nor obstacle.
    blocks[1]->layer = 9;
    NavSettings settings = nav.settings();
    settings.walkableLayers = LayerMask::defaultQuery().without(9);
    nav.setSettings(settings);
    ASSERT_TRUE(nav.rebuild());
    path = nav.findPath({-6, 0, 0}, {6, 0, 0}, &complete);
    EXPECT_TRUE(complete);
    // path[1] is the first turn. It must lie beyond the wall's end on the positive side, where the
    // block no longer counts.
    EXPECT_GT(path[1].z, 8) << "round the open end";
}

// A building 8 m high (6 m square, turned) on the street: the ground it walls in has head room up to its roof, yet no
// one can get there. Nothing inside it is floor: agents placed in it are put on the street outside
// (or nowhere), never on the ground inside.
TEST_F(NavigationTest, NothingInsideABuildingIsFloor) {
    NavAgent *inside = nullptr, *atTheWall = nullptr;
    Scene& s = load([&](Scene& sc) {
        Entity& building = sc.createEntity("Building");
        building.transform().setPosition({-12, 4, -12});
        building.transform().setRotation(math::fromEuler({0, 30, 0}));
        building.addComponent<BoxCollider>(Vec3(6, 8, 6));
        inside = &agent(sc, {-12, 0, -12}, "Inside");
        // Turned by 30 degrees, 2.7 m along world z becomes 1.35 m and 2.34 m along the building's
        // own axes. The agent is thus still inside, 0.66 m from the nearest face.
        atTheWall = &agent(sc, {-12, 0, -12 + 2.7f}, "AtTheWall");
    });
    Navigation& nav = s.system<Navigation>();
    ASSERT_TRUE(nav.hasMesh());
    const Quat turn = math::fromEuler({0, 30, 0});
    // The point is turned back into the building's own axes, where the walls are plain limits at 3
    // m. Stopping at 7.5 m leaves out the roof at 8.
    auto inBuilding = [&](const Vec3& p) {
        const Vec3 local = glm::inverse(turn) * (p - Vec3(-12, 0, -12));
        return std::abs(local.x) < 3 && std::abs(local.z) < 3 && p.y < 7.5f;
    };
    for (const Vec3& p : nav.debugGeometry().triangles) {
        EXPECT_FALSE(inBuilding(p)) << "mesh inside the building at " << p.x << " " << p.y << " " << p.z;
        if (inBuilding(p)) break;
    }
    // The nearest wall is 3 m from the centre, so a 2 m search could only find floor inside the
    // building.
    EXPECT_FALSE(nav.samplePosition({-12, 0, -12}, 2.0f));
    frames(2);
    for (NavAgent* a : {inside, atTheWall}) {
        SCOPED_TRACE(a->entity().name);
        // The agent by the wall has street close enough and must be put there. The one in the
        // middle may end up nowhere, so it is checked only if it is on the mesh.
        if (a == atTheWall) ASSERT_TRUE(a->isOnNavMesh());
        if (a->isOnNavMesh()) EXPECT_FALSE(inBuilding(a->nextPosition())) << "put outside, not inside";
    }
    EXPECT_TRUE(nav.samplePosition({-12, 8, -12}, 0.5f)) << "the roof is still a roof";
    bool complete = false;
    // The straight line runs through the building's centre. Its corners reach 4.1 m out, so x =
    // -18.5 lies clear of it and still 1.5 m from the edge of the ground.
    const auto path = nav.findPath({-4, 0, -12}, {-18.5f, 0, -12}, &complete);
    EXPECT_TRUE(complete) << "round the building";
    for (const Vec3& p : path) EXPECT_FALSE(inBuilding(p));
}

TEST_F(NavigationTest, CrowdGrowsPastItsCapacity) {
    std::vector<NavAgent*> agents;
    Scene& s = load();
    NavSettings settings = s.system<Navigation>().settings();
    settings.crowdCapacity = 4;
    s.system<Navigation>().setSettings(settings);
    s.system<Navigation>().rebuild();
    // The agents join a scene that is already loaded, so the fifth and later ones exceed the
    // capacity of 4 while it runs.
    for (int i = 0; i < 12; ++i) agents.push_back(&agent(s, {-15.0f + i * 2.5f, 0, -15}, "A" + std::to_string(i)));
    for (NavAgent* a : agents) a->setDestination(a->transform().position() + Vec3(0, 0, 25));
    frames(60 * 10);
    for (NavAgent* a : agents) {
        EXPECT_TRUE(a->isOnNavMesh()) << a->entity().name;
        // 25 m at 3.5 m/s take about 7 of the 10 seconds. The agent at x = 0 has to go round the
        // wall, so the limit is 5 and not the goal's 10.
        EXPECT_GT(a->transform().position().z, 5) << a->entity().name;
    }
}

} // namespace
} // namespace sky
