#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

namespace sky {

// How a canvas's reference resolution is scaled to the screen.
enum class UiScaleRule {
    // The whole reference rectangle stays on screen: the smaller of the width and height ratios,
    // so the canvas grows in the screen's longer direction and nothing laid out inside the
    // reference resolution is ever cut off.
    Expand,
    // The larger ratio: the reference rectangle covers the screen and is cut in one direction.
    Shrink,
    // The width and height ratios blended in log space by `matchWidthOrHeight` (0 follows the
    // width, 1 the height, 0.5 both equally).
    MatchWidthOrHeight,
};

// The root of a user interface. Layout happens in canvas units: the reference resolution scaled to
// the screen by the scale rule, so a 1280x720 layout fills any 16:9 screen exactly; on other
// shapes elements anchored to the canvas's corners and edges stay there.
class UiCanvas final : public Component {
    SKY_COMPONENT(UiCanvas, Component)
public:
    Vec2 referenceResolution{1280, 720};
    UiScaleRule scaleRule = UiScaleRule::Expand;
    float matchWidthOrHeight = 0.5f;
    // Higher draws later (on top) and is hit first. Equal orders keep creation order.
    int sortOrder = 0;

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // The canvas's own extent in canvas units (the screen divided by the scale factor).
    Vec2 size() const;
    // The outermost canvas above (or this one): nested canvases lay out inside it.
    const UiCanvas& root() const;

protected:
    // A scene with a user interface gets its input dispatcher at once: it reads keys every frame.
    void attachedToEntity() override;
};

} // namespace sky
