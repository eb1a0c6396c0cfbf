// Wall climbing: the three wall rays, when a climb is available, the start and its snap to the
// wall, moving on the wall, the camera states, and the three ways a climb ends.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hero/ManageCameraStates.h"
#include "hero/vClimbManager.h"
#include "platform/Engine.h"
#include "platform/Entity.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/character/HeroCombatInput.h"
#include "platform/character/HeroController.h"
#include "platform/character/OrbitCamera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/RigidBody.h"
#include "support/TestScene.h"

namespace {

using sky::Vec3;

constexpr int kClimbableLayer = 9;
constexpr float kRadius = 0.35f;
// Metres per second up or down the wall: the climb loop's root motion.
constexpr float kClimbSpeed = 1;
// The wall's face in front of a hero at the origin, within the rays' 1 m.
constexpr float kFront = 0.8f;

std::shared_ptr<const sky::AnimatorController> climbAnimator() {
    auto c = std::make_shared<sky::AnimatorController>("Climber");
    c->addBool("IsGrounded", true);
    c->addFloat("GroundDistance");
    c->addBool("isClimbing");
    c->addFloat("ClimbInput");
    c->addInt("ClimbOutID");
    c->addState("Idle", 1, true);
    c->addState("Climb", 1, true).withRootMotion({0, kClimbSpeed, 0});
    c->addTransition("Idle", "Climb").whenTrue("isClimbing");
    c->addTransition("Climb", "Idle").whenFalse("isClimbing");
    return c;
}

// Where the climbable wall stands: its front face across the hero's way, `bottom` to `top` high.
struct Wall {
    float bottom = 0;
    float top = 6;
    float frontZ = kFront;
};

// Ground, one climbable wall, and a hero (capsule body, controller, animator, combat input, the
// three ray origins at 1.7, 1.0 and 0.2 m) with its follow camera and camera-state switch. The
// kit's ground hook is bound the way the hero prefab binds it.
class ClimbTest : public ::testing::Test {
protected:
    void TearDown() override {
        sky::input().setAxis("Vertical", 0);
        vClimbManager::tutorialAutoContinue = nullptr;
        sky::engine().trace.close();
    }

    void build(Wall w = {}, Vec3 heroAt = {0, 0, 0}, float heroYaw = 0) {
        sky::Layers::reset();
        sky::Layers::setName(kClimbableLayer, "Climbable");
        skytest::loadScene([&](sky::Scene& s) {
            sky::Entity& g = s.createEntity("Ground");
            g.transform().setPosition({0, -0.5f, 0});
            g.addComponent<sky::BoxCollider>(Vec3(60, 1, 60));
            wall = &s.createEntity("Wall");
            wall->layer = kClimbableLayer;
            wall->transform().setPosition({0, (w.bottom + w.top) / 2, w.frontZ + 0.5f});
            wall->addComponent<sky::BoxCollider>(Vec3(8, w.top - w.bottom, 1));

            sky::Entity& h = s.createEntity("Hero");
            h.tag = "Player";
            h.transform().setPosition(heroAt);
            h.transform().setEulerAngles({0, heroYaw, 0});
            body = &h.addComponent<sky::RigidBody>();
            body->setMass(70);
            body->setFreezeRotation(true);
            h.addComponent<sky::CapsuleCollider>(kRadius, 1.8f, Vec3(0, 0.9f, 0));
            anim = &h.addComponent<sky::Animator>(climbAnimator());
            anim->traced = true;
            hero = &h.addComponent<sky::kit::HeroController>();
            h.addComponent<sky::kit::HeroCombatInput>();
            climb = &h.addComponent<vClimbManager>();
            climb->ClimbLayer = sky::LayerMask::of(kClimbableLayer);
            climb->RaycastTop = &origin(h, "RayTop", 1.7f);
            climb->RaycastMiddle = &origin(h, "RayMiddle", 1.0f);
            climb->RaycastBottom = &origin(h, "RayBottom", 0.2f);
            hero->onClimbEndAtBottom.bind(*climb, &vClimbManager::CheckGroundDistance);

            sky::Entity& c = s.createEntity("MainCamera");
            cam = &c.addComponent<sky::kit::OrbitCamera>();
            cam->target = &h.transform();
            c.addComponent<ManageCameraStates>();
        });
        sky::engine().trace.openInMemory();
    }
    static sky::Transform& origin(sky::Entity& hero, const char* name, float height) {
        sky::Entity& e = hero.scene().createEntity(name, &hero.transform());
        e.transform().setLocalPosition({0, height, 0});
        return e.transform();
    }
    // Past the rays' start-up delay, standing.
    void settle() { skytest::runSeconds(0.7); }
    // Holds the hero where it is, `height` above the ground, as a jump's top would.
    void holdInAir(float height) {
        body->setKinematic(true);
        Vec3 p = hero->transform().position();
        hero->transform().setPosition({p.x, height, p.z});
        skytest::runFrames(2);
    }
    Vec3 at() const { return hero->transform().position(); }
    int linesOf(const std::string& type, const std::string& key, const std::string& value) const {
        int n = 0;
        for (const std::string& line : sky::engine().trace.memoryLines()) {
            auto j = nlohmann::json::parse(line);
            if (j["type"] != type) continue;
            if (key.empty() || (j.contains(key) && j[key].dump() == value)) ++n;
        }
        return n;
    }
    int animWrites(const std::string& parameter) const { return linesOf("anim", "parameter", "\"" + parameter + "\""); }

