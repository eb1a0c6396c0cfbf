#pragma once
#include <optional>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ui/ScreenRect.h"

namespace sky {

class UiCanvas;

// The layout of a user-interface element inside its parent: anchors and pivot as fractions of the
// parent (0,0 bottom-left, 1,1 top-right), a position of the pivot relative to the anchors and a
// size added to the anchors' span, all in canvas units. The entity's local scale scales the
// resolved rectangle about the pivot. An entity with a canvas always covers the whole canvas.
class UiRect final : public Component {
    SKY_COMPONENT(UiRect, Component)
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    // Descendants are drawn and hit only inside this rectangle (scroll-view viewports).
    bool clipsChildren = false;

    // Fills the parent, with optional insets (canvas units).
    void stretchToParent(float inset = 0);
    // Centred at `position`, fixed size, anchored at the parent's centre.
    void place(Vec2 position, Vec2 size);
    // Fixed size, with both anchors and the pivot on one point of the parent (0,0 bottom-left,
    // 1,1 top-right) and `offset` from it: pinned to a corner or an edge, an element stays there
    // whatever the screen's shape.
    void pin(Vec2 point, Vec2 offset, Vec2 size);

    // Resolved rectangle in canvas units, from the canvas's bottom-left corner.
    ScreenRect canvasRect() const;
    // Resolved rectangle in screen pixels.
    ScreenRect screenRect() const;
    Vec2 screenCentre() const { return screenRect().centre(); }
    // Width and height in canvas units, before the local scale.
    Vec2 size() const;
    // The pivot relative to the parent's pivot, in canvas units (what scripts read as the local
    // position of an element).
    Vec2 localPosition() const;
    void setLocalPosition(Vec2 p);
    // Moves the element so that its pivot lies on a screen pixel.
    void setScreenPosition(Vec2 pixel);
    // Intersection of the clipping rectangles of the ancestors, in pixels; none when unclipped.
    std::optional<ScreenRect> clipRect() const;

    const UiCanvas* canvas() const;
    // Screen pixels per canvas unit (1 outside any canvas).
    float scaleFactor() const;

private:
    struct Layout {
        ScreenRect rect;   // scaled
        Vec2 pivotPoint;
        Vec2 size;         // unscaled
    };
    Layout layout() const;
    // Rectangle and pivot point of whatever this element is laid out in.
    std::pair<ScreenRect, Vec2> parentFrame() const;
};

} // namespace sky
