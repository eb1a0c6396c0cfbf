/*
 * Every change of the value goes through `assign()`, which refuses non-finite numbers, clamps,
 * stores and redraws; `setValue()` adds the event on a real change. Pointer moves and keyboard
 * steps each work out a fraction of the range and hand it to `setNormalizedValue()`, so both
 * notify listeners. The visuals are derived from the value and never read back.
 */
#include "platform/ui/UiSlider.h"

#include <cmath>

#include "platform/Entity.h"
#include "platform/Log.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"

namespace sky {

SKY_METHODS(UiSlider) { m.add("SetValue", &UiSlider::setValue); }

bool UiSlider::assign(float v) {
    if (!std::isfinite(v)) {
        log::warn("slider: value is not a number; kept at " + std::to_string(value_));
        return false;
    }
    // The ends may be given in either order, but `std::clamp` requires the lower one first.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    const bool changed = v != value_;
    value_ = v;
    // Redrawn even when the value is the same, since the range or direction may have changed since
    // the last call.
    refreshVisuals();
    return changed;
}

void UiSlider::setValue(float v) {
    if (assign(v)) onValueChanged.raise(value_);
}

void UiSlider::setValueWithoutNotify(float v) { assign(v); }

float UiSlider::normalizedValue() const {
    // The span keeps its sign, so a swapped range works: from 10 to 0, the value 7.5 gives -2.5 /
    // -10 = 0.25. A range of almost no width reads 0 instead of dividing by it. The clamp covers a
    // range edited after the value was set.
    const float span = maxValue - minValue;
    return std::abs(span) < math::kEpsilon ? 0.0f : math::clamp01((value_ - minValue) / span);
}

void UiSlider::refreshVisuals() {
    const float n = normalizedValue();
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const int axis = vertical ? 1 : 0;
    if (UiRect* fill = fillRect.get()) {
        // Both anchors are reset first, so nothing remains from an earlier direction. At 0.25 the
        // fill spans 0 to 0.25 along the axis, or 0.75 to 1 when reversed.
        fill->anchorMin = {0, 0};
        fill->anchorMax = {1, 1};
        if (reversed) fill->anchorMin[axis] = 1 - n;
        else fill->anchorMax[axis] = n;
    }
    if (UiImage* image = fillImage.get()) image->setFillAmount(n);
    if (UiRect* handle = handleRect.get()) {
        handle->anchorMin = {0, 0};
        handle->anchorMax = {1, 1};
        // Equal anchors pin the handle to one point along the slider, while it still stretches
        // across it.
        handle->anchorMin[axis] = handle->anchorMax[axis] = reversed ? 1 - n : n;
    }
}

bool UiSlider::step(ScreenDirection way) {
    if (!usable()) return false;
    const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool alongVertical = way == ScreenDirection::Up || way == ScreenDirection::Down;
    if (vertical != alongVertical) return false;
    const bool towardEnd = way == ScreenDirection::Right || way == ScreenDirection::Up;
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    // On a reversed slider the sign flips: Right on a right-to-left slider at 0.5 gives 0.4. At an
    // end the clamp holds the value, yet the step still returns true.
    const float n = normalizedValue() + ((towardEnd != reversed) ? 0.1f : -0.1f);
    setNormalizedValue(math::clamp01(n));
    return true;
}

void UiSlider::start() { refreshVisuals(); }

void UiSlider::moveTo(Vec2 pixel) {
    if (!usable()) return;
    auto* r = entity().getComponent<UiRect>();
    if (!r) return;
    const ScreenRect rect = r->screenRect();
    const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const float length = vertical ? rect.height : rect.width;
    if (length <= 0) return;
    // For a rectangle starting at x 100 and 200 wide, a pointer at 150 gives 0.25, or 0.75 when
    // reversed. Pointers beyond the ends are clamped to them, so a drag may leave the slider.
    float n = vertical ? (pixel.y - rect.y) / length : (pixel.x - rect.x) / length;
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) n = 1 - n;
    setNormalizedValue(math::clamp01(n));
}

void UiSlider::onPointerDown(const PointerEvent& e) {
    // The base counts the press and selects the control before the value moves, so listeners of
    // the change already find it pressed.
    UiSelectable::onPointerDown(e);
    moveTo(e.position);
}

void UiSlider::onDrag(const PointerEvent& e) { moveTo(e.position); }

} // namespace sky
