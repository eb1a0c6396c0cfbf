#pragma once
#include "platform/Behaviour.h"
#include "platform/render/MaterialSlot.h"
#include "platform/render/MeshKind.h"

namespace sky {

// Draws a primitive mesh at the entity's transform with a material. Disabled, it is not drawn.
class MeshDrawer final : public Behaviour {
    SKY_COMPONENT(MeshDrawer, Behaviour)
public:
    MeshDrawer() = default;
    explicit MeshDrawer(MeshKind kind, std::shared_ptr<RenderMaterial> m = nullptr) : mesh(kind), materialSlot(std::move(m)) {}

    MeshKind mesh = MeshKind::Box;
    MaterialSlot materialSlot;
    bool castShadows = true;
    bool receiveShadows = true;
    // Baked lighting: index into the lightmap table (-1: none) and the scale (x, y) and offset
    // (z, w) of this object's patch in it.
    int lightmapIndex = -1;
    Vec4 lightmapScaleOffset{1, 1, 0, 0};

    const std::shared_ptr<RenderMaterial>& sharedMaterial() const { return materialSlot.shared(); }
    void setSharedMaterial(std::shared_ptr<RenderMaterial> m) { materialSlot.setShared(std::move(m)); }
    // This renderer's own copy of its material (copied on first use).
    RenderMaterial& material() { return materialSlot.own(); }
    // Uses `m`; the next material() copies it for this renderer.
    void setMaterial(std::shared_ptr<RenderMaterial> m) { materialSlot.setShared(std::move(m)); }
    bool visible() const { return isActiveAndEnabled(); }
};

} // namespace sky