    sky::Entity* wall = nullptr;
    sky::RigidBody* body = nullptr;
    sky::Animator* anim = nullptr;
    sky::kit::HeroController* hero = nullptr;
    vClimbManager* climb = nullptr;
    sky::kit::OrbitCamera* cam = nullptr;
};

TEST_F(ClimbTest, NoRayIsCastDuringTheFirstHalfSecond) {
    build();
    skytest::runSeconds(0.45);
    EXPECT_FALSE(climb->top || climb->middle || climb->bottom);
    skytest::runSeconds(0.1);
    EXPECT_TRUE(climb->top && climb->middle && climb->bottom);
    EXPECT_NEAR(climb->middleHit.point.z, kFront, 1e-3f);
    skytest::runSeconds(1);
    EXPECT_GT(climb->tempTime, 1.5f) << "the clock keeps running after the first casts";
}

TEST_F(ClimbTest, ClimbIsAvailableOnlyFromTheGroundAndStaysWhileAllThreeRaysHit) {
    build();
    settle();
    EXPECT_TRUE(climb->climbAvailable);
    holdInAir(2);
    EXPECT_FALSE(anim->getBool("IsGrounded"));
    EXPECT_TRUE(climb->climbAvailable) << "already available: the air does not take it away";

    hero->transform().setPosition({0, 2, -3});   // out of the rays' reach
    skytest::runFrames(2);
    EXPECT_FALSE(climb->climbAvailable);
    hero->transform().setPosition({0, 2, 0});    // back in front of the wall, still in the air
    skytest::runSeconds(0.5);
    EXPECT_TRUE(climb->top && climb->middle && climb->bottom);
    EXPECT_FALSE(climb->climbAvailable) << "a wall seen from the air never makes a climb available";
}

TEST_F(ClimbTest, TheButtonStartsAClimbOnlyWhenOneIsAvailable) {
    build({}, {0, 0, -3});   // the wall out of reach
    settle();
    climb->OnClimbButton();
    EXPECT_FALSE(climb->climbing);
    EXPECT_FALSE(anim->getBool("isClimbing"));

    hero->transform().setPosition({0, 0, 0.5f});
    skytest::runFrames(3);
    ASSERT_TRUE(climb->climbAvailable);
    climb->OnClimbButton();
    EXPECT_TRUE(climb->climbing);
    EXPECT_TRUE(anim->getBool("isClimbing"));
    EXPECT_FALSE(anim->applyRootMotion);
    EXPECT_TRUE(cam->lockCamera);
    EXPECT_TRUE(hero->isClimbing);
    EXPECT_FALSE(hero->gravityAndCollisionOn());
    EXPECT_FALSE(climb->cangetDown);
}

// Each row: the hero's place and heading in front of a wall; where the snap puts it.
struct SnapCase {
    const char* name;
    Vec3 heroAt;
    float yaw;
    Wall wall;
    // Rotates the wall a quarter turn so it faces along x (its front at x = frontZ).
    bool wallAlongX;
    Vec3 expected;
    // Facing along x the hit lies level with the hero in z, so rounding alone picks the side the
    // radius goes to: only the size of the move is checked.
    bool eitherSideInZ = false;
    friend void PrintTo(const SnapCase& c, std::ostream* os) { *os << c.name; }
};

class ClimbSnapTest : public ClimbTest, public ::testing::WithParamInterface<SnapCase> {};

TEST_P(ClimbSnapTest, TheSnapMovesOnlyAlongWorldZ) {
    const SnapCase& c = GetParam();
    build(c.wall, c.heroAt, c.yaw);
    if (c.wallAlongX) {
        wall->transform().setPosition({c.wall.frontZ + 0.5f, 3, 0});
        wall->transform().setEulerAngles({0, 90, 0});
    }
    settle();
    ASSERT_TRUE(climb->middle);
    climb->StartClimb();
    EXPECT_NEAR(at().x, c.expected.x, 1e-3f);
    EXPECT_NEAR(at().y, c.expected.y, 1e-3f);
    if (c.eitherSideInZ) EXPECT_NEAR(std::abs(at().z), c.expected.z, 1e-3f);
    else EXPECT_NEAR(at().z, c.expected.z, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Walls, ClimbSnapTest,
    ::testing::Values(
        // Ahead along +z: up to one capsule radius short of the face.
        SnapCase{"AheadAlongZ", {0.3f, 0, 0.4f}, 0, Wall{}, false, {0.3f, 0, kFront - kRadius}},
        // Behind, the hero turned round: the face lies at lower z, so the radius is added.
        SnapCase{"BehindAlongZ", {0, 0, 3.2f}, 180, Wall{0, 6, 1.5f}, false, {0, 0, 2.5f + kRadius}},
        // A wall facing along x: x stays, z still moves by the radius.
        SnapCase{"FacingAlongX", {0.9f, 0, 0}, 90, Wall{0, 6, 1.5f}, true, {0.9f, 0, kRadius}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClimbTest, StartingWithoutAWallInFrontDoesNotSnap) {
    build({}, {0, 0, -3});
    settle();
    climb->StartClimb();
    EXPECT_TRUE(climb->climbing);
    EXPECT_NEAR(at().z, -3, 1e-3f);
}

TEST_F(ClimbTest, WithoutInputTheHeroHangsStillUnderTheFreeCamera) {
    build();
    settle();
    climb->StartClimb();
    const Vec3 start = at();
    const int climbInputWrites = animWrites("ClimbInput");
    skytest::runSeconds(1);
    EXPECT_NEAR(at().y, start.y, 1e-4f);
    EXPECT_EQ(cam->currentState(), "ClimbFree");
    EXPECT_FALSE(cam->lockCamera);
    EXPECT_EQ(animWrites("ClimbInput"), climbInputWrites) << "no input, no writes";

    sky::input().setAxis("Vertical", 1);
    skytest::runFrames(2);
    EXPECT_EQ(cam->currentState(), "Climb");
    EXPECT_TRUE(cam->lockCamera);
}

TEST_F(ClimbTest, InputMovesTheHeroAtTheClimbSpeedAndEasesClimbInput) {
    build();
    settle();
    climb->StartClimb();
    skytest::runFrames(2);
    sky::input().setAxis("Vertical", 1);
    const float y0 = at().y;
    skytest::runFrames(3);
    const float eased = anim->getFloat("ClimbInput");
    EXPECT_GT(eased, 0.3f);
    EXPECT_LT(eased, 1) << "eased toward the input, not set";
    skytest::runSeconds(1);
    EXPECT_NEAR(at().y - y0, kClimbSpeed * (1 + 3 / 60.0), 0.06);
    EXPECT_EQ(anim->getFloat("ClimbInput"), 1);
    EXPECT_NEAR(at().z, kFront - kRadius, 1e-3f) << "straight up the wall";
}

TEST_F(ClimbTest, ClimbingDownStopsAtTheGroundWhenTheHeroNeverGotHigh) {
    build();
    settle();
    climb->StartClimb();
    sky::input().setAxis("Vertical", 1);
    skytest::runSeconds(0.5);   // 0.5 m up: not high enough to get down by the ground
    EXPECT_FALSE(climb->cangetDown);
    // Half a step off the step grid, so the last step down would overshoot the ground.
    hero->transform().setPosition(at() + Vec3(0, 0.01f, 0));
    sky::input().setAxis("Vertical", -1);
    skytest::runSeconds(1.5);
    EXPECT_GE(at().y, -1e-4f) << "never below the ground";
    EXPECT_LT(at().y, 0.03f);
    EXPECT_TRUE(climb->climbing);
    EXPECT_EQ(anim->getInt("ClimbOutID"), 0);
}

TEST_F(ClimbTest, ReachingTheGroundAfterClimbingHigherThanAMetreDropsOffThroughTheKitHook) {
    build();
    settle();
    climb->StartClimb();
    sky::input().setAxis("Vertical", 1);
    skytest::runSeconds(1.5);
    EXPECT_TRUE(climb->cangetDown);
    sky::input().setAxis("Vertical", -1);
    skytest::runSeconds(1.4);
    EXPECT_TRUE(climb->climbing) << "still on its way down";
    skytest::runSeconds(0.4);
    EXPECT_EQ(anim->getInt("ClimbOutID"), 2);
    EXPECT_FALSE(anim->getBool("isClimbing"));
    EXPECT_EQ(animWrites("ClimbOutID"), 1) << "the hook repeats on every step; the trace shows one change";
    skytest::runSeconds(1.1);
    EXPECT_FALSE(climb->climbing);
    EXPECT_TRUE(hero->gravityAndCollisionOn());
}

// Each row: the wall's extent (so the rays see its edges); the climb-out that follows a start.
struct EdgeCase {
    const char* name;
    Wall wall;
    int climbOut;        // "ClimbOutID" just after the start
    bool endsWithin4s;
    friend void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }
};

class ClimbEdgeTest : public ClimbTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(ClimbEdgeTest, TheRaysSeeingAnEdgeStartTheMatchingClimbOut) {
    const EdgeCase& c = GetParam();
    build(c.wall);
    settle();
    climb->StartClimb();
    skytest::runFrames(2);
    EXPECT_EQ(anim->getInt("ClimbOutID"), c.climbOut);
    EXPECT_EQ(anim->getBool("isClimbing"), c.climbOut == 0);
    skytest::runSeconds(4);
    EXPECT_EQ(climb->climbing, !c.endsWithin4s);
}

INSTANTIATE_TEST_SUITE_P(
    Walls, ClimbEdgeTest,
    ::testing::Values(EdgeCase{"WholeWall", Wall{0, 6}, 0, false},
                      // Head above the top, feet on the wall: out over the top.
                      EdgeCase{"TopBetweenHeadAndChest", Wall{0, 1.4f}, 1, true},
                      // Head and chest on the wall, feet below it: off the bottom.
                      EdgeCase{"BottomAboveTheFeet", Wall{0.5f, 6}, 2, true},
                      // Only the head sees the wall: neither edge.
                      EdgeCase{"OnlyHead", Wall{1.5f, 6}, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClimbTest, WithNoRayHittingNothingEndsTheClimb) {
    build();
    settle();
    climb->StartClimb();
    sky::engine().scene()->destroy(*wall);
    skytest::runSeconds(4);
    EXPECT_FALSE(climb->top || climb->middle || climb->bottom);
    EXPECT_TRUE(climb->climbing);
    EXPECT_EQ(anim->getInt("ClimbOutID"), 0);
}

TEST_F(ClimbTest, TheClimbOutOverTheTopHandsOverToRootMotionAndEndsThreeSecondsLater) {
    build({0, 1.4f});
    settle();
    int tutorialCalls = 0;
    vClimbManager::tutorialAutoContinue = [&] { ++tutorialCalls; };
    climb->StartClimb();
    skytest::runFrames(2);
    EXPECT_TRUE(anim->applyRootMotion);
    EXPECT_GE(tutorialCalls, 1);
    skytest::runSeconds(2.8);
    EXPECT_TRUE(climb->climbing);
    EXPECT_FALSE(hero->gravityAndCollisionOn());
    skytest::runSeconds(0.3);
    EXPECT_FALSE(climb->climbing);
    EXPECT_FALSE(hero->isClimbing);
    EXPECT_TRUE(hero->gravityAndCollisionOn());
    EXPECT_EQ(anim->getInt("ClimbOutID"), 0);
}

TEST_F(ClimbTest, WithoutATutorialTheClimbOutSkipsItsStep) {
    build({0, 1.4f});
    settle();
    climb->StartClimb();
    skytest::runSeconds(3.5);
    EXPECT_FALSE(climb->climbing);
}

TEST_F(ClimbTest, TheButtonDuringAClimbLetsGoAtOnce) {
    build();
    settle();
    climb->OnClimbButton();
    sky::input().setAxis("Vertical", 1);
    skytest::runFrames(5);
    ASSERT_TRUE(cam->lockCamera);
    climb->OnClimbButton();
    EXPECT_FALSE(climb->climbing);
    EXPECT_EQ(anim->getInt("ClimbOutID"), 0);
    EXPECT_FALSE(anim->getBool("isClimbing"));
    EXPECT_FALSE(cam->lockCamera);
    EXPECT_FALSE(hero->isClimbing);
    EXPECT_TRUE(hero->gravityAndCollisionOn());
}

// Each row: what holds when the zip ends; whether the hero ends up on the wall.
struct AutoCase {
    const char* name;
    bool wallAhead;
    bool alreadyClimbing;
    bool climbs;
    int debugLines;
    friend void PrintTo(const AutoCase& c, std::ostream* os) { *os << c.name; }
};

class AutoClimbTest : public ClimbTest, public ::testing::WithParamInterface<AutoCase> {};

TEST_P(AutoClimbTest, AutoClimbAttachesOnlyToASeenWallAndOnlyOnce) {
    const AutoCase& c = GetParam();
    build({}, c.wallAhead ? Vec3(0, 0, 0.5f) : Vec3(0, 0, -3));
    settle();
    if (c.alreadyClimbing) climb->StartClimb();
    const Vec3 before = at();
    climb->AutoClimb();
    EXPECT_EQ(climb->climbing, c.climbs);
    EXPECT_EQ(linesOf("log", "message", "\"AutoClimbing\""), c.debugLines);
    if (c.alreadyClimbing) {
        EXPECT_EQ(at(), before) << "no second snap";
    }
    if (c.climbs && !c.alreadyClimbing) {
        EXPECT_NEAR(at().z, kFront - kRadius, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, AutoClimbTest,
                         ::testing::Values(AutoCase{"WallAhead", true, false, true, 1},
                                           AutoCase{"NoWall", false, false, false, 0},
                                           AutoCase{"AlreadyClimbing", true, true, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClimbTest, AutoClimbNeedsOnlyTheMiddleRayNotTheGround) {
    build();
    settle();
    holdInAir(3);
    climb->AutoClimb();
    EXPECT_TRUE(climb->climbing);
}

TEST_F(ClimbTest, TheLastStartedManagerIsTheInstanceUntilItIsDestroyed) {
    build();
    skytest::runFrames(1);
    EXPECT_EQ(vClimbManager::instance, climb);
    sky::engine().scene()->destroy(climb->entity());
    skytest::runFrames(1);
    EXPECT_EQ(vClimbManager::instance, nullptr);
}

} // namespace
