#pragma once
// Shared set-up of the combat and brawler tests: a clean engine with the trace in memory, the
// game-wide combat statics back at their defaults, and small builders.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "combat/GenericMoveManager.h"
#include "combat/LockOn_Target.h"
#include "combat/mObjectHit.h"
#include "enemies/ThrowStones.h"
#include "platform/Engine.h"
#include "platform/Entity.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/StateInfo.h"
#include "platform/character/AttackStateHook.h"
#include "platform/character/HeroController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/RigidBody.h"
#include "state/GameConstant.h"
#include "state/GameConstants.h"
#include "support/TestScene.h"

namespace combattest {

// What a hook is told about its state, for hooks tested on their own.
inline sky::StateInfo stateAt(float normalizedTime, float length) {
    sky::StateInfo info;
    info.normalizedTime = normalizedTime;
    info.length = length;
    return info;
}

class CombatTest : public ::testing::Test {
protected:
    void SetUp() override { clean(); }
    void TearDown() override { clean(); }

    static void clean() {
        sky::Layers::reset();
        sky::engine().resetAll();
        GameConstants::RageVal = 0;
        GameConstants::RageMode = false;
        GameConstant::PlayerHealth = 100;
        GameConstant::ColliderLenght = 0;
        GenericMoveManager::moveCounter = 0;
        GenericMoveManager::isActionButtonPressed = false;
        sky::kit::AttackStateHook::attackProgress = 0;
        sky::kit::AttackStateHook::attackInputUsed = false;
        ThrowStones::throwNow = false;
        LockOn_Target::instance = nullptr;
        mObjectHit::warnedNoHitPoint = false;
    }

    // Builds and starts the scene (its first frame), with the trace collecting in memory.
    static sky::Scene& load(std::function<void(sky::Scene&)> build, bool runFirstFrame = true) {
        sky::Scene& s = skytest::loadScene(std::move(build), "Combat");
        sky::engine().trace.openInMemory();
        if (runFirstFrame) skytest::runFrames(1);
        return s;
    }
    static void frames(int n) { skytest::runFrames(n); }
    static void seconds(double s) { skytest::runSeconds(s); }

    static std::vector<nlohmann::json> traceLines(const std::string& type) {
        std::vector<nlohmann::json> out;
        for (const auto& line : sky::engine().trace.memoryLines()) {
            auto j = nlohmann::json::parse(line);
            if (j["type"] == type) out.push_back(j);
        }
        return out;
    }
    static int logLines(const std::string& message) {
        int n = 0;
        for (const auto& j : traceLines("log"))
            if (j["message"] == message) ++n;
        return n;
    }
    static bool logContains(const std::string& part) {
        for (const auto& j : traceLines("log"))
            if (j["message"].get<std::string>().find(part) != std::string::npos) return true;
        return false;
    }

    // 60 m of flat ground, its top at y = 0.
    static sky::Entity& ground(sky::Scene& s) { return skytest::flatGround(s, 60); }

    // The hero: tagged "Player", a capsule rigid body and the kit's controller.
    static sky::kit::HeroController& hero(sky::Scene& s, const sky::Vec3& at = {0, 0, 0}) {
        sky::Entity& e = s.createEntity("Hero");
        e.tag = "Player";
        e.transform().setPosition(at);
        auto& body = e.addComponent<sky::RigidBody>();
        body.setMass(70);
        body.setFreezeRotation(true);
        e.addComponent<sky::CapsuleCollider>(0.35f, 1.8f, sky::Vec3(0, 0.9f, 0));
        return e.addComponent<sky::kit::HeroController>();
    }
};

} // namespace combattest
