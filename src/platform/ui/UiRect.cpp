/*
 * Resolves anchors, pivot and size into rectangles by climbing the parents: layout asks
 * parentFrame for its frame, which asks the nearest ancestor with a UiRect for its layout, until a
 * canvas or the bare screen ends the climb. Results are not stored, so a changed field shows in
 * the next query. The position setters add the gap between the wanted and the resolved pivot to
 * anchoredPosition.
 */
#include "platform/ui/UiRect.h"

#include "platform/Entity.h"
#include "platform/render/ScreenMetrics.h"
#include "platform/ui/UiCanvas.h"

namespace sky {

SKY_METHODS(UiRect) {}

void UiRect::stretchToParent(float inset) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    // The size is added to the anchors' span, so an inset of 10 takes 20 off each dimension. The
    // pivot is kept; a centred one makes the margins equal.
    sizeDelta = {-2 * inset, -2 * inset};
}

void UiRect::place(Vec2 position, Vec2 size) {
    anchorMin = anchorMax = pivot = {0.5f, 0.5f};
    anchoredPosition = position;
    sizeDelta = size;
}

void UiRect::pin(Vec2 point, Vec2 offset, Vec2 size) {
    anchorMin = anchorMax = pivot = point;
    anchoredPosition = offset;
    sizeDelta = size;
}

const UiCanvas* UiRect::canvas() const {
    return attached() ? entity().getComponentInParent<UiCanvas>(true) : nullptr;
}

float UiRect::scaleFactor() const {
    const UiCanvas* c = canvas();
    return c ? c->scaleFactor() : 1.0f;
}

std::pair<ScreenRect, Vec2> UiRect::parentFrame() const {
    auto canvasFrame = [](const UiCanvas& c) {
        const Vec2 s = c.size();
        return std::pair<ScreenRect, Vec2>{ScreenRect{0, 0, s.x, s.y}, s * 0.5f};
    };
    if (!attached()) return {ScreenRect{}, Vec2(0)};
    for (const Transform* t = transform().parent(); t; t = t->parent()) {
        const Entity& e = t->entity();
        // Tested before UiRect, since an entity with both covers its canvas. Ancestors with
        // neither are passed over.
        if (auto* c = e.getComponent<UiCanvas>()) return canvasFrame(*c);
        if (auto* r = e.getComponent<UiRect>()) {
            Layout l = r->layout();
            return {l.rect, l.pivotPoint};
        }
    }
    const Vec2 screen = ScreenMetrics::size();
    return {ScreenRect{0, 0, screen.x, screen.y}, screen * 0.5f};
}

UiRect::Layout UiRect::layout() const {
    if (attached())
        if (auto* c = entity().getComponent<UiCanvas>()) {
            const Vec2 s = c->size();
            return {ScreenRect{0, 0, s.x, s.y}, s * 0.5f, s};
        }
    const auto [parent, parentPivot] = parentFrame();
    (void)parentPivot;
    const Vec2 lo = parent.min() + parent.size() * anchorMin;
    const Vec2 hi = parent.min() + parent.size() * anchorMax;
    const Vec2 size = (hi - lo) + sizeDelta;
    // In an 800 by 600 parent at the origin, default anchors and size with anchoredPosition (10,
    // 0) put the pivot at (410, 300) and the corner at (360, 250).
    const Vec2 pivotPoint = lo + (hi - lo) * pivot + anchoredPosition;
    Vec2 scaled = size;
    if (attached()) {
        const Vec3 s = transform().localScale();
        scaled *= Vec2(s.x, s.y);
    }
    // Scaling keeps the pivot in place: at scale 2 that corner moves to (310, 200).
    const Vec2 corner = pivotPoint - scaled * pivot;
    return {ScreenRect{corner.x, corner.y, scaled.x, scaled.y}, pivotPoint, size};
}

ScreenRect UiRect::canvasRect() const { return layout().rect; }

ScreenRect UiRect::screenRect() const { return canvasRect().scaled(scaleFactor()); }

Vec2 UiRect::size() const { return layout().size; }

Vec2 UiRect::localPosition() const { return layout().pivotPoint - parentFrame().second; }

void UiRect::setLocalPosition(Vec2 p) { anchoredPosition += p - localPosition(); }

void UiRect::setScreenPosition(Vec2 pixel) {
    const float scale = scaleFactor();
    // Guards the division below.
    if (scale <= 0) return;
    anchoredPosition += pixel / scale - layout().pivotPoint;
}

std::optional<ScreenRect> UiRect::clipRect() const {
    std::optional<ScreenRect> clip;
    if (!attached()) return clip;
    // Starts at the parent, as an element's own clipsChildren does not clip itself.
    for (const Transform* t = transform().parent(); t; t = t->parent()) {
        auto* r = t->entity().getComponent<UiRect>();
        if (!r || !r->clipsChildren) continue;
        const ScreenRect rect = r->screenRect();
        clip = clip ? clip->intersect(rect) : rect;
    }
    return clip;
}

} // namespace sky
