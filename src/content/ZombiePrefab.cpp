#include "content/ZombiePrefab.h"

#include "content/GameLayers.h"
#include "content/HeroPrefab.h"
#include "content/ZombieAnimator.h"
#include "enemies/SlowZombieBehaviour.h"
#include "platform/Entity.h"
#include "platform/Scene.h"
#include "platform/animation/Animator.h"
#include "platform/audio/SoundSource.h"
#include "platform/character/HealthPool.h"
#include "platform/navigation/NavAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/RenderMaterial.h"

namespace content {

namespace {

using sky::Entity;
using sky::Vec3;

constexpr float kBarWidth = 0.9f;

Entity& bar(Entity& zombie, SlowZombieBehaviour& behaviour) {
    sky::Scene& s = zombie.scene();
    Entity& total = s.createEntity("HealthBar", &zombie.transform());
    total.transform().setLocalPosition({0, 2.15f, 0});
    Entity& fill = s.createEntity("Fill", &total.transform());
    auto red = std::make_shared<sky::RenderMaterial>("ZombieHealth");
    red->setColor(sky::Color{0.85f, 0.1f, 0.1f, 1});
    // Scaled on x by the behaviour; the quad inside keeps the bar's size.
    Entity& quad = s.createEntity("FillQuad", &fill.transform());
    quad.transform().setLocalScale({kBarWidth, 0.1f, 1});
    // The bar's forward points at the camera; the quad's face looks the other way.
    quad.transform().setLocalEulerAngles({0, 180, 0});
    quad.addComponent<sky::MeshDrawer>(sky::MeshKind::Quad, std::move(red));
    behaviour.heathBarTotal = &total;
    behaviour.heathBar = &fill;
    return total;
}

} // namespace

Entity& buildZombie(sky::Scene& scene, std::string name, const Vec3& position, sky::Transform* parent) {
    Entity& zombie = scene.createEntity(std::move(name), parent);
    zombie.tag = "Enemy";
    zombie.layer = enemyLayer();
    zombie.transform().setPosition(position);
    auto& body = zombie.addComponent<sky::RigidBody>();
    body.setKinematic(true);
    zombie.addComponent<sky::CapsuleCollider>(0.35f, 1.8f, Vec3(0, 0.9f, 0));
    zombie.addComponent<sky::Animator>(zombieAnimator());
    zombie.addComponent<sky::NavAgent>();
    zombie.addComponent<sky::SoundSource>();
    addBodyDrawer(zombie, sky::Color{0.35f, 0.5f, 0.3f, 1}, "ZombieSkin");

    auto& behaviour = zombie.addComponent<SlowZombieBehaviour>();
    behaviour.damagePlayer = sky::kit::DamageRecord(10);
    bar(zombie, behaviour);
    // The hero's blows arrive as damage records; the zombie counts hits, not points.
    auto& intake = zombie.addComponent<sky::kit::HealthPool>();
    intake.maxHealth = intake.currentHealth = 1e9f;
    intake.onReceiveDamage.bindByName(behaviour, "receiveAttack");
    return zombie;
}

} // namespace content
