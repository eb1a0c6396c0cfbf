/*
 * Assembles small human AI scenes from static helpers that a test calls inside the function it
 * passes to load(). The helpers create entities in that scene and return references into it, which
 * are good for as long as the scene lives. Tags tie the pieces together: hero() is tagged "Player"
 * and human() makes its AI detect that tag. Static state is cleared before and after each test, so
 * tests do not depend on their order.
 */
#pragma once
// Shared set-up of the human AI's tests: a clean engine, flat walkable ground, a bare hero, and a
// human AI built the way the prefabs build one (capsule on a kinematic body, animator with the
// state bools, a humanoid rig for the head and spine).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "enemies/AI_SphereSensor.h"
#include "enemies/HumanAI.h"
#include "platform/Engine.h"
#include "platform/Entity.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/HumanBone.h"
#include "platform/character/BrawlerAi.h"
#include "platform/character/HeroController.h"
#include "platform/navigation/NavAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/RigidBody.h"
#include "state/GameConstants.h"
#include "support/TestScene.h"

namespace humantest {

using sky::Vec3;
// Given to human() entities and different from the walls' layer, so a query by layer can tell a
// person from an obstacle.
constexpr int kEnemyLayer = 8;
constexpr int kWallLayer = 0;

// Has one state and no transitions: whatever the AI sets, the animator stays in Idle, so tests
// read the parameters and not the state.
inline std::shared_ptr<const sky::AnimatorController> humanAnimator() {
    auto c = std::make_shared<sky::AnimatorController>("TestHuman");
    for (const char* b : {"isIdle", "isDead", "isWalking", "isRunning", "isFiring", "isCrouch", "Arrested"}) c->addBool(b);
    c->addTrigger("Hit");
    c->addState("Idle", 1, true);
    return c;
}

// By default a hostile human who stands idle and has no action set for sighting the player or for
// being hit; a test turns on just the behaviour it is about.
struct HumanOptions {
    HumanAI::Type type = HumanAI::Type::Hostile;
    HumanAI::State state = HumanAI::State::Idle;
    HumanAI::Action onSight = HumanAI::Action::None;
    HumanAI::Reaction onHit = HumanAI::Reaction::None;
    float yaw = 0;
    bool rig = true;
    bool animator = true;
};

class HumanTest : public ::testing::Test {
protected:
    void SetUp() override { clean(); }
    void TearDown() override { clean(); }
    // The last two are statics outside the engine, which its reset is not relied on to clear. A
    // feedback callback left behind could also refer to locals of a finished test.
    static void clean() {
        sky::Layers::reset();
        sky::engine().resetAll();
        sky::kit::BrawlerAi::damageFeedback = nullptr;
        GameConstants::LEVELNO = 0;
    }

    // Adds no frame of its own after loading, so a test calls frames() or seconds() to let
    // components run.
    static sky::Scene& load(std::function<void(sky::Scene&)> build) { return skytest::loadScene(std::move(build), "Humans"); }
    static void frames(int n) { skytest::runFrames(n); }
    static void seconds(double s) { skytest::runSeconds(s); }

    // 80 m of flat ground, its top at y = 0.
    static sky::Entity& ground(sky::Scene& s) { return skytest::flatGround(s, 80); }

    // Placed by its centre, not its foot, so one standing on the ground needs a raised centre.
    static sky::Entity& wall(sky::Scene& s, const Vec3& centre, const Vec3& size, int layer = kWallLayer) {
        sky::Entity& w = s.createEntity("Wall");
        w.layer = layer;
        w.transform().setPosition(centre);
        w.addComponent<sky::BoxCollider>(size);
        return w;
    }

    // A bare hero: capsule rigid body and controller, no animator, input or camera.
    static sky::kit::HeroController& hero(sky::Scene& s, const Vec3& at) {
        sky::Entity& e = s.createEntity("Hero");
        e.tag = "Player";
        e.transform().setPosition(at);
        auto& body = e.addComponent<sky::RigidBody>();
        body.setMass(70);
        body.setFreezeRotation(true);
        // Centre at 0.9 for a height of 1.8 puts the capsule's bottom at the entity's origin, so
        // the given position is where the feet are.
        e.addComponent<sky::CapsuleCollider>(0.35f, 1.8f, Vec3(0, 0.9f, 0));
        auto& controller = e.addComponent<sky::kit::HeroController>();
        controller.maxHealth = 100;
        controller.currentHealth = 100;
        return controller;
    }

    static sky::Entity& point(sky::Scene& s, const std::string& name, const Vec3& at) {
        sky::Entity& p = s.createEntity(name);
        p.transform().setPosition(at);
        return p;
    }

    static HumanAI& human(sky::Scene& s, const std::string& name, const Vec3& at, const HumanOptions& o = {}) {
        sky::Entity& e = s.createEntity(name);
        e.tag = "Enemy";
        e.layer = kEnemyLayer;
        e.transform().setPosition(at);
        e.transform().setEulerAngles({0, o.yaw, 0});
        e.addComponent<sky::RigidBody>().setKinematic(true);
        e.addComponent<sky::CapsuleCollider>(0.35f, 1.8f, Vec3(0, 0.9f, 0));
        if (o.animator) e.addComponent<sky::Animator>(humanAnimator());
        if (o.rig) sky::createDefaultRig(e);
        // Added after the body, animator and rig, so those are already on the entity when the AI
        // arrives.
        auto& ai = e.addComponent<HumanAI>();
        ai.AI_Type = o.type;
        ai.AI_State = o.state;
        ai.OnPlayerDetection = o.onSight;
        ai.HitReaction = o.onHit;
        ai.Detection.TagsToDetect = {"Player"};
        return ai;
    }

    // Not for a human built with animator = false: the missing component would be dereferenced.
    static sky::Animator& animator(HumanAI& ai) { return *ai.entity().getComponent<sky::Animator>(); }
    // human() adds no agent itself, so one must be on the entity by the time this is called.
    static sky::NavAgent& agent(HumanAI& ai) { return *ai.entity().getComponent<sky::NavAgent>(); }
};

} // namespace humantest
