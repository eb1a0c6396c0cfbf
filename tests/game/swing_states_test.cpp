// The swing's animator states: the pendulum arc's shape, and on a hero with the swing manager a
// swing that dips and rises under its anchor and ends in a fall, chained swings across a level,
// and a wall met mid-arc that drops the hero.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "content/SwingStates.h"
#include "hero/VSwingManager.h"
#include "hero/vWebRenderer.h"
#include "platform/Engine.h"
#include "platform/Entity.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/character/HeroCombatInput.h"
#include "platform/character/HeroController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/LineDrawer.h"
#include "support/TestScene.h"

namespace {

using sky::Vec3;

// Checks the swing from its arithmetic up to a hero moving through a scene. The first test needs
// no scene: it adds up the segments pendulumArc returns and compares the path with a circle's
// geometry. The others call build(), which must come first because it fills the pointers they use,
// then press the swing button on VSwingManager and step frame by frame. They read the result back
// from the animator's state, the hero's position, the web line and the manager's flags.
TEST(PendulumArc, DipsThenRisesBackToItsStartHeightFastestAtTheBottom) {
    const float length = 14;
    const auto arc = content::pendulumArc(length, 60, 8, 0.8f);
    ASSERT_EQ(arc.size(), 8u);
    Vec3 at{0};
    float lowest = 0;
    for (size_t i = 0; i < arc.size(); ++i) {
        EXPECT_NE(arc[i].velocity.y, 0) << "no level stretch";
        EXPECT_EQ(arc[i].velocity.y < 0, i < arc.size() / 2) << "down in the first half, up in the second";
        EXPECT_GT(arc[i].velocity.z, 0);
        at += arc[i].velocity * arc[i].seconds;
        lowest = std::min(lowest, at.y);
    }
    EXPECT_NEAR(at.y, 0, 1e-3f);
    EXPECT_NEAR(at.z, 2 * length * std::sin(3.14159265f / 3), 1e-2f);
    EXPECT_NEAR(lowest, -length * 0.5f, 1e-2f) << "the anchor's depth: L (1 - cos 60)";
    const auto speed = [&](size_t i) { return sky::math::magnitude(arc[i].velocity); };
    EXPECT_GT(speed(3), speed(0));
    EXPECT_GT(speed(4), speed(7));
    EXPECT_EQ(content::pendulumArc(10, 40, 5, 1).size(), 6u) << "an odd count is made even";
}

constexpr int kWallLayer = 9;

// Sets up only the parameters and an idle state; the swing states come from
// content::addSwingStates, so the tests run on the content's own states rather than on a copy of
// them.
std::shared_ptr<const sky::AnimatorController> heroWithSwings() {
    auto c = std::make_shared<sky::AnimatorController>("SwingHero");
    c->addBool("IsGrounded", true);
    c->addFloat("GroundDistance");
    c->addBool("isDead");
    c->addTrigger("doSwing");
    for (const char* b : {"Swing", "FallingFromSwing", "OnFlip", "isClimbing", "IsJumping", "isFlying"}) c->addBool(b);
    c->addState("Idle", 1, true);
    content::addSwingStates(*c);
    c->setDefaultState("Idle");
    return c;
}

// A long street with a hero on it carrying the swing manager, its head probe and a web line.
class SwingStatesTest : public ::testing::Test {
protected:
    // wallFront is the z of the wall's near face. Zero or less, as in the default, builds the
    // street without a wall.
    void build(float wallFront = -1) {
        sky::Layers::reset();
        sky::Layers::setName(kWallLayer, "Climbable");
        skytest::loadScene([this, wallFront](sky::Scene& s) {
            sky::Entity& g = s.createEntity("Street");
            // The box is 1 high and centred at -0.5, so the street's surface lies at y 0. Its 400
            // m of length centred on z 150 reach from -50 to 350, well past where the swings end.
            g.transform().setPosition({0, -0.5f, 150});
            g.addComponent<sky::BoxCollider>(Vec3(40, 1, 400));
            if (wallFront > 0) {
                sky::Entity& w = s.createEntity("Wall");
                w.layer = kWallLayer;
                // The centre sits half the wall's 1 m thickness behind the face: for wallFront 16
                // the box spans z 16 to 17, and y 0 to 100.
                w.transform().setPosition({0, 50, wallFront + 0.5f});
                w.addComponent<sky::BoxCollider>(Vec3(40, 100, 1));
            }
            sky::Entity& h = s.createEntity("Hero");
            body = &h.addComponent<sky::RigidBody>();
            body->setMass(70);
            body->setFreezeRotation(true);
            // Half the capsule's 1.8 height equals its centre's 0.9, so its bottom is at the
            // hero's origin and at().y reads as the height of the feet.
            h.addComponent<sky::CapsuleCollider>(0.35f, 1.8f, Vec3(0, 0.9f, 0));
            anim = &h.addComponent<sky::Animator>(heroWithSwings());
            hero = &h.addComponent<sky::kit::HeroController>();
            h.addComponent<sky::kit::HeroCombatInput>();
            swing = &h.addComponent<VSwingManager>();
            sky::Entity& head = s.createEntity("Head", &h.transform());
            head.transform().setLocalPosition({0, 1.7f, 0});
            swing->headRayCast = &head.transform();
            // The probe's mask holds the wall's layer alone, which is why the wall is given that
            // layer above.
            swing->headlayer = sky::LayerMask::of(kWallLayer);
            web = &h.addComponent<vWebRenderer>();
            web->line = &s.createEntity("WebLine", &h.transform()).addComponent<sky::LineDrawer>();
            web->webShootPoint = &head.transform();
        });
        skytest::runFrames(5);
    }
    Vec3 at() const { return hero->transform().position(); }

