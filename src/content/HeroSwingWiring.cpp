/*
 * Gives the hero a swing, a dash, fist props and two guns, and ties HUD buttons to their methods.
 * addSwingAndWeapons has to run before addHudModes, which looks up the CombatControls group it
 * creates. Inside it, modes adds vCoverShooterInput first, because the aim pad and shooter buttons
 * bind to that component as they are built. Most buttons call a component directly, but Reload and
 * NextWeapon look up the weapon switcher at each click. The movement and melee buttons are
 * expected on the canvas beforehand.
 */
#include "content/HeroSwingWiring.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "combat/LockOn_Target.h"
#include "content/GameLayers.h"
#include "content/HudButtons.h"
#include "content/ParticleLook.h"
#include "hero/ActivateWeapon.h"
#include "hero/LaserSightAim.h"
#include "hero/ModeSwitcher.h"
#include "hero/ShowLaserOnAimOnly.h"
#include "hero/ShowWeapon.h"
#include "hero/VSwingManager.h"
#include "hero/ZazavoUIManager.h"
#include "hero/raycasting.h"
#include "hero/vCoverShooterInput.h"
#include "hero/vWeaponSwitcher.h"
#include "platform/Entity.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimatorState.h"
#include "platform/character/HeldAction.h"
#include "platform/character/HeroController.h"
#include "platform/character/RangedWeapon.h"
#include "platform/render/LineDrawer.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderMaterial.h"
#include "platform/ui/CameraTouchArea.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/VirtualButton.h"

