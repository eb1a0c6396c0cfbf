/*
 * Drags and normalised positions both end as changes to the content's `anchoredPosition`, one axis
 * at a time (0 is x, 1 is y). The position is not stored here: it is worked out on each call from
 * where the content and viewport rectangles lie. A drag first moves the content by the pointer's
 * travel and then, when clamped, writes its own reading back to bring it within range.
 */
#include "platform/ui/UiScrollView.h"

#include <cmath>

#include "platform/Entity.h"
#include "platform/Log.h"
#include "platform/ui/UiRect.h"

namespace sky {

SKY_METHODS(UiScrollView) {}

UiRect* UiScrollView::view() const {
    if (UiRect* v = viewport.get()) return v;
    return attached() ? entity().getComponent<UiRect>() : nullptr;
}

float UiScrollView::normalized(int axis) const {
    UiRect* c = content.get();
    UiRect* v = view();
    if (!c || !v) return 0;
    const ScreenRect cr = c->canvasRect(), vr = v->canvasRect();
    // The range is how far the content can travel. Content 300 high in a viewport of 100 has a
    // range of 200; with its lower edge 50 below the viewport's it reads 50 / 200 = 0.25.
    const float range = cr.size()[axis] - vr.size()[axis];
    if (range <= math::kEpsilon) return 0;
    return (vr.min()[axis] - cr.min()[axis]) / range;
}

void UiScrollView::setNormalized(int axis, float p) {
    UiRect* c = content.get();
    UiRect* v = view();
    if (!c || !v) return;
    if (!std::isfinite(p)) {
        log::warn("scroll view: normalised position is not a number");
        return;
    }
    if (clamped) p = math::clamp01(p);
    const ScreenRect cr = c->canvasRect(), vr = v->canvasRect();
    const float range = cr.size()[axis] - vr.size()[axis];
    if (range <= math::kEpsilon) return;
    const float wanted = vr.min()[axis] - p * range;
    // Shifting by the gap between wanted and current edge leaves the anchors out of the sum.
    c->anchoredPosition[axis] += wanted - cr.min()[axis];
}

float UiScrollView::verticalNormalizedPosition() const { return normalized(1); }
void UiScrollView::setVerticalNormalizedPosition(float p) { setNormalized(1, p); }
float UiScrollView::horizontalNormalizedPosition() const { return normalized(0); }
void UiScrollView::setHorizontalNormalizedPosition(float p) { setNormalized(0, p); }

void UiScrollView::onBeginDrag(const PointerEvent&) { *dragging_ = true; }

void UiScrollView::onDrag(const PointerEvent& e) {
    UiRect* c = content.get();
    if (!c) return;
    const float scale = c->scaleFactor();
    if (scale <= 0) return;
    // The delta is divided by the canvas scale because `anchoredPosition` is in canvas units: at
    // scale 2, a drag of 10 moves the content 5.
    const Vec2 move = e.delta / scale;
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal : vertical)) continue;
        c->anchoredPosition[axis] += move[axis];
        // After the move the reading can lie outside 0..1, and the setter limits it: 1.2 is put
        // back at 1.
        if (clamped) setNormalized(axis, normalized(axis));
    }
}

void UiScrollView::onEndDrag(const PointerEvent&) { *dragging_ = false; }

} // namespace sky
