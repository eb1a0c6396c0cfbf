/*
 * Assembles a street enemy from a kinematic capsule, an animator, a behaviour, three trigger limbs
 * and a stone thrower. buildBrawler does the assembly and calls addLimbs, which registers the limb
 * colliders with the behaviour. buildPatrollingBrawler first turns a list of positions into marker
 * entities and passes those on as the patrol. The order of creation counts, for the limbs as for
 * the first children.
 */
#include "content/BrawlerPrefab.h"
#include "content/CharacterLooks.h"

#include "combat/HitTriggerScript.h"
#include "content/BrawlerAnimator.h"
#include "content/HeroPrefab.h"
#include "content/SandboxScene.h"
#include "enemies/Enemy.h"
#include "enemies/ThrowStones.h"
#include "platform/Entity.h"
#include "platform/Scene.h"
#include "platform/animation/Animator.h"
#include "platform/animation/HumanBone.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace content {

namespace {

using sky::Entity;
using sky::Vec3;

// In the order the brawler animator's attacks name them.
void addLimbs(Entity& brawler, Enemy& behaviour) {
    struct Limb {
        const char* name;
        Vec3 at;
        float radius;
    };
    // Attacks refer to limbs by position in this list: PunchRight switches on {1}, the right fist,
    // and JumpAttack {0, 1, 2}, all three. A limb inserted before the end would shift the others,
    // so add new ones last.
    const Limb limbs[] = {{"LeftFist", {-0.2f, 1.35f, 0.8f}, 0.3f},
                          {"RightFist", {0.2f, 1.35f, 0.8f}, 0.3f},
                          {"RightFoot", {0.15f, 0.7f, 0.8f}, 0.35f}};
    for (const Limb& l : limbs) {
        Entity& limb = brawler.scene().createEntity(l.name, &brawler.transform());
        // The layer is copied once, so the brawler's own layer must be set before addLimbs runs.
        limb.layer = brawler.layer;
        limb.transform().setLocalPosition(l.at);
        auto& collider = limb.addComponent<sky::SphereCollider>(l.radius);
        // A trigger reports overlaps without pushing the body it touches.
        collider.setTrigger(true);
        limb.addComponent<HitTriggerScript>();
        behaviour.bodyColliders.EnemyColliders.emplace_back(&collider);
    }
}

} // namespace

Entity& buildBrawler(sky::Scene& scene, std::string name, const Vec3& position, const std::vector<sky::Transform*>& patrol,
                     Entity* rock, sky::Transform* parent) {
    Entity& brawler = scene.createEntity(std::move(name), parent);
    brawler.tag = "Enemy";
    brawler.layer = enemyLayer();
    // Set in world coordinates after parenting, so `position` means the same under any parent.
    brawler.transform().setPosition(position);
    // This marker and the next are created before the rig, limbs and hand to stay the first two
    // children.
    Entity& aim = scene.createEntity("AimMarker", &brawler.transform());
    scene.createEntity("DistancePoint", &brawler.transform());

    auto& body = brawler.addComponent<sky::RigidBody>();
    body.setMass(80);
    // Physics forces do not move a kinematic body; root motion does the walking.
    body.setKinematic(true);
    brawler.addComponent<sky::CapsuleCollider>(0.35f, 1.8f, Vec3(0, 0.9f, 0));
    auto& animator = brawler.addComponent<sky::Animator>(brawlerAnimator());
    animator.applyRootMotion = true;
    sky::createDefaultRig(brawler);
    addBodyDrawer(brawler, sky::Color{0.42f, 0.3f, 0.2f, 1}, "BrawlerVest");
    wearLook(brawler, LookKind::Brawler);

    auto& behaviour = brawler.addComponent<Enemy>();
    behaviour.PlayerEmptyChild = &aim.transform();
    // The punching range from the start: closer than this two bodies only push each other.
    behaviour.AttackDist = 1.5f;
    behaviour.minDistanceFromPlayer = 0.7f;
    // An empty patrol, which buildBrute passes, leaves the behaviour without points.
    for (sky::Transform* p : patrol) behaviour.PertolPoints.emplace_back(p);
    addLimbs(brawler, behaviour);

    Entity& hand = scene.createEntity("RockHand", &brawler.transform());
    hand.transform().setLocalPosition({0.3f, 1.7f, 0.6f});
    auto& stones = brawler.addComponent<ThrowStones>();
    // buildBrute reaches the hand through this pointer to tag it as the hold point.
    stones.guide = &hand.transform();
    stones.rock = rock;
    return brawler;
}

Entity& buildPatrollingBrawler(sky::Scene& scene, std::string name, const Vec3& position, const std::vector<Vec3>& loop,
                               Entity* rock, sky::Transform* parent) {
    std::vector<sky::Transform*> points;
    for (size_t i = 0; i < loop.size(); ++i) {
        Entity& p = scene.createEntity(name + "_Patrol" + std::to_string(i + 1), parent);
        p.transform().setPosition(loop[i]);
        points.push_back(&p.transform());
    }
    // The name is moved only now, since the loop above needs it for each marker.
    return buildBrawler(scene, std::move(name), position, points, rock, parent);
}

} // namespace content
