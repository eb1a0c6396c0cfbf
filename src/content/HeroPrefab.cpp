#include "content/HeroPrefab.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "combat/GenericMoveManager.h"
#include "combat/LockOnTrigger.h"
#include "combat/LockOn_Target.h"
#include "combat/RageController.h"
#include "combat/RageManager.h"
#include "combat/ShowRage.h"
#include "content/BossEncounters.h"
#include "content/GameLayers.h"
#include "content/HeroAnimator.h"
#include "content/HeroSwingWiring.h"
#include "content/HudButtons.h"
#include "content/ParticleLook.h"
#include "hero/IKControl.h"
#include "hero/ManageCameraStates.h"
#include "hero/WebBullet.h"
#include "hero/vClimbManager.h"
#include "hero/vWebRenderer.h"
#include "hero/vWebShooter.h"
#include "platform/Entity.h"
#include "platform/Scene.h"
#include "platform/animation/Animator.h"
#include "platform/animation/HumanBone.h"
#include "platform/animation/LegacyClipPlayer.h"
#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundListener.h"
#include "platform/audio/SoundSource.h"
#include "platform/character/GunHandler.h"
#include "platform/character/HeroCombatInput.h"
#include "platform/character/HeroController.h"
#include "platform/character/HitBox.h"
#include "platform/character/MeleeFighter.h"
#include "platform/character/OrbitCamera.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/Layers.h"
#include "platform/render/LineDrawer.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderMaterial.h"
#include "platform/render/ViewCamera.h"
#include "platform/ui/CameraTouchArea.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "platform/ui/VirtualButton.h"
#include "platform/ui/VirtualStick.h"

