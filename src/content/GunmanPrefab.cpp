/*
 * Turns the shared human body into an armed enemy. The body comes first, because the HumanAI it
 * returns is what every later step configures or hangs parts on. The gun and the flash are
 * separate children of the gunman, each linked back to him by pointer, and the AI in turn keeps a
 * pointer to the flash.
 */
#include "content/GunmanPrefab.h"
#include "content/CharacterLooks.h"

#include <memory>

#include "content/HumanPrefab.h"
#include "content/MuzzleTracer.h"
#include "enemies/AIAttachment.h"
#include "enemies/HumanAI.h"
#include "platform/Entity.h"
#include "platform/Scene.h"
#include "platform/audio/SoundClip.h"
#include "platform/render/LineDrawer.h"
#include "platform/render/MeshDrawer.h"

namespace content {

namespace {

using sky::Color;
using sky::Entity;

// Makes a new material on each call, so recolouring one gunman's gun or glow leaves the others
// alone.
std::shared_ptr<sky::RenderMaterial> material(const char* name, Color color, const char* shader) {
    auto m = std::make_shared<sky::RenderMaterial>(name, shader);
    m->setColor(color);
    return m;
}

void addGun(HumanAI& ai) {
    Entity& gun = ai.scene().createEntity("Gun", &ai.transform());
    gun.transform().setLocalPosition({0.22f, 1.25f, 0.42f});
    gun.transform().setLocalScale({0.07f, 0.12f, 0.32f});
    gun.addComponent<sky::MeshDrawer>(sky::MeshKind::Box, material("GunMetal", Color{0.12f, 0.12f, 0.14f, 1}, "Standard"));
    gun.addComponent<AIAttachment>().AI = &ai;
}

// On the gunman rather than the gun, so it keeps its own size; off until a shot.
void addMuzzleFlash(HumanAI& ai) {
    Entity& flash = ai.scene().createEntity("MuzzleFlash", &ai.transform());
    // In the gunman's space, not the gun's: 0.2 ahead of the gun's centre and 0.03 above it. Move
    // both together, or the shot will leave from beside the gun.
    flash.transform().setLocalPosition({0.22f, 1.28f, 0.62f});
    Entity& glow = ai.scene().createEntity("Glow", &flash.transform());
    // The squashed scale sits on this child, so the flash entity that carries the tracer stays
    // unscaled.
    glow.transform().setLocalScale({0.16f, 0.16f, 0.22f});
    auto glowMaterial = material("MuzzleFlash", Color{1, 0.85f, 0.35f, 1}, "Additive");
    glowMaterial->setColor("_Emission", Color{1, 0.7f, 0.2f, 1});
    glow.addComponent<sky::MeshDrawer>(sky::MeshKind::Sphere, glowMaterial);
    auto& tracer = flash.addComponent<sky::LineDrawer>();
    tracer.startWidth = 0.03f;
    tracer.endWidth = 0.01f;
    tracer.startColor = Color{1, 0.9f, 0.5f, 1};
    tracer.endColor = Color{1, 0.9f, 0.5f, 0.2f};
    tracer.setSharedMaterial(material("TracerFlash", Color::white(), "Additive"));
    flash.addComponent<MuzzleTracer>().shooter = &ai;
    ai.Effects.MuzzleFlash = &flash;
}

} // namespace

HumanAI& buildGunman(sky::Scene& scene, std::string name, const sky::Vec3& position,
                     const std::vector<sky::Transform*>& patrolPath, sky::Transform* parent, bool asTemplate) {
    // The name is moved from here, so don't read it further down.
    HumanAI& ai = buildHumanBody(scene, std::move(name), position, Color{0.2f, 0.2f, 0.22f, 1}, "GunmanJacket", parent,
                                 asTemplate);
    ai.AI_Type = HumanAI::Type::Hostile;
    ai.AI_State = HumanAI::State::Patrol;
    ai.OnPlayerDetection = HumanAI::Action::Chase;
    ai.HitReaction = HumanAI::Reaction::Alert;
    ai.Movement_Type = HumanAI::MovementType::Random;
    ai.Combat.DamageToPlayer = 5;
    ai.Combat.FireRate = 1;
    ai.Combat.FireDelay = 1;
    ai.Effects.FireSound = sky::SoundClip::make("GunShot", 0.35f);
    // Appends the points in the order given; an empty path adds nothing.
    for (sky::Transform* p : patrolPath) ai.Movment.PatrolPath.emplace_back(p);
    addGun(ai);
    addMuzzleFlash(ai);
    addHat(ai, Color{0.1f, 0.1f, 0.1f, 1});
    wearLook(ai.entity(), LookKind::Gunman);
    return ai;
}

} // namespace content
