#include "content/ZombiePrefab.h"
#include "content/CharacterLooks.h"

#include "content/GameLayers.h"
#include "content/HeroPrefab.h"
#include "content/WorldBarPrefab.h"
#include "content/ZombieAnimator.h"
#include "content/ZombieSounds.h"
#include "enemies/SlowZombieBehaviour.h"
#include "platform/Entity.h"
#include "platform/Scene.h"
#include "platform/animation/Animator.h"
#include "platform/animation/HumanBone.h"
#include "platform/audio/SoundSource.h"
#include "platform/character/HealthPool.h"
#include "platform/navigation/NavAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"

namespace content {

namespace {

using sky::Entity;
using sky::Vec3;

constexpr float kBarWidth = 0.9f;

Entity& bar(Entity& zombie, SlowZombieBehaviour& behaviour) {
    // Scaled on x by the behaviour from the bar's left end.
    const WorldBar bar = buildWorldBar(zombie, "HealthBar", "Fill", {0, 2.15f, 0}, kBarWidth);
    behaviour.heathBarTotal = bar.root;
    behaviour.heathBar = bar.pivot;
    return *bar.root;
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
    // The bones the window poses a standing figure on; without them only the body's capsule is
    // drawn, half in the ground.
    sky::createDefaultRig(zombie);
    zombie.addComponent<sky::NavAgent>();
    zombie.addComponent<sky::SoundSource>();
    addBodyDrawer(zombie, sky::Color{0.35f, 0.5f, 0.3f, 1}, "ZombieSkin");
    wearLook(zombie, LookKind::Zombie);

    auto& behaviour = zombie.addComponent<SlowZombieBehaviour>();
    behaviour.damagePlayer = sky::kit::DamageRecord(10);
    behaviour.attackSound = zombieGroan();
    behaviour.biteSound = zombieBite();
    behaviour.AnimalDeathSound = zombieDeath();
    bar(zombie, behaviour);
    // The hero's blows arrive as damage records; the zombie counts hits, not points.
    auto& intake = zombie.addComponent<sky::kit::HealthPool>();
    intake.maxHealth = intake.currentHealth = 1e9f;
    intake.onReceiveDamage.bindByName(behaviour, "receiveAttack");
    return zombie;
}

} // namespace content
