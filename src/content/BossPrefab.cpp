/*
 * Builds bosses by layering special attacks onto a melee thug, and separately the ice that a
 * freeze spell shows on the hero. buildBoss takes the thug from buildThug, gives it the boss
 * animator and a colour, then calls one helper for each attack that needs more than a bare
 * component. A helper attaches the attack's component, creates the effect entities and hands the
 * component pointers to them. Effects start hidden, either themselves or through a hidden parent.
 * Spinning bosses in one scene share a single pivot, found by its tag.
 */
#include "content/BossPrefab.h"
#include "content/CharacterLooks.h"

#include "combat/EnemyRage.h"
#include "combat/LaserAttackActivator.h"
#include "combat/QTE.h"
#include "combat/RoundRobinAttackActivator.h"
#include "combat/freezeSpellActivator.h"
#include "combat/freezer.h"
#include "combat/laserDamager.h"
#include "combat/roundRobinDamager.h"
#include "content/BossAnimator.h"
#include "content/SandboxScene.h"
#include "content/SwipePrompt.h"
#include "platform/Entity.h"
#include "platform/Scene.h"
#include "platform/animation/Animator.h"
#include "platform/character/DelayedActivator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/RenderMaterial.h"

namespace content {

namespace {

using sky::Color;
using sky::Entity;
using sky::MeshKind;
using sky::Vec3;

// Distance from the pivot to its seat. The drawn ring is scaled from it too, so the two change
// together.
constexpr float kSpinRadius = 3;

// A hidden look: a primitive of `kind`, scaled, in a see-through colour.
Entity& look(sky::Scene& s, const char* name, sky::Transform* parent, MeshKind kind, Color color, Vec3 scale, Vec3 at = Vec3(0)) {
    Entity& e = s.createEntity(name, parent);
    // A look made without a parent, such as the spin ring, is placed in scene coordinates.
    e.transform().setLocalPosition(at);
    e.transform().setLocalScale(scale);
    auto material = std::make_shared<sky::RenderMaterial>(name, "Transparent");
    material->setColor(color);
    e.addComponent<sky::MeshDrawer>(kind, std::move(material));
    // Callers that want a piece to appear together with its parent switch it back on, as addLaser
    // and buildFreezer do.
    e.setActive(false);
    return e;
}

Entity& spinPivot(sky::Scene& s) {
    // A second spinning boss gets the pivot the first one made, so the tag keeps naming a single
    // entity.
    if (Entity* existing = s.findWithTag(RoundRobinAttackActivator::kPivotTag)) return *existing;
    Entity& pivot = s.createEntity("SpinPivot");
    pivot.tag = RoundRobinAttackActivator::kPivotTag;
    // The seat has to be the pivot's first child, because addSpin fetches it by index.
    s.createEntity("Seat", &pivot.transform()).transform().setLocalPosition({0, 0, kSpinRadius});
    return pivot;
}

void addSpin(Entity& boss) {
    sky::Scene& s = boss.scene();
    auto& spin = boss.addComponent<RoundRobinAttackActivator>();
    spin.roundRobinPoint = &spinPivot(s);
    spin.roundRobinEnemyPoint = &spin.roundRobinPoint->transform().child(0).entity();
    const Color blue{0.45f, 0.7f, 1, 0.45f};
    // The stages grow from 1.6 to 2.6 to 3.4, all centred one unit above the boss's origin.
    spin.lightning1 = &look(s, "Lightning1", &boss.transform(), MeshKind::Sphere, blue, Vec3(1.6f), {0, 1, 0});
    spin.lightning2 = &look(s, "Lightning2", &boss.transform(), MeshKind::Sphere, blue, Vec3(2.6f), {0, 1, 0});
    spin.lightning3 = &look(s, "Lightning3", &boss.transform(), MeshKind::Sphere, Color{0.8f, 0.9f, 1, 0.5f}, Vec3(3.4f), {0, 1, 0});
    // The stage that reaches the hero as the boss passes.
    spin.lightning2->addComponent<sky::SphereCollider>(0.5f).setTrigger(true);
    // Only this stage carries a collider and a damager; the first and third are just drawn.
    spin.lightning2->addComponent<roundRobinDamager>().damage = sky::kit::DamageRecord(25);
    // Without a parent the ring does not move with the boss. Its width is 2 * 3 = 6, twice the
    // seat's distance.
    spin.roundParticleEffect = &look(s, "SpinRing", nullptr, MeshKind::Cylinder, Color{0.45f, 0.7f, 1, 0.3f}, {2 * kSpinRadius, 0.05f, 2 * kSpinRadius});
}

void addLaser(Entity& boss) {
    sky::Scene& s = boss.scene();
    auto& laser = boss.addComponent<LaserAttackActivator>();
    Entity& beam = s.createEntity("LaserBeam", &boss.transform());
    // With the box 12 long and centred 6.5 ahead, the beam covers 0.5 to 12.5 in front of the
    // boss.
    beam.transform().setLocalPosition({0, 1.3f, 6.5f});
    beam.addComponent<sky::BoxCollider>(Vec3(0.5f, 0.5f, 12)).setTrigger(true);
    beam.addComponent<laserDamager>();
    Entity& ray = look(s, "Ray", &beam.transform(), MeshKind::Cylinder, Color{1, 0.2f, 0.15f, 0.7f}, {0.25f, 6, 0.25f});
    // A cylinder stands along y; a quarter turn about x lays it along the beam's z axis.
    ray.transform().setLocalEulerAngles({90, 0, 0});
    // look() hides what it makes. The ray is switched on here so that activating the beam alone
    // shows it.
    ray.setActive(true);
    beam.setActive(false);
    laser.laserParticle = &beam;
}

void addRage(Entity& boss) {
    auto& rage = boss.addComponent<EnemyRage>();
    rage.rageEffect = &look(boss.scene(), "RageGlow", &boss.transform(), MeshKind::Sphere, Color{1, 0.3f, 0.1f, 0.35f}, Vec3(5), {0, 1, 0});
    rage.damage = sky::kit::DamageRecord(20);
    // Assigning the record above replaces it whole, so the reaction must be set afterwards.
    rage.damage.reactionId = 3;
}

void addPrompt(Entity& boss, const BossAttacks& attacks, const SwipePrompt* prompt) {
    auto& qte = boss.addComponent<QTE>();
    // Without a prompt the boss still gets its QTE and flags, but nothing is wired to the HUD.
    if (prompt) wireQte(qte, *prompt, nullptr);
    qte.isUpQTE = qte.breakIce = attacks.freeze;
    // Without an ice to break, an up swipe would jump: the laser is dodged sideways only.
    qte.jumpOnce = true;
    // The flags add up: a laser boss takes left and right, a freeze boss takes up, and one with
    // both takes all three.
    qte.isLeftQTE = qte.isRightQTE = attacks.laser;
}

} // namespace

Entity& buildBoss(sky::Scene& scene, std::string name, const Vec3& position, sky::kit::WaypointArea* area, BossAttacks attacks,
                  const SwipePrompt* prompt, sky::Transform* parent) {
    Entity& boss = buildThug(scene, std::move(name), position, area, parent);
    // The thug must come with an Animator, as the pointer is used unchecked.
    boss.getComponent<sky::Animator>()->setController(bossAnimator());
    // Each boss in the colour of its power: laser red, ice white, lightning blue, rage amber.
    wearLook(boss, attacks.laser ? LookKind::BossLaser : attacks.freeze ? LookKind::BossFreeze : attacks.spin ? LookKind::BossSpin : LookKind::BossRage);
    // The attacks are independent and may be combined, while the look shows just one: a boss with
    // spin and rage wears the spin colours.
    if (attacks.spin) addSpin(boss);
    if (attacks.freeze) boss.addComponent<freezeSpellActivator>();
    if (attacks.laser) addLaser(boss);
    if (attacks.rage) addRage(boss);
    // One QTE serves both attacks, so a boss with freeze and laser does not get two.
    if (attacks.freeze || attacks.laser) addPrompt(boss, attacks, prompt);
    return boss;
}

freezer& buildFreezer(sky::Scene& scene, Entity& hero, float meltSeconds) {
    // As a child of the hero the ice moves with him.
    Entity& ice = scene.createEntity("HeroIce", &hero.transform());
    Entity& frozen = look(scene, "IceFreeze", &ice.transform(), MeshKind::Capsule, Color{0.6f, 0.9f, 1, 0.55f}, {1.1f, 1.1f, 1.1f}, {0, 0.9f, 0});
    // The shell shows whenever the ice does; the shards stay hidden until the ice is broken.
    frozen.setActive(true);
    Entity& shards = look(scene, "IceShards", &ice.transform(), MeshKind::Sphere, Color{0.8f, 0.95f, 1, 0.4f}, Vec3(2.2f), {0, 0.9f, 0});
    Entity& melted = scene.createEntity("Melted", &ice.transform());
    // The timer sits under the ice, so it becomes active together with it.
    auto& timer = scene.createEntity("MeltTimer", &ice.transform()).addComponent<sky::kit::DelayedActivator>();
    timer.target = &melted;
    timer.delay = meltSeconds;
    timer.freeze = true;
    // Melted or broken, the ice and its shards are gone once the timer runs out.
    sky::Ref<Entity> iceRef(&ice);
    // The callback looks the ice up through a Ref and does nothing if the entity no longer exists.
    timer.onActivated.bindFunction([iceRef] {
        if (Entity* e = iceRef.get()) e->setActive(false);
    });
    ice.setActive(false);
    // The freezer gets an entity of its own, outside the ice, so hiding the ice does not
    // deactivate it.
    auto& f = scene.createEntity("Freezer").addComponent<freezer>();
    f.freezeSpellParticle = &ice;
    f.iceFreezeEffect = &frozen;
    f.iceBreakEffect = &shards;
    return f;
}

} // namespace content
