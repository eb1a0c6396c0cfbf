/*
 * Assembles a runner enemy, as a live entity or a template. The navigation agent moves the
 * kinematic body, a child sensor detects at range, and the AI links them and handles its own death
 * event. The AI's detect distance also sets the sensor's radius, so the two agree.
 */
#include "content/RunnerPrefab.h"
#include "content/CharacterLooks.h"

#include "content/GameLayers.h"
#include "content/HeroPrefab.h"
#include "content/ThugAnimator.h"
#include "enemies/EnemyAIController.h"
#include "platform/Entity.h"
#include "platform/Scene.h"
#include "platform/animation/Animator.h"
#include "platform/animation/HumanBone.h"
#include "platform/character/MeleeFighter.h"
#include "platform/character/ProximitySensor.h"
#include "platform/navigation/NavAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/RigidBody.h"

namespace content {

namespace {

void addBody(sky::Entity& runner) {
    // Kinematic: the agent walks it, and the body carries its hit boxes and sensor.
    auto& body = runner.addComponent<sky::RigidBody>();
    body.setMass(75);
    body.setKinematic(true);
    // Centred at half its height, 0.9 of 1.8, so the capsule's foot is at the entity's origin.
    runner.addComponent<sky::CapsuleCollider>(0.35f, 1.8f, sky::Vec3(0, 0.9f, 0));
    auto& agent = runner.addComponent<sky::NavAgent>();
    // Same radius and height as the capsule; change them together, or paths will be planned for a
    // different size of body.
    agent.setRadius(0.35f);
    agent.setHeight(1.8f);
    agent.setAcceleration(24);
    agent.setAngularSpeed(540);
    runner.addComponent<sky::Animator>(thugAnimator());
    sky::createDefaultRig(runner);
    addBodyDrawer(runner, sky::Color{0.75f, 0.16f, 0.14f, 1}, "RunnerHoodie");
    wearLook(runner, LookKind::Runner);
    addHitBoxes(runner, 0.7f);
}

} // namespace

sky::Entity& buildRunner(sky::Scene& scene, std::string name, const sky::Vec3& position, sky::Transform* parent, bool asTemplate) {
    sky::Entity& runner = asTemplate ? scene.createTemplate(std::move(name), parent) : scene.createEntity(std::move(name), parent);
    runner.tag = "Enemy";
    runner.layer = enemyLayer();
    runner.transform().setPosition(position);
    addBody(runner);

    sky::Entity& sensorEntity = scene.createEntity("Sensor", &runner.transform());
    sensorEntity.layer = sky::Layers::kSensor;
    // As a child it follows the runner, held 1 m above its origin.
    sensorEntity.transform().setLocalPosition({0, 1, 0});
    auto& sensor = sensorEntity.addComponent<sky::kit::ProximitySensor>();

    auto& melee = runner.addComponent<sky::kit::MeleeFighter>();
    melee.targetTags = {"Player"};
    melee.weakAttackStaminaCost = 0;
    auto& ai = runner.addComponent<EnemyAIController>();
    ai.isRunner = true;
    ai.sensor = &sensor;
    ai.maxDetectDistance = 8;
    // A head start on the hero's 6 m/s run, not out of reach.
    ai.chaseSpeed = 5;
    // Copied once, so it must come after the distance is set to 8.
    sensor.radius = ai.maxDetectDistance;
    ai.onDead.bind(ai, &EnemyAIController::deathOfRunner);
    return runner;
}

} // namespace content
