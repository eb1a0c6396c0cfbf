/*
 * Builds two kinds of stone with the same look: a plain one that lies in the street, and a
 * template for the thrown rock, which has a body, a collider and a hit.
 */
#include "content/StonePrefab.h"

#include <memory>

#include "combat/mObjectHit.h"
#include "enemies/ThrowStones.h"
#include "platform/Entity.h"
#include "platform/Scene.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/RenderMaterial.h"

namespace content {

namespace {

constexpr float kRockRadius = 0.15f;
constexpr int kRockDamage = 12;

// The material is made on the first call and then shared by every stone, so recolouring one would
// recolour all.
std::shared_ptr<sky::RenderMaterial> stoneLook() {
    static const std::shared_ptr<sky::RenderMaterial> look = [] {
        auto m = std::make_shared<sky::RenderMaterial>("Stone");
        m->setColor(sky::Color{0.45f, 0.43f, 0.4f, 1});
        return m;
    }();
    return look;
}

void addMesh(sky::Entity& e, float radius) {
    sky::Entity& mesh = e.scene().createEntity("Mesh", &e.transform());
    // The scale is a diameter: the rock's radius of 0.15 gives 0.3.
    mesh.transform().setLocalScale(sky::Vec3(radius * 2));
    mesh.addComponent<sky::MeshDrawer>(sky::MeshKind::Sphere, stoneLook());
}

} // namespace

sky::Entity& buildLooseStone(sky::Scene& scene, std::string name, const sky::Vec3& position, sky::Transform* parent) {
    sky::Entity& stone = scene.createEntity(std::move(name), parent);
    stone.tag = ThrowStones::kStoneTag;
    // Lifted by its own radius of 0.2, so a stone given a position at street level rests on the
    // ground and does not sink halfway in.
    stone.transform().setPosition(position + sky::Vec3(0, 0.2f, 0));
    addMesh(stone, 0.2f);
    return stone;
}

sky::Entity& makeRockTemplate(sky::Scene& scene) {
    sky::Entity& rock = scene.createTemplate("Rock");
    rock.addComponent<sky::RigidBody>().setMass(3);
    rock.addComponent<sky::SphereCollider>(kRockRadius);
    addMesh(rock, kRockRadius);
    auto& hit = rock.addComponent<mObjectHit>();
    // Assigning the record replaces the whole of it, so the reaction must be set afterwards.
    hit.damage = sky::kit::DamageRecord(kRockDamage);
    hit.damage.reactionId = 2;
    return rock;
}

} // namespace content
