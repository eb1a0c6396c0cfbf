/*
 * Assembles the body that human enemies are built on and returns its HumanAI for the caller to
 * tune further. buildHumanBody sets up physics, navigation and animation first, then the sensor
 * child, then the AI with its settings; the health bar and the dissolve come last because both are
 * wired to that AI. addHat works afterwards on a finished human and ties the hat to the same AI.
 */
#include "content/HumanPrefab.h"

#include <memory>

#include "combat/DissolveOnDeath.h"
#include "content/GameLayers.h"
#include "content/HeroPrefab.h"
#include "content/HumanAnimator.h"
#include "content/SurrenderPose.h"
#include "content/WorldBarPrefab.h"
#include "enemies/AIAttachment.h"
#include "enemies/AI_Health.h"
#include "enemies/AI_SphereSensor.h"
#include "enemies/HumanAI.h"
#include "platform/Entity.h"
#include "platform/Scene.h"
#include "platform/animation/Animator.h"
#include "platform/animation/HumanBone.h"
#include "platform/audio/SoundClip.h"
#include "platform/navigation/NavAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshDrawer.h"

namespace content {

namespace {

using sky::Color;
using sky::Entity;
using sky::Vec3;

constexpr float kRadius = 0.35f;
constexpr float kHeight = 1.8f;
constexpr float kBarWidth = 0.8f;

std::shared_ptr<sky::RenderMaterial> flat(const char* name, Color color, const char* shader = "Unlit") {
    auto m = std::make_shared<sky::RenderMaterial>(name, shader);
    m->setColor(color);
    return m;
}

// The function static is built on the first call and kept, so each body's DissolveOnDeath holds
// the same material object rather than one of its own.
std::shared_ptr<sky::RenderMaterial> dissolveMaterial() {
    static const auto shared = flat("HumanDissolve", Color::white(), "Standard");
    return shared;
}

// The frame turns to the camera; the bar's pivot is its left end, so scaling it keeps that end.
void addHealthBar(Entity& root, HumanAI& ai) {
    const WorldBar bar = buildWorldBar(root, "HealthBG", "HealthBar", {0, 2.2f, 0}, kBarWidth);
    auto& health = root.addComponent<AI_Health>();
    health.AI = &ai;
    health.HealthBG = bar.root;
    health.HealthBar = bar.pivot;
}

void addSensor(Entity& root) {
    Entity& e = root.scene().createEntity(HumanAI::kSensorName, &root.transform());
    e.layer = sky::Layers::kSensor;
    auto& sensor = e.addComponent<AI_SphereSensor>();
    // The layers that count as obstacles to the sensor. The enemy layer the bodies stand on is
    // left out of the mask.
    sensor.obstacleLayer = sky::LayerMask::of({sky::Layers::kDefault, buildingLayer(), climbableLayer()});
}

} // namespace

HumanAI& buildHumanBody(sky::Scene& scene, std::string name, const Vec3& position, Color clothes, const char* materialName,
                        sky::Transform* parent, bool asTemplate) {
    // Only one branch runs, so the name is moved from once; don't read it after this line.
    Entity& root = asTemplate ? scene.createTemplate(std::move(name), parent) : scene.createEntity(std::move(name), parent);
    root.tag = "Enemy";
    root.layer = enemyLayer();
    root.transform().setPosition(position);

    auto& body = root.addComponent<sky::RigidBody>();
    body.setMass(70);
    // Kinematic, so forces and gravity do not move the body and the navigation agent alone walks
    // it.
    body.setKinematic(true);
    // Centred at half its height, 1.8 / 2 = 0.9, so the capsule reaches from 0 to 1.8 and the
    // root's origin lies at the feet.
    root.addComponent<sky::CapsuleCollider>(kRadius, kHeight, Vec3(0, kHeight / 2, 0));
    auto& agent = root.addComponent<sky::NavAgent>();
    agent.setRadius(kRadius);
    agent.setHeight(kHeight);
    agent.setAngularSpeed(540);
    root.addComponent<sky::Animator>(humanAnimator());
    sky::createDefaultRig(root);
    root.addComponent<SurrenderPose>();
    addBodyDrawer(root, clothes, materialName);
    addSensor(root);

    auto& ai = root.addComponent<HumanAI>();
    ai.Detection.TagsToDetect = {"Player"};
    ai.Detection.maxDetectDistance = 10;
    ai.Detection.minDetectDistance = 1.5f;
    ai.Detection.ShootingRange = 8;
    ai.Movment.WalkSpeed = 1.3f;
    ai.Movment.RunSpeed = 3.5f;
    ai.Effects.HitSound = sky::SoundClip::make("HumanHit", 0.3f);
    ai.Effects.DeathSound = sky::SoundClip::make("HumanDeath", 0.8f);
    addHealthBar(root, ai);

    auto& dissolve = root.addComponent<DissolveOnDeath>();
    dissolve.disolveMaterial = dissolveMaterial();
    // One listener among several: LevelEnemies binds a kill count or a relay to the same OnDeath
    // later.
    ai.OnDeath.bind(dissolve, &DissolveOnDeath::DisolveOnDeath);
    return ai;
}

Entity& addHat(HumanAI& human, Color color) {
    Entity& hat = human.scene().createEntity("Hat", &human.transform());
    // Local to the human, just above the capsule's top at 1.8.
    hat.transform().setLocalPosition({0, 1.86f, 0.02f});
    hat.transform().setLocalScale({0.32f, 0.1f, 0.34f});
    hat.addComponent<sky::MeshDrawer>(sky::MeshKind::Cylinder, flat("Hat", color, "Standard"));
    hat.addComponent<AIAttachment>().AI = &human;
    return hat;
}

} // namespace content
