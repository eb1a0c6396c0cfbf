/*
 * Stages two bars and two numbers by hand around one shared eye point. Each is turned to that
 * point once, as it is made, so moving the camera afterwards would leave them facing the old spot.
 */
#include "content/UiWorldScene.h"

#include <memory>

#include "combat/HealthTextPopUp.h"
#include "content/HitFeedbackPrefab.h"
#include "content/WorldBarPrefab.h"
#include "platform/Entity.h"
#include "platform/Scene.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/RenderMaterial.h"
#include "platform/render/ViewCamera.h"
#include "platform/ui/TextMesh3D.h"

namespace content {

namespace {

using sky::Entity;
using sky::Vec3;

constexpr Vec3 kEye{0, 2, -4};

void bar(sky::Scene& scene, const char* name, const Vec3& at, float share) {
    Entity& holder = scene.createEntity(name);
    const WorldBar b = buildWorldBar(holder, "HealthBG", "HealthBar", at, 0.8f);
    // The root's +z must face the eye, since the fill lies in front of the track along +z.
    b.root->transform().lookAt(kEye);
    // Shrinks the fill toward its left end: 0.6 leaves 0.48 of the 0.8 width.
    b.pivot->transform().setLocalScale({share, 1, 1});
}

void number(sky::Scene& scene, Entity& popup, const Vec3& at, const char* text) {
    // Set before instantiating, so the copy starts with this text; the next call overwrites it on
    // the same template.
    popup.getComponent<sky::TextMesh3D>()->text = text;
    Entity& shown = scene.instantiate(popup, at, sky::math::lookRotation(at - kEye));
    // Long enough to be seen in any picture of the first seconds.
    shown.getComponent<HealthTextPopUp>()->lifeTime = 30;
}

} // namespace

void buildUiWorldScene(sky::Scene& scene) {
    Entity& camera = scene.createEntity("MainCamera");
    camera.tag = sky::ViewCamera::kMainTag;
    camera.addComponent<sky::ViewCamera>().background = {0.66f, 0.82f, 0.98f, 1};
    camera.transform().setPosition(kEye);
    camera.transform().lookAt(Vec3{0, 2, 0});
    // A pale glass front on the left half of the view; the sky on the right.
    auto glass = std::make_shared<sky::RenderMaterial>("UiWorldGlass", "Unlit");
    glass->setColor({0.86f, 0.92f, 0.96f, 1});
    Entity& wall = scene.createEntity("Wall");
    // Spans x from -4.2 to -0.2, well behind the left bar and number at z 0.
    wall.transform().setPosition({-2.2f, 2, 3});
    wall.transform().setLocalScale({4, 6, 0.2f});
    wall.addComponent<sky::MeshDrawer>(sky::MeshKind::Box, std::move(glass));

    bar(scene, "SkyEnemy", {0.9f, 3.0f, 0}, 0.6f);
    bar(scene, "WallEnemy", {-0.9f, 3.0f, 0}, 0.25f);
    Entity& popup = makeDamagePopup(scene);
    number(scene, popup, {0.9f, 1.5f, 0}, "27");
    number(scene, popup, {-0.9f, 1.5f, 0}, "140");
}

} // namespace content
