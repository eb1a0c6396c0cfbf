#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

namespace sky {

// The root of a user interface. Layout happens in canvas units: the reference resolution scaled to
// the screen by blending the width and height ratios in log space (match 0 follows the width, 1 the
// height, 0.5 both equally), so a 1280x720 layout fills any 16:9 screen exactly.
class UiCanvas final : public Component {
    SKY_COMPONENT(UiCanvas, Component)
public:
    Vec2 referenceResolution{1280, 720};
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
