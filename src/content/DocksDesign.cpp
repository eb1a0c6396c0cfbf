#include "content/DocksDesign.h"

#include <memory>
#include <string>

#include "content/GunmanPrefab.h"
#include "content/HitFeedbackPrefab.h"
#include "content/RunnerPrefab.h"
#include "enemies/EnemyAIController.h"
#include "enemies/EnemySpawner.h"
#include "enemies/HumanAI.h"
#include "enemies/runnerSpawner.h"
#include "hero/raycasting.h"
#include "level/ActionDone_OnTrigger.h"
#include "level/Level.h"
#include "platform/Entity.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/RenderMaterial.h"

namespace content {

namespace {

using sky::Entity;
using sky::Vec3;

// Where the runner breaks out, and the first kill that sets him off.
constexpr Vec3 kRunnerStart{14, 0, -21};
constexpr int kRunnerAfterKills = 1;

struct CoverPost {
    const char* name;
    Vec3 point;
    // The crate's centre and size: a low wall between the point and the hero's way in.
    Vec3 crate;
    Vec3 crateSize;
    float yaw;
};

Entity& crate(sky::Scene& scene, sky::Transform* parent, const std::string& name, Vec3 centre, Vec3 size) {
    Entity& e = scene.createEntity(name, parent);
    e.transform().setPosition(centre);
    e.transform().setLocalScale(size);
    auto look = std::make_shared<sky::RenderMaterial>(name);
    look->setColor(sky::Color{0.55f, 0.4f, 0.22f, 1});
    e.addComponent<sky::MeshDrawer>(sky::MeshKind::Box, std::move(look));
    e.addComponent<sky::BoxCollider>(Vec3(1));
    // The hero may dash to it as well.
    e.tag = raycasting::kCoverTag;
    return e;
}

Entity& runnerTemplate(sky::Scene& scene, Entity& popup) {
    Entity& runner = buildRunner(scene, "Runner", Vec3(0), nullptr, true);
    addHitFeedback(runner, popup);
    auto* ai = runner.getComponent<EnemyAIController>();
    ai->onRunnerDetectPlayer.bindFunction([] { sky::log::debug("Runner caught: he turns to fight"); });
    ai->onDead.bindFunction([] { sky::log::debug("Runner beaten"); });
    return runner;
}

runnerSpawner& runnerGate(sky::Scene& scene, sky::Transform* parent, Vec3 at, Entity& runner) {
    Entity& e = scene.createEntity("RunnerSpawner", parent);
    e.transform().setPosition(at);
    // Facing the getaway, west.
    e.transform().setEulerAngles({0, -90, 0});
    auto& rs = e.addComponent<runnerSpawner>();
    rs.runner = &runner;
    return rs;
}

HumanAI& coverGunman(sky::Scene& scene, sky::Transform* parent, const CoverPost& p, Entity& popup) {
    const std::string name = p.name;
    Entity& point = scene.createEntity(name + "Point", parent);
    point.transform().setPosition(p.point);
    crate(scene, parent, name + "Crate", p.crate, p.crateSize);
    // He starts a few steps behind his post and runs to it when he sees the hero.
    HumanAI& ai = buildGunman(scene, name, p.point - Vec3(3, 0, 0), {}, parent);
    ai.transform().setEulerAngles({0, p.yaw, 0});
    ai.AI_Type = HumanAI::Type::CoverFire;
    ai.CF_State = HumanAI::CFAI_State::idle;
    ai.Movment.CoverFirePoint = &point.transform();
    // They hold the road from their posts, so they see and shoot farther than a patrol.
    ai.Detection.maxDetectDistance = 14;
    ai.Detection.ShootingRange = 14;
    ai.ShootingTime = 2.5f;
    ai.CoverTime = 2.5f;
    addHumanHitFeedback(ai, popup);
    return ai;
}

} // namespace

void placeDocksRunner(sky::Scene& scene, Entity& root, Level& level, Entity& popup) {
    runnerSpawner& rs = runnerGate(scene, &root.transform(), kRunnerStart, runnerTemplate(scene, popup));
    rs.level = &level;
    rs.spawnAfterKill = kRunnerAfterKills;
    rs.OnSpawned.bindFunction([] { sky::log::debug("Runner breaks for the getaway"); });
}

void placeDocksCoverFire(sky::Scene& scene, Entity& root, Level& level, Entity& popup) {
    // On the runner's road west; the hero comes from the east.
    const CoverPost posts[] = {{"CoverGunman1", {-24, 0, -23}, {-22.8f, 0.6f, -23}, {0.8f, 1.2f, 2.6f}, 90},
                               {"CoverGunman2", {-34, 0, -13}, {-32.8f, 0.6f, -13}, {0.8f, 1.2f, 2.6f}, 90}};
    for (const CoverPost& p : posts) coverGunman(scene, &root.transform(), p, popup).OnDeath.bind(level, &Level::IncKillCount);
}

void placeSandboxRunnerAndCover(sky::Scene& scene, Entity& popup) {
    // Along the south edge, clear of the thugs and the bosses: the runner is out at once (the
    // Sandbox counts no kills) and heads west for its gate, which only logs his escape.
    Entity& gate = scene.createEntity("GetawayPoint");
    gate.tag = "run";
    gate.layer = sky::Layers::kSensor;
    gate.transform().setPosition({-40, 0, -40});
    gate.addComponent<sky::BoxCollider>(Vec3(6, 4, 6), Vec3(0, 2, 0)).setTrigger(true);
    auto& reached = gate.addComponent<ActionDone_OnTrigger>();
    reached.checkLayer = true;
    reached.onTrigger.bindFunction([] { sky::log::debug("Sandbox: the runner got away"); });
    runnerSpawner& rs = runnerGate(scene, nullptr, {40, 0, -40}, runnerTemplate(scene, popup));
    if (Entity* humans = scene.findAny("HumanSpawner")) rs.enemySpawn = humans->getComponent<EnemySpawner>();
    coverGunman(scene, nullptr, {"CoverGunman", {-36, 0, -10}, {-34.8f, 0.6f, -10}, {0.8f, 1.2f, 2.6f}, 90}, popup);
}

} // namespace content
