/*
 * Builds a small playable street out of boxes and fills it with the hero, a pistol, enemies and
 * stones. buildSandboxScene runs the whole sequence: it sets the level number, lays out the world,
 * creates the hero, and then adds whatever refers to something built earlier. The pistol needs the
 * hero as its parent, the thugs need their patrol areas, and the brawlers and specials need the
 * rock template. The pieces are joined by raw pointers and references to entities and components
 * in the same scene, so the order of the calls matters. The death callbacks only write debug
 * lines.
 */
#include "content/SandboxScene.h"
#include "content/CharacterLooks.h"

#include <memory>
#include <vector>

#include "content/BossEncounters.h"
#include "content/BrawlerPrefab.h"
#include "content/HeroPrefab.h"
#include "content/LevelEnemies.h"
#include "content/SharedSounds.h"
#include "content/StonePrefab.h"
#include "enemies/Enemy.h"
#include "content/LevelSwingContent.h"
#include "content/ThugAnimator.h"
#include "platform/Entity.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/animation/Animator.h"
#include "platform/animation/HumanBone.h"
#include "platform/character/BrawlerAi.h"
#include "platform/character/HeldAction.h"
#include "platform/character/HeroController.h"
#include "platform/character/MeleeFighter.h"
#include "platform/character/ProximitySensor.h"
#include "platform/character/RangedWeapon.h"
#include "platform/character/WaypointArea.h"
#include "platform/navigation/NavAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/LightSource.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/RenderMaterial.h"
#include "state/GameConstants.h"