namespace content {

namespace {

using sky::Color;
using sky::Entity;
using sky::Vec2;
using sky::Vec3;

// Each call makes a new material, even for a repeated name, so recolouring one gun leaves the
// other alone.
std::shared_ptr<sky::RenderMaterial> look(const std::string& name, Color color, const char* shader = "Standard") {
    auto m = std::make_shared<sky::RenderMaterial>(name, shader);
    m->setColor(color);
    return m;
}

Entity& child(Entity& parent, const std::string& name, Vec3 local) {
    Entity& e = parent.scene().createEntity(name, &parent.transform());
    e.transform().setLocalPosition(local);
    return e;
}

// Returns null and logs an error when the name is missing. Callers here test for that and skip the
// one piece of wiring, so the rest is still built.
Entity* findUnder(Entity& root, const char* name) {
    sky::Transform* t = root.transform().find(name);
    if (!t) sky::log::error(std::string("hero wiring: no '") + name + "' under " + root.name);
    return t ? &t->entity() : nullptr;
}

void moveUnder(Entity& root, const char* name, Entity& group) {
    if (Entity* e = findUnder(root, name)) e->transform().setParent(&group.transform(), false);
}

// A drawn box on `parent` sized by its own child, so the parent keeps a unit scale for what hangs
// under it.
void boxMesh(Entity& parent, Vec3 size, Color color, const std::string& material) {
    Entity& mesh = child(parent, "Mesh", {0, 0, 0});
    mesh.transform().setLocalScale(size);
    mesh.addComponent<sky::MeshDrawer>(sky::MeshKind::Box, look(material, color));
}

// The z of size runs along the barrel. The pistol deals 25 / 0.3, about 83 damage per unit of
// time, and the rifle 15 / 0.12 = 125, until a clip runs out.
struct GunPlan {
    const char* name;
    Vec3 size;
    int clip;
    float interval;
    int damage;
};

// A gun in the right hand, hidden until shooter mode equips it: its trigger action (what the
// weapon switcher performs to put it in the hand), its muzzle and its laser sight.
sky::kit::RangedWeapon& gun(Entity& grip, const GunPlan& plan) {
    Entity& e = child(grip, plan.name, {0, 0, 0});
    boxMesh(e, plan.size, Color{0.15f, 0.15f, 0.17f, 1}, "Gunmetal");
    auto& weapon = e.addComponent<sky::kit::RangedWeapon>();
    weapon.weaponName = plan.name;
    weapon.clipSize = weapon.ammo = plan.clip;
    weapon.infiniteReserve = true;
    weapon.fireInterval = plan.interval;
    weapon.damage = sky::kit::DamageRecord(plan.damage);
    // Half the length puts the muzzle at the box's front face: 0.15 ahead for the pistol's 0.3,
    // 0.375 for the rifle's 0.75.
    Entity& muzzle = child(e, "Muzzle", {0, 0.02f, plan.size.z / 2});
    weapon.muzzle = &muzzle.transform();

    auto& action = child(e, "TriggerAction", {0, 0, 0}).addComponent<sky::kit::HeldAction>();
    action.actionName = std::string("Equip") + plan.name;
    action.weaponToEquip = &weapon;

    // From the muzzle out to where the shots go.
    Entity& laser = child(muzzle, "Laser", {0, 0, 0});
    auto& line = laser.addComponent<sky::LineDrawer>();
    // In local space the line moves and turns with the muzzle, so its two end points are given
    // once, from the muzzle to weapon.range straight ahead.
    line.useWorldSpace = false;
    line.startWidth = 0.04f;
    line.endWidth = 0.03f;
    line.startColor = Color{1, 0.1f, 0.1f, 0.9f};
    line.endColor = Color{1, 0.1f, 0.1f, 0.2f};
    line.setSharedMaterial(look("LaserSight", Color::white(), "Transparent"));
    line.setPositions({Vec3(0), Vec3(0, 0, weapon.range)});
    laser.addComponent<LaserSightAim>().range = weapon.range;
    e.addComponent<ShowLaserOnAimOnly>().laser = &laser;
    return weapon;
}

// The web gloves the uppercuts show: a web ball round each fist.
void meleeProps(Entity& hero) {
    auto& props = hero.addComponent<ShowWeapon>();
    // Order matters: the right fist becomes entry 0 and the left entry 1, the numbers
    // addMeleePropHooks hands out.
    for (const auto& [name, x] : {std::pair{"WebFistRight", 0.2f}, std::pair{"WebFistLeft", -0.2f}}) {
        Entity& fist = child(hero, name, {x, 1.35f, 0.55f});
        fist.transform().setLocalScale(Vec3(0.28f));
        fist.addComponent<sky::MeshDrawer>(sky::MeshKind::Sphere, look(name, Color{0.85f, 1, 0.98f, 0.8f}, "Transparent"));
        props.Weapons.emplace_back(&fist);
    }
}

// Low at the hero's front, under the hit boxes, so its ray meets cover rather than the hero.
raycasting& dash(Entity& hero) {
    Entity& effect = child(hero, "DashEffect", {0, 1.0f, -0.3f});
    // Turned half round to face behind the hero. A particle covers about 5 * 0.35 = 1.75 units in
    // its life, and about 60 * 0.35 = 21 are alive at once.
    effect.transform().setLocalEulerAngles({0, 180, 0});
    addParticles(effect, {.rate = 60, .lifetime = 0.35f, .speed = 5, .size = 0.12f, .spreadAngle = 25,
                          .color = Color{1, 0.85f, 0.4f, 0.6f}});
    effect.setActive(false);
    auto& probe = child(hero, "DashProbe", {0, 0.25f, 0.6f}).addComponent<raycasting>();
    probe.Player = &hero;
    probe.MoveParticle = &effect;
    return probe;
}

void swing(Entity& hero) {
    auto& manager = hero.addComponent<VSwingManager>();
    if (Entity* head = findUnder(hero, "HeadRayCast")) manager.headRayCast = &head->transform();
    manager.headlayer = sky::LayerMask::of(climbableLayer()).with(buildingLayer());
    // The hero must have its HeroController by now. Ending the swing on revival keeps a hero who
    // died in mid-swing from coming back still swinging.
    hero.getComponent<sky::kit::HeroController>()->onRevive.bind(manager, &VSwingManager::ExitSwing);
}

// A press handler on the hero's current weapon switcher, which shooter mode adds afresh.
std::function<void()> onSwitcher(Entity& hero, void (vWeaponSwitcher::*op)()) {
    // The switcher is looked up at each press, since a pointer taken now would miss one added
    // later. With no hero, no switcher or one already marked destroyed, the press does nothing.
    sky::Ref<Entity> ref(&hero);
    return [ref, op] {
        Entity* h = ref.get();
        vWeaponSwitcher* s = h ? h->getComponent<vWeaponSwitcher>() : nullptr;
        if (s && !s->destroyed()) (s->*op)();
    };
}

// Carries the groups from combatGroups to modes. The switcher gets melee, shooter and pad; combat
// is their common parent and also holds ModeToggle and Dash, which belong to neither mode's group.
struct ModeGroups {
    Entity* combat;
    Entity* melee;
    Entity* shooter;
    Entity* pad;
};

// The aiming touch pad: a drag on it turns the camera as the camera area does, and keeps the aim
// on while held. First in the combat group, so the buttons lie over it.
Entity& aimPad(Entity& group, vCoverShooterInput& shooter) {
    // Measured from the middle of the reference screen, the pad spans x 90 to 490 and y -50 to
    // 190, and Dash x 400 to 490 and y 140 to 230. They overlap, so the pad has to be created
    // before Dash.
    auto& pad = sky::UiBuilder::image(group, "AimPad", {290, 70}, {400, 240}, Color{1, 1, 1, 0.06f});
    pinNear(pad.entity(), kBottomRight, {290, 70}, {400, 240});
    pad.entity().addComponent<sky::CameraTouchArea>();
    auto& hold = pad.entity().addComponent<sky::VirtualButton>();
    hold.onPressed.bind(shooter, &vCoverShooterInput::TouchPad_PointerDown);
    hold.onReleased.bind(shooter, &vCoverShooterInput::TouchPad_PointerUP);
    return pad.entity();
}

ModeGroups combatGroups(Entity& hud, Entity& hero) {
    Entity& combat = sky::UiBuilder::fill(hud, "CombatControls");
    Entity& pad = aimPad(combat, *hero.getComponent<vCoverShooterInput>());
    Entity& melee = sky::UiBuilder::fill(combat, "MeleeControls");
    // These buttons already exist on the canvas and are moved, not rebuilt, so they keep their
    // components.
    for (const char* name : {"ActionButton", "Attack1", "Attack2", "InnerRage", "RageButton"}) moveUnder(hud, name, melee);
    // The kit's strong attack (a heavy kick).
    roundButton(melee, "Combat2", {140, -130}, 90, Color{1, 0.5f, 0.2f, 0.55f}, "HEAVY", "").buttonName = "HeavyAttack";
    Entity& shooter = sky::UiBuilder::fill(combat, "ShooterControls");
    return {&combat, &melee, &shooter, &pad};
}

void shooterButtons(Entity& group, Entity& hero) {
    auto& aim = *hero.getComponent<vCoverShooterInput>();
    // The kit fires while "Shoot" is held; the press also starts the aim.
    auto& shoot = roundButton(group, "Shoot", {385, -265}, 130, Color{1, 0.25f, 0.25f, 0.6f}, "FIRE", "");
    shoot.buttonName = "Shoot";
    shoot.onPressed.bind(aim, &vCoverShooterInput::GetInShootMode);
    // Only the press is bound here, unlike the pad, which also reports its release.
    roundButton(group, "Aim", {250, -300}, 96, Color{0.9f, 0.9f, 0.9f, 0.5f}, "AIM", "").onPressed.bind(aim, &vCoverShooterInput::GetInShootMode);
    roundClickButton(group, "Reload", {140, -250}, 96, Color{0.6f, 0.8f, 1, 0.5f}, "RELOAD")
        .onClick.bindFunction(onSwitcher(hero, &vWeaponSwitcher::Reload));
    roundClickButton(group, "NextWeapon", {140, -130}, 90, Color{0.7f, 1, 0.6f, 0.5f}, "NEXT", "switch")
        .onClick.bindFunction(onSwitcher(hero, &vWeaponSwitcher::ChangeWeaponButtonClick));
}

void modes(Entity& hero, Entity& hud, raycasting& dasher) {
    hero.addComponent<vCoverShooterInput>();
    const ModeGroups groups = combatGroups(hud, hero);
    shooterButtons(*groups.shooter, hero);

    auto& switcher = hero.addComponent<ModeSwitcher>();
    Entity& grip = child(hero, "WeaponGrip", {0.3f, 1.2f, 0.45f});
    // Each gun is completed, with its trigger action and laser, before the loop below switches it
    // off. The switcher's list holds the pistol first, then the rifle.
    switcher.weapons.emplace_back(&gun(grip, {"Pistol", {0.08f, 0.12f, 0.3f}, 12, 0.3f, 25}));
    switcher.weapons.emplace_back(&gun(grip, {"Rifle", {0.09f, 0.14f, 0.75f}, 30, 0.12f, 15}));
    for (auto& w : switcher.weapons) w->entity().setActive(false);
    switcher.Melee = groups.melee;
    switcher.Shooter = groups.shooter;
    switcher.TouchPad = groups.pad;
    roundClickButton(*groups.combat, "ModeToggle", {555, 185}, 90, Color{0.95f, 0.95f, 0.4f, 0.55f}, "MODE")
        .onClick.bind(switcher, &ModeSwitcher::ToggleMode);
    roundClickButton(*groups.combat, "Dash", {445, 185}, 90, Color{1, 0.85f, 0.4f, 0.55f}, "DASH")
        .onClick.bind(dasher, &raycasting::Dash);
}

} // namespace

// Meant to run once per hero: a second call would build the guns and buttons again.
void addSwingAndWeapons(Entity& hero, Entity& hud) {
    swing(hero);
    if (Entity* button = findUnder(hud, "Swing"))
        button->getComponent<sky::VirtualButton>()->onPressed.bind(*hero.getComponent<VSwingManager>(), &VSwingManager::SwingButtonDown);
    meleeProps(hero);
    // The argument is evaluated first, so the dash probe exists when modes binds the Dash button
    // to it.
    modes(hero, hud, dash(hero));
}

void addHudModes(Entity& hud) {
    auto& ui = hud.addComponent<ZazavoUIManager>();
    using Slot = std::pair<sky::Ref<Entity>*, const char*>;
    // Each slot pairs a field's address with a path under the canvas. Combat1 gets the whole
    // combat group and Combat2 just the heavy-kick button inside it, hence the longer path. A path
    // that is not found leaves its field untouched.
    for (auto [field, name] : {Slot{&ui.Swing, "Swing"}, Slot{&ui.Climb, "Climb"}, Slot{&ui.WebShoot, "WebShoot"},
                               Slot{&ui.Jump, "Jump"}, Slot{&ui.Combat1, "CombatControls"}, Slot{&ui.Combat2, "CombatControls/MeleeControls/Combat2"}})
        if (Entity* e = findUnder(hud, name)) *field = e;
}

void addMeleePropHooks(sky::AnimatorController& c) {
    // The number picks the fist: 0 the right one for Attack2_Uppercut, 1 the left one for
    // Combo5_Uppercut. A controller without one of these states is passed over without a log
    // entry.
    for (const auto& [state, prop] : {std::pair{"Attack2_Uppercut", 0}, std::pair{"Combo5_Uppercut", 1}}) {
        auto* s = c.findState(state);
        if (!s) continue;
        auto& hook = s->addHook<ActivateWeapon>();
        hook.Action = wAction::Show_Hide;
        hook.Weapon_ID = prop;
    }
}

} // namespace content
