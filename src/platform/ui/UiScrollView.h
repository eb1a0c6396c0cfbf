#pragma once
#include "platform/Behaviour.h"
#include "platform/Fresh.h"
#include "platform/Ref.h"
#include "platform/ui/PointerEvents.h"

namespace sky {

class UiRect;

// Scrolls a content rectangle inside a viewport by dragging. Normalised positions run from 0
// (content's bottom/left edge at the viewport's) to 1 (top/right edge at the viewport's); content
// no larger than the viewport reads 0. The viewport is this element when unset.
class UiScrollView final : public Behaviour, public BeginDragHandler, public DragHandler, public EndDragHandler {
    SKY_COMPONENT(UiScrollView, Behaviour)
public:
    Ref<UiRect> content;
    Ref<UiRect> viewport;
    bool horizontal = false;
    bool vertical = true;
    // Keeps the content within the viewport while dragging.
    bool clamped = true;

    float verticalNormalizedPosition() const;
    void setVerticalNormalizedPosition(float p);
    float horizontalNormalizedPosition() const;
    void setHorizontalNormalizedPosition(float p);
    bool dragging() const { return *dragging_; }

    void onBeginDrag(const PointerEvent&) override;
    void onDrag(const PointerEvent& e) override;
    void onEndDrag(const PointerEvent&) override;

private:
    UiRect* view() const;
    float normalized(int axis) const;
    void setNormalized(int axis, float p);

    Fresh<bool> dragging_;
};

} // namespace sky
