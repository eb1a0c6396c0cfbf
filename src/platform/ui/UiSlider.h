#pragma once
#include "platform/SceneEvent.h"
#include "platform/ui/ScreenDirection.h"
#include "platform/ui/UiSelectable.h"

namespace sky {

class UiImage;
class UiRect;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between `minValue` and `maxValue` (0..1 by default) shown by a fill rectangle (its
// anchors follow the value), a filled image, and/or a handle. Pressing or dragging on the slider
// moves the value to the pointer while interactable.
class UiSlider final : public UiSelectable, public DragHandler {
    SKY_COMPONENT(UiSlider, UiSelectable)
public:
    float minValue = 0;
    float maxValue = 1;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<UiRect> fillRect;
    Ref<UiImage> fillImage;
    Ref<UiRect> handleRect;
    SceneEvent1<float> onValueChanged;

    float value() const { return value_; }
    // Clamped to the range; raises onValueChanged when the value really changes.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    // The value as a fraction of the range, 0..1.
    float normalizedValue() const;
    void setNormalizedValue(float n) { setValue(minValue + (maxValue - minValue) * n); }
    // Brings the fill and handle in line with the value (after changing them by hand).
    void refreshVisuals();
    // A keyboard step: a tenth of the range toward the direction when it runs along the slider.
    // False (nothing changed) across it, or while not interactable.
    bool step(ScreenDirection direction);

    void start() override;
    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;

private:
    bool assign(float v);
    void moveTo(Vec2 pixel);

    float value_ = 0;
};

} // namespace sky
