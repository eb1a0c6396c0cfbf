#include "content/HeroPrefab.h"

#include <memory>
#include <string>

#include "content/HeroAnimator.h"
#include "platform/Entity.h"
#include "platform/Scene.h"
#include "platform/animation/Animator.h"
#include "platform/animation/HumanBone.h"
#include "platform/audio/SoundListener.h"
#include "platform/character/GunHandler.h"
#include "platform/character/HeroCombatInput.h"
#include "platform/character/HeroController.h"
#include "platform/character/HitBox.h"
#include "platform/character/MeleeFighter.h"
#include "platform/character/OrbitCamera.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/LineDrawer.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/RenderMaterial.h"
#include "platform/render/ViewCamera.h"
#include "platform/ui/CameraTouchArea.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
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

Entity& buildCamera(sky::Scene& scene, Entity& hero) {
    Entity& camera = scene.createEntity("MainCamera");
    camera.tag = sky::ViewCamera::kMainTag;
    camera.addComponent<sky::ViewCamera>();
    camera.addComponent<sky::SoundListener>();
    auto& orbit = camera.addComponent<sky::kit::OrbitCamera>();
    orbit.target = &hero.transform();
    // Starts behind the hero; the camera places itself exactly once it starts.
    camera.transform().setPosition(hero.transform().position() + Vec3(0, 2.6f, -4.5f));
    return camera;
}

// A thin see-through ribbon with the web's strands, scrolled along by whoever draws the web.
sky::LineDrawer& buildWebLine(Entity& hero) {
    Entity& e = hero.scene().createEntity("WebLine", &hero.transform());
    auto& line = e.addComponent<sky::LineDrawer>();
    line.startWidth = line.endWidth = 0.05f;
    auto material = std::make_shared<sky::RenderMaterial>("HeroWeb", "Transparent");
    material->setColor(HeroLook::web);
    material->setMainTexture("web");
    material->setMainTextureScale({6, 1});
    line.setSharedMaterial(std::move(material));
    line.setEnabled(false);
    return line;
}

Entity& buildControls(sky::Scene& scene) {
    Entity& canvas = sky::UiBuilder::canvas(scene, "HUD");
    canvas.tag = "PlayerUI";
    // First child, so the stick and the buttons lie on top of it.
    Entity& area = sky::UiBuilder::fill(canvas, "CameraTouchArea");
    area.addComponent<sky::UiImage>().color = Color::clear();
    area.addComponent<sky::CameraTouchArea>();

    // The stick in the bottom-left corner, the buttons in the bottom-right, on any screen.
    auto& stickImage = sky::UiBuilder::image(canvas, "MoveStick", {0, 0}, {240, 240}, Color{1, 1, 1, 0.22f});
    stickImage.entity().getComponent<sky::UiRect>()->pin({0, 0}, {50, 50}, {240, 240});
    stickImage.sprite = "joystick";
    auto& stick = stickImage.entity().addComponent<sky::VirtualStick>();
    stick.radius = 110;
    auto& handle = sky::UiBuilder::image(stickImage.entity(), "Handle", {0, 0}, {100, 100}, Color{1, 1, 1, 0.5f});
    handle.raycastTarget = false;
    handle.sprite = "round_button";
    stick.handle = handle.entity().getComponent<sky::UiRect>();

    auto& jump = sky::UiBuilder::image(canvas, "JumpButton", {0, 0}, {130, 130}, Color{1, 1, 1, 0.4f});
    jump.entity().getComponent<sky::UiRect>()->pin({1, 0}, {-35, 85}, {130, 130});
    jump.sprite = "round_button";
    jump.entity().addComponent<sky::VirtualButton>().buttonName = "Jump";
    auto& attack = sky::UiBuilder::image(canvas, "AttackButton", {0, 0}, {140, 140}, Color{1, 0.3f, 0.3f, 0.5f});
    attack.entity().getComponent<sky::UiRect>()->pin({1, 0}, {-180, 40}, {140, 140});
    attack.sprite = "round_button";
    attack.entity().addComponent<sky::VirtualButton>().buttonName = "Attack";
    return canvas;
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
    return {&hero, &camera, &buildControls(scene), &buildWebLine(hero)};
}

} // namespace content