namespace content {

namespace {

using sky::Color;
using sky::Entity;
using sky::Scene;
using sky::Transform;
using sky::Vec3;

constexpr int kSandboxLevel = 4;

// Each call makes a new material, so looks are shared only where the caller keeps the pointer. The
// tower, shop and climb wall hold one brick material between them, and a change to it shows on all
// three.
std::shared_ptr<sky::RenderMaterial> material(const char* name, Color c) {
    auto m = std::make_shared<sky::RenderMaterial>(name);
    m->setColor(c);
    return m;
}

// A static box: collider and drawer of the same size, its centre at `center`.
Entity& block(Scene& scene, Transform* parent, const char* name, const Vec3& center, const Vec3& size,
              const std::shared_ptr<sky::RenderMaterial>& look) {
    // The entity itself stays unscaled: the size goes to the collider directly and to the child
    // "Mesh" as its scale. The entity is returned so that the caller can set its layer.
    Entity& e = scene.createEntity(name, parent);
    e.transform().setPosition(center);
    e.addComponent<sky::BoxCollider>(size);
    Entity& skin = scene.createEntity("Mesh", &e.transform());
    skin.transform().setLocalScale(size);
    skin.addComponent<sky::MeshDrawer>(sky::MeshKind::Box, look);
    return e;
}

void buildWorld(Scene& scene) {
    Entity& sun = scene.createEntity("Sun");
    sun.transform().setEulerAngles({50, -30, 0});
    auto& light = sun.addComponent<sky::LightSource>(sky::LightKind::Directional);
    light.intensity = 1.1f;
    light.castShadows = true;

    Entity& city = scene.createEntity("Street");
    Transform* root = &city.transform();
    // A centre at y = -0.5 with a height of 1 puts the top face at y = 0, the level on which the
    // hero and the enemies are placed.
    block(scene, root, "Ground", {0, -0.5f, 0}, {90, 1, 90}, material("Asphalt", Color{0.32f, 0.33f, 0.35f, 1}));
    // Brick walls climb; glass and concrete buildings are for zipping to.
    const auto climbable = material("Brick", Color{0.72f, 0.42f, 0.32f, 1});
    climbable->setMainTexture("brick");
    climbable->setMainTextureScale({3, 4});
    const auto glass = material("OfficeFacade", Color{0.55f, 0.62f, 0.72f, 1});
    glass->setMainTexture("facade");
    glass->setMainTextureScale({3, 5});
    // A box stands on the street when its centre is at half its height: here 24 / 2 = 12. Keep the
    // two in step when resizing a building.
    block(scene, root, "Tower", {-16, 12, 22}, {10, 24, 10}, climbable).layer = climbableLayer();
    block(scene, root, "Warehouse", {18, 4, 14}, {12, 8, 18}, glass).layer = buildingLayer();
    block(scene, root, "Shop", {-14, 3, -12}, {8, 6, 8}, climbable).layer = climbableLayer();
    block(scene, root, "Office", {16, 9, -16}, {10, 18, 10}, glass).layer = buildingLayer();
    // Right behind the hero's start: run back to it and climb.
    block(scene, root, "ClimbWall", {0, 4, -10}, {10, 8, 1.5f}, climbable).layer = climbableLayer();
    block(scene, root, "Crates", {4, 0.6f, 4}, {1.2f, 1.2f, 1.2f}, material("Wood", Color{0.6f, 0.45f, 0.25f, 1}));
}

// Each point becomes a child entity of the area, in list order. The component is not handed the
// points, so the parent link is what ties them to it.
sky::kit::WaypointArea& patrolArea(Scene& scene, const char* name, const std::vector<Vec3>& points) {
    Entity& area = scene.createEntity(name);
    auto& a = area.addComponent<sky::kit::WaypointArea>();
    int i = 0;
    for (const Vec3& p : points) {
        // The counter is raised before use, so the names run from "Waypoint1".
        Entity& w = scene.createEntity("Waypoint" + std::to_string(++i), &area.transform());
        w.transform().setPosition(p);
    }
    return a;
}

// A pistol waiting on the street: stepping onto the pad and pressing the action input equips it.
void buildPistolPickup(Scene& scene, Entity& hero) {
    // The pistol is a child of the hero from the start, so it moves with him. What waits on the
    // street is only the pad below.
    Entity& pistol = scene.createEntity("Pistol", &hero.transform());
    pistol.transform().setLocalPosition({0.3f, 1.2f, 0.4f});
    pistol.transform().setLocalScale({0.08f, 0.12f, 0.3f});
    pistol.addComponent<sky::MeshDrawer>(sky::MeshKind::Box, material("Gunmetal", Color{0.15f, 0.15f, 0.17f, 1}));
    auto& gun = pistol.addComponent<sky::kit::RangedWeapon>();
    gun.infiniteReserve = true;
    // Stays inactive while the hero has not picked it up; the pad's action refers to it by
    // pointer.
    pistol.setActive(false);

    Entity& pad = scene.createEntity("PistolPickup");
    // The pad is a trigger on the sensor layer, so it detects the hero without blocking his way.
    pad.layer = sky::Layers::kSensor;
    pad.transform().setPosition({-5, 0.5f, 2});
    pad.addComponent<sky::BoxCollider>(Vec3(1.5f, 1, 1.5f)).setTrigger(true);
    auto& action = pad.addComponent<sky::kit::HeldAction>();
    action.actionName = "EquipPistol";
    // Points at the component on the hero's own pistol, so that entity must exist for as long as
    // the pad can be used.
    action.weaponToEquip = &gun;
    Entity& mark = scene.createEntity("Mark", &pad.transform());
    // The pad's centre is at y = 0.5, so the mark's centre lies at 0.5 - 0.48 = 0.02. With a
    // height of 0.04 it rests exactly on the ground, and its 1.5 by 1.5 outline matches the
    // trigger.
    mark.transform().setLocalPosition({0, -0.48f, 0});
    mark.transform().setLocalScale({1.5f, 0.04f, 1.5f});
    mark.addComponent<sky::MeshDrawer>(sky::MeshKind::Box, material("Pickup", Color{0.95f, 0.8f, 0.2f, 1}));
}

} // namespace

// Puts together one thug and returns it with its callbacks unbound, so the caller attaches its own
// onDead. `area` is stored as a raw pointer and must outlive the thug.
Entity& buildThug(Scene& scene, std::string name, const Vec3& position, sky::kit::WaypointArea* area, Transform* parent) {
    Entity& thug = scene.createEntity(std::move(name), parent);
    thug.tag = "Enemy";
    thug.layer = enemyLayer();
    thug.transform().setPosition(position);

    // Kinematic: the agent walks it, and the body carries its hit boxes and sensor.
    auto& body = thug.addComponent<sky::RigidBody>();
    body.setMass(80);
    body.setKinematic(true);
    // Centred at 0.9 with a height of 1.8, the capsule reaches from the feet at 0 to the top of
    // the head. The agent below gets the same radius and height, so change them together.
    thug.addComponent<sky::CapsuleCollider>(0.35f, 1.8f, Vec3(0, 0.9f, 0));
    auto& agent = thug.addComponent<sky::NavAgent>();
    agent.setRadius(0.35f);
    agent.setHeight(1.8f);
    agent.setAcceleration(24);
    agent.setAngularSpeed(540);
    thug.addComponent<sky::Animator>(thugAnimator());
    sky::createDefaultRig(thug);
    addBodyDrawer(thug, Color{0.3f, 0.32f, 0.36f, 1}, "ThugJacket");
    wearLook(thug, LookKind::Thug);
    addHitBoxes(thug, 0.7f);

    // An entity has one layer, so the sensor sits on a child: the child can be on the sensor layer
    // while the thug stays on the enemy layer.
    Entity& sensorEntity = scene.createEntity("Sensor", &thug.transform());
    sensorEntity.layer = sky::Layers::kSensor;
    sensorEntity.transform().setLocalPosition({0, 1, 0});
    auto& sensor = sensorEntity.addComponent<sky::kit::ProximitySensor>();

    auto& melee = thug.addComponent<sky::kit::MeleeFighter>();
    melee.targetTags = {"Player"};
    // Weak attacks cost the thug no stamina, so stamina never limits how often he uses them.
    melee.weakAttackStaminaCost = 0;
    auto& ai = thug.addComponent<sky::kit::BrawlerAi>();
    ai.sensor = &sensor;
    ai.waypointArea = area;
    ai.maxDetectDistance = 8;
    // The radius is copied once, here. Code that changes maxDetectDistance later must set the
    // sensor's radius as well, or the two will disagree.
    sensor.radius = ai.maxDetectDistance;
    return thug;
}

// The level number is set before anything is built, so builders that read it already see the
// sandbox's value.
void buildSandboxScene(Scene& scene) {
    // A training ground: every ability works here as on the last level (the zip needs level
    // index 3 or more).
    GameConstants::LEVELNO = kSandboxLevel;
    enemyLayer();
    buildWorld(scene);
    HeroRig rig = buildHero(scene, {0, 0, 0});
    buildPistolPickup(scene, *rig.hero);
    addSandboxSwingContent(scene);
    addSharedSounds(scene);

    // The areas come first because buildThug takes their addresses. Each thug starts inside his
    // own loop.
    auto& near = patrolArea(scene, "PatrolNear", {{-3, 0, 11}, {3, 0, 11}, {3, 0, 15}, {-3, 0, 15}});
    auto& yard = patrolArea(scene, "PatrolYard", {{8, 0, -4}, {10, 0, 2}, {6, 0, 4}});
    auto& alley = patrolArea(scene, "PatrolAlley", {{-8, 0, 4}, {-10, 0, -2}, {-6, 0, -6}});
    // The thugs start 12, 9 and 9 units from the hero at the origin, all beyond the sensor radius
    // of 8, so none has him in range at the start. The yard loop's corner at (6, 0, 4) is about
    // 7.2 from the origin, so a patrol can bring a thug within range.
    Entity* thugs[] = {&buildThug(scene, "Thug1", {0, 0, 12}, &near), &buildThug(scene, "Thug2", {9, 0, 0}, &yard),
                       &buildThug(scene, "Thug3", {-9, 0, 0}, &alley)};
    for (Entity* t : thugs) {
        // The callback runs long after this loop has ended, so it captures its own copy of the
        // name. The component lookup needs no null check, as buildThug adds a BrawlerAi to every
        // thug.
        const std::string name = t->name;
        t->getComponent<sky::kit::BrawlerAi>()->onDead.bindFunction([name] { sky::log::debug("Sandbox: " + name + " knocked out"); });
    }
    // Street brawlers on the open ground east and west of the start, with stones to throw.
    Entity& rock = makeRockTemplate(scene);
    struct Patrol {
        const char* name;
        Vec3 at;
        std::vector<Vec3> loop;
    };
    // Both loops lie well inside the ground, which reaches 45 units from the origin on each side.
    const Patrol brawlers[] = {{"Brawler1", {28, 0, -2}, {{27, 0, -4}, {32, 0, -4}, {32, 0, 1}, {27, 0, 1}}},
                               {"Brawler2", {-27, 0, 0}, {{-25, 0, -3}, {-30, 0, -3}, {-30, 0, 3}, {-25, 0, 3}}}};
    for (const Patrol& p : brawlers) {
        Entity& b = buildPatrollingBrawler(scene, p.name, p.at, p.loop, &rock);
        // Turned into a std::string because the message is joined with +, which does not work on
        // two character pointers. The copy also outlives the loop.
        const std::string name = p.name;
        b.getComponent<Enemy>()->onDeath.bindFunction([name] { sky::log::debug("Sandbox: " + name + " beaten"); });
    }
    // Two stones lie just outside the eastern brawler's loop and one just outside the western
    // brawler's.
    const Vec3 stones[] = {{34, 0, 2}, {25, 0, -7}, {-31, 0, 5}};
    int n = 0;
    for (const Vec3& at : stones) buildLooseStone(scene, "Stone" + std::to_string(++n), at);
    placeSandboxEnemies(scene);
    // The specials get the same rock template as the two brawlers, so a change to it affects them
    // all.
    placeSandboxSpecials(scene, &rock);
    // The callback receives an entity but ignores it, and it captures nothing, so it holds no
    // reference to the local `rig`.
    rig.hero->getComponent<sky::kit::HeroController>()->onDead.bindFunction(
        [](Entity*) { sky::log::debug("Sandbox: hero down"); });
}

} // namespace content
