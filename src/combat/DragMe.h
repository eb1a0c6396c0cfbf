#pragma once
#include <map>

#include "platform/Behaviour.h"
#include "platform/Fresh.h"
#include "platform/Ref.h"
#include "platform/ui/PointerEvents.h"

namespace sky {
class Entity;
class UiRect;
}

// A move icon the player drags onto a combo slot. The icon itself stays where it is: a floating
// copy of its image follows the pointer and goes when the drag ends.
class DragMe : public sky::Behaviour, public sky::BeginDragHandler, public sky::DragHandler, public sky::EndDragHandler {
    SKY_COMPONENT(DragMe, sky::Behaviour)
public:
    // The copy turns with the element under the pointer instead of keeping the canvas's upright.
    bool dragOnSurfaces = true;
    // A slot took a drop during the current drag.
    static inline bool CDISDrop = false;

    // Per pointer: the floating copy, and the element whose plane it follows.
    sky::Fresh<std::map<int, sky::Ref<sky::Entity>>> m_DraggingIcons;
    sky::Fresh<std::map<int, sky::Ref<sky::UiRect>>> m_DraggingPlanes;

    void onBeginDrag(const sky::PointerEvent& ev) override;
    void onDrag(const sky::PointerEvent& ev) override;
    void onEndDrag(const sky::PointerEvent& ev) override;
    void onDisable() override;

    // Name of the floating copies.
    static inline const char* kCopyName = "DraggedIcon";

private:
    void SetDraggedPosition(const sky::PointerEvent& ev);
    void dropCopy(int pointerId);
};