namespace content {

namespace {

using sky::Color;
using sky::Entity;
using sky::Vec2;
using sky::Vec3;

constexpr float kCapsuleRadius = 0.35f;
constexpr float kCapsuleHeight = 1.8f;

sky::kit::CameraState cameraState(const char* name, float distance, float height, float side, float fov, float minPitch,
                                  float maxPitch) {
    sky::kit::CameraState s;
    s.name = name;
    s.distance = distance;
    s.height = height;
    s.sideOffset = side;
    s.fieldOfView = fov;
    s.minPitch = minPitch;
    s.maxPitch = maxPitch;
    return s;
}

// The follow camera's framings, by the names the hero's scripts and animator hooks ask for.
std::vector<sky::kit::CameraState> cameraStates() {
    return {
        cameraState("Default", 4.5f, 1.6f, 0, 60, -35, 65),
        // Over the right shoulder and able to look well up: zips go to rooftops.
        cameraState("WebShootAim", 2.4f, 1.65f, 0.7f, 50, -55, 45),
        cameraState("Combat", 5.5f, 1.8f, 0, 60, -20, 50),
        // Back from the wall, so the climber sees the wall above.
        cameraState("Climb", 5.0f, 1.4f, 0, 62, -40, 40),
        cameraState("ClimbFree", 6.0f, 1.6f, 0, 65, -50, 60),
        // Off to the side while the web pulls the hero along, so the web and the flying hero are
        // seen from the side rather than end-on.
        cameraState("Zip", 5.0f, 1.2f, 2.2f, 66, -45, 50),
    };
}

Entity& buildCamera(sky::Scene& scene, Entity& hero) {
    Entity& camera = scene.createEntity("MainCamera");
    camera.tag = sky::ViewCamera::kMainTag;
    camera.addComponent<sky::ViewCamera>();
    camera.addComponent<sky::SoundListener>();
    auto& orbit = camera.addComponent<sky::kit::OrbitCamera>();
    orbit.target = &hero.transform();
    for (const sky::kit::CameraState& state : cameraStates()) orbit.addState(state);
    camera.addComponent<ManageCameraStates>().inputManager = hero.getComponent<sky::kit::HeroCombatInput>();
    // Starts behind the hero; the camera places itself exactly once it starts.
    camera.transform().setPosition(hero.transform().position() + Vec3(0, 2.6f, -4.5f));
    return camera;
}

// The web aim's crosshair at the screen centre, where the aim ray goes; hidden until aim starts.
Entity& buildCrosshair(Entity& canvas) {
    auto& crosshair = sky::UiBuilder::image(canvas, "Crosshair", {0, 0}, {64, 64}, Color::white());
    crosshair.sprite = "crosshair";
    crosshair.raycastTarget = false;
    crosshair.entity().setActive(false);
    return crosshair.entity();
}

struct CombatHud {
    sky::UiButton* action;
    sky::UiButton* attack1;
    sky::UiButton* attack2;
    sky::UiButton* rage;
    Entity* innerRage;
    Entity* tip;
};

// A filled image that grows from the left: one layer of the rage bar.
sky::UiImage& rageFill(Entity& bar, const char* name, Color color) {
    auto& fill = sky::UiBuilder::image(bar, name, {0, 0}, {296, 20}, color);
    fill.kind = sky::ImageKind::Filled;
    fill.fillMethod = sky::FillMethod::Horizontal;
    fill.setFillAmount(0);
    fill.raycastTarget = false;
    return fill;
}

// The combo's action button, the two attack buttons, the rage button with its highlight, the rage
// bar (its fill pulses with "RagaeScale" when the meter changes) and the one-time special-move tip.
CombatHud buildCombatControls(Entity& canvas) {
    CombatHud hud{};
    hud.action = &roundClickButton(canvas, "ActionButton", {385, -265}, 130, Color{1, 0.3f, 0.3f, 0.55f}, "HIT");
    hud.attack1 = &roundClickButton(canvas, "Attack1", {250, -300}, 96, Color{1, 0.55f, 0.35f, 0.55f}, "JAB");
    hud.attack2 = &roundClickButton(canvas, "Attack2", {140, -250}, 96, Color{1, 0.45f, 0.6f, 0.55f}, "UPPER");
    // Behind the rage button, so the ring glows round it.
    auto& glow = sky::UiBuilder::image(canvas, "InnerRage", {555, 70}, {150, 150}, Color{1, 0.85f, 0.2f, 0.8f});
    pinNear(glow.entity(), kBottomRight, {555, 70}, {150, 150});
    glow.sprite = "round_button";
    glow.raycastTarget = false;
    glow.entity().setActive(false);
    hud.innerRage = &glow.entity();
    hud.rage = &roundClickButton(canvas, "RageButton", {555, 70}, 110, Color{1, 0.4f, 0.1f, 0.85f}, "RAGE");

    // Top left, under the countdown's place.
    auto& bar = sky::UiBuilder::image(canvas, "RageBar", {-470, 230}, {300, 24}, Color{0, 0, 0, 0.55f});
    pinNear(bar.entity(), kTopLeft, {-470, 230}, {300, 24});
    bar.raycastTarget = false;
    bar.sprite = "rage_bar";
    auto& full = rageFill(bar.entity(), "Rage1", Color{1, 0.35f, 0.1f, 1});
    full.entity().addComponent<sky::LegacyClipPlayer>().addClip(ShowRage::kPulseClip, 0.25f);
    auto& over = rageFill(bar.entity(), "Rage2", Color{1, 0.9f, 0.25f, 1});
    auto& word = sky::UiBuilder::text(bar.entity(), "Label", {0, 24}, {300, 24}, "RAGE", 18);
    word.raycastTarget = false;
    auto& show = canvas.addComponent<ShowRage>();
    show.Rage1 = sky::Ref<sky::UiImage>(&full);
    show.Rage2 = sky::Ref<sky::UiImage>(&over);
    show.innerRage = sky::Ref<Entity>(hud.innerRage);

    auto& tip = sky::UiBuilder::image(canvas, "SpecialMoveTip", {0, 40}, {620, 170}, Color{0.1f, 0.05f, 0.02f, 0.85f});
    tip.raycastTarget = false;
    auto& line = sky::UiBuilder::text(tip.entity(), "TipText", {0, 0}, {600, 150},
                                      "RAGE IS FULL!\nPress RAGE for a special move.", 30);
    line.raycastTarget = false;
    line.bold = true;
    tip.entity().setActive(false);
    hud.tip = &tip.entity();
    return hud;
}

struct Controls {
    Entity* canvas;
    Entity* crosshair;
    sky::VirtualButton* web;
    sky::VirtualButton* climb;
    CombatHud combat;
};

Controls buildControls(sky::Scene& scene) {
    Entity& canvas = sky::UiBuilder::canvas(scene, "HUD");
    canvas.tag = "PlayerUI";
    // First child, so the stick and the buttons lie on top of it.
    Entity& area = sky::UiBuilder::fill(canvas, "CameraTouchArea");
    area.addComponent<sky::UiImage>().color = Color::clear();
    area.addComponent<sky::CameraTouchArea>();
    Entity& crosshair = buildCrosshair(canvas);

    auto& stickImage = sky::UiBuilder::image(canvas, "MoveStick", {-470, -190}, {240, 240}, Color{1, 1, 1, 0.22f});
    pinNear(stickImage.entity(), kBottomLeft, {-470, -190}, {240, 240});
    stickImage.sprite = "joystick";
    auto& stick = stickImage.entity().addComponent<sky::VirtualStick>();
    stick.radius = 110;
    auto& handle = sky::UiBuilder::image(stickImage.entity(), "Handle", {0, 0}, {100, 100}, Color{1, 1, 1, 0.5f});
    handle.raycastTarget = false;
    handle.sprite = "round_button";
    stick.handle = handle.entity().getComponent<sky::UiRect>();

    // The four movement buttons, then the attack.
    roundButton(canvas, "Jump", {540, -230}, 130, Color{1, 1, 1, 0.4f}, "JUMP").buttonName = "Jump";
    auto& web = roundButton(canvas, "WebShoot", {555, -75}, 116, Color{0.3f, 0.9f, 0.85f, 0.5f}, "WEB");
    auto& climb = roundButton(canvas, "Climb", {420, -120}, 110, Color{0.95f, 0.65f, 0.3f, 0.5f}, "CLIMB");
    roundButton(canvas, "Swing", {285, -170}, 110, Color{0.5f, 0.6f, 1, 0.5f}, "SWING").buttonName = "Swing";
    const CombatHud combat = buildCombatControls(canvas);
    return {&canvas, &crosshair, &web, &climb, combat};
}

std::shared_ptr<sky::RenderMaterial> material(const char* name, Color color, const char* shader = "Standard") {
    auto m = std::make_shared<sky::RenderMaterial>(name, shader);
    m->setColor(color);
    return m;
}

// A point on the hero (no components): probe origins, the hands the web leaves from.
Entity& point(Entity& hero, const char* name, Vec3 local) {
    Entity& p = hero.scene().createEntity(name, &hero.transform());
    p.transform().setLocalPosition(local);
    return p;
}

// The web line: a teal ribbon, hidden until a web is shown; its texture offset is what shimmers.
sky::LineDrawer& buildWebLine(Entity& hero) {
    Entity& e = hero.scene().createEntity("WebLine", &hero.transform());
    auto& line = e.addComponent<sky::LineDrawer>();
    line.startWidth = 0.12f;
    line.endWidth = 0.3f;
    line.startColor = HeroLook::web;
    line.endColor = HeroLook::webFar;
    auto look = material("WebLine", Color::white(), "Transparent");
    look->setMainTexture("web");
    look->setMainTextureScale({24, 1});
    line.setSharedMaterial(std::move(look));
    line.setPositionCount(2);
    line.setEnabled(false);
    return line;
}

// What a web leaves on a bound enemy: a see-through cocoon around its body.
Entity& buildWebCocoon(sky::Scene& scene) {
    Entity& cocoon = scene.createTemplate("WebCocoon");
    cocoon.transform().setLocalScale({0.95f, 1.55f, 0.95f});
    auto look = material("WebCocoon", Color{0.85f, 1.0f, 0.98f, 0.55f}, "Transparent");
    look->setMainTexture("web");
    look->setMainTextureScale({3, 2});
    cocoon.addComponent<sky::MeshDrawer>(sky::MeshKind::Sphere, std::move(look));
    return cocoon;
}

// The web ball a shot throws: a small fast sphere that flies straight (no gravity) until it
// strikes something.
Entity& buildWebBall(sky::Scene& scene, Entity& cocoon) {
    Entity& ball = scene.createTemplate("WebBall");
    auto& body = ball.addComponent<sky::RigidBody>();
    body.setMass(0.2f);
    body.setUseGravity(false);
    body.setKinematic(true);
    // Wide enough that a 50 m/s ball cannot step over a thug's body between two physics steps.
    ball.addComponent<sky::SphereCollider>(0.3f);
    Entity& skin = scene.createEntity("Mesh", &ball.transform());
    skin.transform().setLocalScale(Vec3(0.35f));
    skin.addComponent<sky::MeshDrawer>(sky::MeshKind::Sphere, material("WebBall", Color{0.9f, 1.0f, 0.97f, 1}));
    ball.addComponent<WebBullet>().freezer = &cocoon;
    return ball;
}

// Speed streaks behind the hero, shown while a zip moves it.
Entity& buildZipTrail(Entity& hero) {
    Entity& trail = hero.scene().createEntity("ZipTrail", &hero.transform());
    trail.transform().setLocalPosition({0, 1.0f, -0.4f});
    trail.transform().setLocalEulerAngles({0, 180, 0});
    addParticles(trail, {.rate = 40, .lifetime = 0.3f, .speed = 3, .size = 0.09f, .spreadAngle = 15,
                         .color = Color{0.7f, 1.0f, 0.95f, 0.45f}});
    trail.setActive(false);
    return trail;
}

struct HeroPoints {
    Entity* top;
    Entity* middle;
    Entity* bottom;
    Entity* head;
    Entity* webHand;
    Entity* zipHand;
};

// Probe origins on the hero's centre line, and the hands. The head probe starts a little behind
// the climb rays so a zip stopped by it always ends with the chest ray on the wall.
HeroPoints addHeroPoints(Entity& hero) {
    return {&point(hero, "RaycastTop", {0, 1.62f, 0}),      &point(hero, "RaycastMiddle", {0, 1.1f, 0}),
            &point(hero, "RaycastBottom", {0, 0.15f, 0}),   &point(hero, "HeadRayCast", {0, 1.6f, -0.1f}),
            &point(hero, "WebShootingPoint", {0.3f, 1.35f, 0.75f}), &point(hero, "ZipHandTarget", {0.3f, 2.2f, 0.45f})};
}

void addWebAbilities(sky::Scene& scene, Entity& hero, Entity& crosshair) {
    const HeroPoints points = addHeroPoints(hero);
    const sky::LayerMask climbable = sky::LayerMask::of(climbableLayer());
    const sky::LayerMask buildings = climbable.with(buildingLayer());

    auto& ik = hero.addComponent<IKControl>();
    ik.rightHandObj = &points.zipHand->transform();

    auto& climb = hero.addComponent<vClimbManager>();
    climb.RaycastTop = &points.top->transform();
    climb.RaycastMiddle = &points.middle->transform();
    climb.RaycastBottom = &points.bottom->transform();
    climb.ClimbLayer = climbable;
    // A little longer than the head probe, see addHeroPoints.
    climb.RayCastDistance = 1.3f;

    auto& web = hero.addComponent<vWebRenderer>();
    web.webShootPoint = &points.webHand->transform();
    web.webPoint = &points.webHand->transform();
    web.SwingHookLayer = buildings;
    web.line = &buildWebLine(hero);

    auto& shooter = hero.addComponent<vWebShooter>();
    shooter.headRayCast = &points.head->transform();
    shooter.WebShootingPoint = &points.webHand->transform();
    shooter.AimSprite = &crosshair;
    shooter.BuildingLayer = buildings;
    shooter.EnemyLayer = sky::LayerMask::of(enemyLayer());
    // Everything solid: the ground and props hide what lies behind them.
    shooter.Raycastlayer = sky::LayerMask::defaultQuery();
    shooter.WebObject = &buildWebBall(scene, buildWebCocoon(scene));
    shooter.FlyingCam = &buildZipTrail(hero);
    auto& sound = hero.addComponent<sky::SoundSource>();
    sound.clip = sky::SoundClip::make("WebThwip", 0.35f);
    shooter.WebAudio = &sound;

    auto& controller = *hero.getComponent<sky::kit::HeroController>();
    controller.onClimbEndAtBottom.bind(climb, &vClimbManager::CheckGroundDistance);
    controller.onRevive.bind(climb, &vClimbManager::EndClimb);
    controller.onRevive.bind(shooter, &vWebShooter::GetOutOfAiming);
}

// The rage presentation on the hero (the rage moves' "Show" and "Hide" events reach it there): a
// camera low in front of the hero looking back at him, drawn over the follow camera while it shows,
// and a burst of embers round him.
void addRagePresentation(Entity& hero) {
    sky::Scene& scene = hero.scene();
    Entity& cam = scene.createEntity("RageCam", &hero.transform());
    cam.transform().setPosition(hero.transform().position() + hero.transform().rotation() * Vec3(1.6f, 1.1f, 3.4f));
    cam.transform().lookAt(hero.transform().position() + hero.transform().rotation() * Vec3(0, 1.1f, 0));
    auto& view = cam.addComponent<sky::ViewCamera>();
    view.fieldOfView = 55;
    view.depth = 10;
    view.background = Color{0.35f, 0.08f, 0.05f, 1};

    Entity& embers = scene.createEntity("RageParticles", &hero.transform());
    embers.transform().setLocalPosition({0, 0.2f, 0});
    embers.transform().setLocalEulerAngles({-90, 0, 0});
    addParticles(embers, {.rate = 120, .lifetime = 0.8f, .speed = 4, .size = 0.14f, .gravity = -0.5f,
                          .spreadAngle = 70, .color = Color{1, 0.45f, 0.1f, 0.85f}});

    auto& manager = hero.addComponent<RageManager>();
    manager.Cam = sky::Ref<Entity>(&cam);
    manager.Particles = sky::Ref<Entity>(&embers);
}

std::function<void()> attackPress(RageController& rage, int button) {
    sky::Ref<RageController> ref(&rage);
    return [ref, button] {
        if (RageController* r = ref.get()) r->ButtonPressed(button);
    };
}

// The combo, the attack and rage buttons, lock-on and the point enemies' thrown rocks aim at.
void addCombat(Entity& hero, const CombatHud& hud) {
    hero.addComponent<GenericMoveManager>();
    // The game's attack buttons request the weak attacks; the kit's own attack button would
    // bypass the input gate and the rage check.
    hero.getComponent<sky::kit::HeroCombatInput>()->weakAttackButton.clear();
    auto& rage = hero.addComponent<RageController>();
    rage.RageButton = sky::Ref<sky::UiButton>(hud.rage);
    rage.SpecialMoveTip = sky::Ref<Entity>(hud.tip);
    rage.innerrage = sky::Ref<Entity>(hud.innerRage);
    hud.action->onClick.bind(*hero.getComponent<GenericMoveManager>(), &GenericMoveManager::ActionBtnPress);
    // The action press chooses the move; the attack it starts goes through the attack gate.
    hud.action->onClick.bindFunction(attackPress(rage, 1));
    hud.attack1->onClick.bindFunction(attackPress(rage, 1));
    hud.attack2->onClick.bindFunction(attackPress(rage, 2));
    hud.rage->onClick.bind(rage, &RageController::StartRage);
    addRagePresentation(hero);

    hero.addComponent<LockOn_Target>();
    Entity& volume = hero.scene().createEntity("LockOnVolume", &hero.transform());
    volume.layer = sky::Layers::kSensor;
    volume.addComponent<sky::SphereCollider>(8.0f, Vec3(0, 1, 0)).setTrigger(true);
    volume.addComponent<LockOnTrigger>();
    point(hero, "HitParticle", {0, 1.2f, 0}).tag = "hitParticle";
}

} // namespace

void addHitBoxes(Entity& character, float reach) {
    struct Part {
        const char* name;
        Vec3 at;
        float radius;
    };
    const Part parts[] = {{"RightHand", {0.2f, 1.35f, reach}, 0.4f},
                          {"LeftHand", {-0.2f, 1.35f, reach}, 0.4f},
                          {"RightFoot", {0.15f, 0.75f, reach + 0.05f}, 0.45f},
                          {"LeftFoot", {-0.15f, 0.75f, reach + 0.05f}, 0.45f}};
    for (const Part& p : parts) {
        Entity& box = character.scene().createEntity(std::string("HitBox_") + p.name, &character.transform());
        box.layer = character.layer;
        box.transform().setLocalPosition(p.at);
        box.addComponent<sky::SphereCollider>(p.radius).setTrigger(true);
        box.addComponent<sky::kit::HitBox>().bodyPart = p.name;
    }
}

sky::RenderMaterial& addBodyDrawer(Entity& character, Color color, const char* materialName) {
    auto material = std::make_shared<sky::RenderMaterial>(materialName);
    material->setColor(color);
    sky::RenderMaterial& kept = *material;
    Entity& body = character.scene().createEntity("Body", &character.transform());
    body.transform().setLocalPosition({0, kCapsuleHeight / 2, 0});
    body.transform().setLocalScale({kCapsuleRadius * 2, kCapsuleHeight / 2, kCapsuleRadius * 2});
    body.addComponent<sky::MeshDrawer>(sky::MeshKind::Capsule, std::move(material));
    return kept;
}

HeroRig buildHero(sky::Scene& scene, const Vec3& position) {
    Entity& hero = scene.createEntity("Hero");
    hero.tag = "Player";
    hero.transform().setPosition(position);

    auto& body = hero.addComponent<sky::RigidBody>();
    body.setMass(70);
    body.setFreezeRotation(true);
    hero.addComponent<sky::CapsuleCollider>(kCapsuleRadius, kCapsuleHeight, Vec3(0, kCapsuleHeight / 2, 0));
    auto& animator = hero.addComponent<sky::Animator>(heroAnimator());
    // The hero's animator writes are part of what a player sees.
    animator.traced = true;
    sky::createDefaultRig(hero);
    sky::RenderMaterial& suit = addBodyDrawer(hero, HeroLook::suit, "HeroSuit");
    suit.setColor("_SecondColor", HeroLook::suitDark);
    suit.setColor("_PanelColor", HeroLook::panel);
    suit.setColor("_EmblemColor", HeroLook::emblem);
    addHitBoxes(hero, 0.75f);

    hero.addComponent<sky::kit::HeroController>();
    auto& melee = hero.addComponent<sky::kit::MeleeFighter>();
    melee.attackAssistRadius = 2.5f;
    melee.assistTag = "Enemy";
    hero.addComponent<sky::kit::GunHandler>();
    auto& input = hero.addComponent<sky::kit::HeroCombatInput>();

    Entity& camera = buildCamera(scene, hero);
    input.camera = camera.getComponent<sky::kit::OrbitCamera>();
    hero.getComponent<sky::kit::GunHandler>()->aimCamera = &camera.transform();
    const Controls controls = buildControls(scene);
    addWebAbilities(scene, hero, *controls.crosshair);
    controls.web->onPressed.bind(*hero.getComponent<vWebShooter>(), &vWebShooter::OnWebButtonDown);
    controls.climb->onPressed.bind(*hero.getComponent<vClimbManager>(), &vClimbManager::OnClimbButton);
    addCombat(hero, controls.combat);
    addSwingAndWeapons(hero, *controls.canvas);
    addQuickTimeEvents(hero, *controls.canvas);
    return {&hero, &camera, controls.canvas};
}

} // namespace content