    sky::RigidBody* body = nullptr;
    sky::Animator* anim = nullptr;
    sky::kit::HeroController* hero = nullptr;
    VSwingManager* swing = nullptr;
    vWebRenderer* web = nullptr;
};

TEST_F(SwingStatesTest, OneSwingRisesDipsUnderTheAnchorRisesAgainAndEndsInAFall) {
    build();
    swing->SwingButtonDown();
    // The start values are chosen to fail: if an arc state is never sampled, lowestInArc stays at
    // 1e9 and the dip check below cannot pass.
    float highestBeforeArc = 0, lowestInArc = 1e9f, highestAfter = 0;
    bool webShown = false;
    // Stops at the landing state, or after 600 frames so that a swing that never ends fails the
    // checks instead of hanging.
    for (int i = 0; i < 600 && !anim->isInState("WebLanding"); ++i) {
        skytest::runFrames(1);
        // Remembers a single sighting, since the line has to be off again by the end.
        webShown = webShown || web->line->enabled();
        const float y = at().y;
        // Heights are sorted by animator state: the rise before the arc, the two middle segments
        // around its bottom, and the release. Frames in other states are ignored.
        if (anim->isInState("Swing")) highestBeforeArc = std::max(highestBeforeArc, y);
        else if (anim->isInState("SwingArc3") || anim->isInState("SwingArc4")) lowestInArc = std::min(lowestInArc, y);
        else if (anim->isInState("SwingRelease")) highestAfter = std::max(highestAfter, y);
    }
    EXPECT_GT(highestBeforeArc, 6);
    EXPECT_LT(lowestInArc, highestBeforeArc - 5) << "the arc dips under the anchor";
    EXPECT_GT(lowestInArc, 0) << "and stays above the street";
    EXPECT_GT(highestAfter, highestBeforeArc) << "and rises back up";
    EXPECT_TRUE(webShown);
    EXPECT_FALSE(web->line->enabled());
    EXPECT_FALSE(swing->isSwinging);
    EXPECT_TRUE(hero->gravityAndCollisionOn());
    EXPECT_LT(at().y, 0.2f) << "landed";
    EXPECT_GT(at().z, 25);
}

TEST_F(SwingStatesTest, ChainedSwingsCarryTheHeroSixtyMetres) {
    build();
    int swings = 0;
    for (int i = 0; i < 60 * 12 && at().z < 60; ++i) {
        // Presses only when the last swing is over and input is accepted again, so the count
        // stands for swings and not for repeated presses.
        if (!swing->isSwinging && swing->cangetInput) {
            swing->SwingButtonDown();
            ++swings;
        }
        skytest::runFrames(1);
    }
    EXPECT_GE(at().z, 60);
    // Four swings over 60 m means each has to carry the hero 15 m or more on average.
    EXPECT_LE(swings, 4);
    EXPECT_GT(at().y, 0) << "never below the street";
}

TEST_F(SwingStatesTest, WallMidArcWithoutAClimbDropsTheHeroWithGravityBack) {
    // A face at z 16 stands inside a full swing's reach, which the single-swing test puts beyond
    // 25.
    build(16);
    swing->SwingButtonDown();
    for (int i = 0; i < 120 && swing->isSwinging; ++i) skytest::runFrames(1);
    // The loop can also end by running out of its 120 frames; this tells that apart from a swing
    // that was cut short.
    ASSERT_FALSE(swing->isSwinging);
    skytest::runFrames(30);
    EXPECT_TRUE(hero->gravityAndCollisionOn());
    EXPECT_TRUE(anim->getBool("FallingFromSwing"));
    // Still on the near side, so the hero did not pass through the wall.
    EXPECT_LT(at().z, 16);
}

} // namespace
