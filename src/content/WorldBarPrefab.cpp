#include "content/WorldBarPrefab.h"

#include <memory>

#include "platform/Entity.h"
#include "platform/Scene.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/RenderMaterial.h"
#include "platform/ui/UiTheme.h"

namespace content {

namespace {

using sky::Color;
using sky::Entity;

// Opaque: translucent boxes this close together would sort against each other.
std::shared_ptr<sky::RenderMaterial> unlit(const char* name, Color c) {
    auto m = std::make_shared<sky::RenderMaterial>(name, "Unlit");
    m->setColor({c.r, c.g, c.b, 1});
    return m;
}

Entity& slab(Entity& parent, const char* name, const sky::Vec3& at, const sky::Vec3& size, std::shared_ptr<sky::RenderMaterial> m) {
    Entity& e = parent.scene().createEntity(name, &parent.transform());
    e.transform().setLocalPosition(at);
    e.transform().setLocalScale(size);
    e.addComponent<sky::MeshDrawer>(sky::MeshKind::Box, std::move(m));
    return e;
}

} // namespace

WorldBar buildWorldBar(Entity& parent, std::string rootName, std::string pivotName, const sky::Vec3& at, float width, float height) {
    // Each bar its own materials: a hit's outline flash tints the materials of the whole body.
    const auto& palette = sky::UiTheme::current().palette;
    const Color d = palette.danger;
    sky::Scene& scene = parent.scene();
    Entity& root = scene.createEntity(std::move(rootName), &parent.transform());
    root.transform().setLocalPosition(at);
    const float depth = kWorldBarLayer * 0.8f;
    slab(root, "Outline", {0, 0, 0}, {width + 2 * kWorldBarEdge, height + 2 * kWorldBarEdge, depth}, unlit("WorldBarOutline", palette.outline));
    slab(root, "Track", {0, 0, kWorldBarLayer}, {width, height, depth}, unlit("WorldBarTrack", {d.r * 0.28f, d.g * 0.28f, d.b * 0.28f, 1}));
    Entity& pivot = scene.createEntity(std::move(pivotName), &root.transform());
    // With +z toward the camera, local +x is the viewer's left.
    pivot.transform().setLocalPosition({width / 2, 0, 2 * kWorldBarLayer});
    slab(pivot, "FillMesh", {-width / 2, 0, 0}, {width, height, depth}, unlit("WorldBarFill", d));
    return {&root, &pivot};
}

} // namespace content
