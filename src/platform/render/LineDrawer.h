#pragma once
#include <vector>

#include "platform/Behaviour.h"
#include "platform/render/MaterialSlot.h"

namespace sky {

// A strip through n points (world space, or the entity's local space), with widths and colours
// blended from start to end, textured by its material (the web line scrolls the main texture's
// offset). Disabled, it is not drawn.
class LineDrawer final : public Behaviour {
    SKY_COMPONENT(LineDrawer, Behaviour)
public:
    bool useWorldSpace = true;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    MaterialSlot materialSlot;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // New points start at the origin; fewer drops the last ones.
    void setPositionCount(int n);
    // An index outside the line is logged and ignored.
    void setPosition(int index, Vec3 p);
    Vec3 position(int index) const;
    void setPositions(std::vector<Vec3> points) { positions_ = std::move(points); }
    const std::vector<Vec3>& positions() const { return positions_; }
    // The points in world space.
    std::vector<Vec3> worldPositions() const;

    const std::shared_ptr<RenderMaterial>& sharedMaterial() const { return materialSlot.shared(); }
    void setSharedMaterial(std::shared_ptr<RenderMaterial> m) { materialSlot.setShared(std::move(m)); }
    RenderMaterial& material() { return materialSlot.own(); }
    bool visible() const { return isActiveAndEnabled(); }

private:
    std::vector<Vec3> positions_{Vec3(0), Vec3(0, 0, 1)};
};

} // namespace sky
