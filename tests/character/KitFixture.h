#pragma once
// Shared set-up of the character kit's tests: a clean engine, flat ground, and small builders for
// the pieces a test needs.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/Engine.h"
#include "platform/Entity.h"
#include "platform/character/AttackStateHook.h"
#include "platform/character/BrawlerAi.h"
#include "platform/character/DelayedActivator.h"
#include "platform/character/HeroCombatInput.h"
#include "platform/character/HeroController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/RigidBody.h"
#include "support/TestScene.h"

namespace kittest {

class KitTest : public ::testing::Test {
protected:
    void SetUp() override { clean(); }
    void TearDown() override { clean(); }

    static void clean() {
        sky::Layers::reset();
        sky::engine().resetAll();
        sky::kit::HeroCombatInput::equipPressed = 0;
        sky::kit::AttackStateHook::attackProgress = 0;
        sky::kit::AttackStateHook::attackInputUsed = false;
        sky::kit::BrawlerAi::damageFeedback = nullptr;
        sky::kit::DelayedActivator::freezeHook = nullptr;
    }

    static sky::Scene& load(std::function<void(sky::Scene&)> build) { return skytest::loadScene(std::move(build), "Kit"); }
    static void frames(int n) { skytest::runFrames(n); }
    static void seconds(double s) { skytest::runSeconds(s); }

    // 60 m of flat ground, its top at y = 0.
    static sky::Entity& ground(sky::Scene& s) { return skytest::flatGround(s, 60); }

    // A bare hero: capsule rigid body and controller, no animator, input or camera.
    static sky::kit::HeroController& bareHero(sky::Scene& s, const sky::Vec3& at = {0, 0, 0}) {
        sky::Entity& e = s.createEntity("Hero");
        e.tag = "Player";
        e.transform().setPosition(at);
        auto& body = e.addComponent<sky::RigidBody>();
        body.setMass(70);
        body.setFreezeRotation(true);
        e.addComponent<sky::CapsuleCollider>(0.35f, 1.8f, sky::Vec3(0, 0.9f, 0));
        return e.addComponent<sky::kit::HeroController>();
    }

    static sky::Vec3 flatVelocity(const sky::kit::HeroController& h) {
        return sky::math::flat(h.entity().getComponent<sky::RigidBody>()->velocity());
    }
};

} // namespace kittest
