#pragma once
// The pointer events of the user interface and the interfaces that receive them. A behaviour
// receives an event by also inheriting the matching interface; the dispatcher (UiInput) delivers it
// to every active, enabled behaviour implementing it on the nearest entity, from the element under
// the pointer up through its ancestors, that has one.
#include "platform/Math.h"
#include "platform/Ref.h"

namespace sky {

class Entity;

// One pointer's state as an event sees it. Positions are screen pixels (origin bottom-left).
struct PointerEvent {
    int pointerId = 0;
    Vec2 position{0};
    // Movement since the previous event of this pointer.
    Vec2 delta{0};
    Vec2 pressPosition{0};
    // The entity that received the press (down handler, or the click handler when none).
    Ref<Entity> pressed;
    // The entity receiving drag events once a drag has begun; the drop target sees it here.
    Ref<Entity> dragged;
    // The top-most raycast target under the pointer now.
    Ref<Entity> hovered;
    bool dragging = false;
};

class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void onPointerEnter(const PointerEvent&) = 0;
};

class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void onPointerExit(const PointerEvent&) = 0;
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(const PointerEvent&) = 0;
};

class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void onPointerUp(const PointerEvent&) = 0;
};

// Press and release on the same element, with no drag in between.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void onPointerClick(const PointerEvent&) = 0;
};

class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void onBeginDrag(const PointerEvent&) = 0;
};

// Also marks the element as the one a drag starting on it (or its children) moves.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void onDrag(const PointerEvent&) = 0;
};

class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void onEndDrag(const PointerEvent&) = 0;
};

// Sent to the element under the pointer when a drag ends, before the dragged element's end drag.
class DropHandler {
public:
    virtual ~DropHandler() = default;
    virtual void onDrop(const PointerEvent&) = 0;
};

} // namespace sky
