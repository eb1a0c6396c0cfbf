#pragma once
#include "platform/Behaviour.h"
#include "platform/Fresh.h"
#include "platform/Math.h"
#include "platform/ui/PointerEvents.h"

// The swipe detector on the quick-time prompt's touch area: a drag that ends on it (finger, mouse
// or the headless `swipe ... on AREA`) is read as one of four directions and stays readable for
// `timeToReset` seconds. While the area's own image is shown, the arrow keys and the d-pad count
// as swipes too, so the prompt can be answered without a pointer.
class GridViewController : public sky::Behaviour,
                           public sky::BeginDragHandler,
                           public sky::DragHandler,
                           public sky::EndDragHandler {
    SKY_COMPONENT(GridViewController, sky::Behaviour)
public:
    // Persisted in scene data: keep the numbers.
    enum class DraggedDirection : int { Up = 0, Down = 1, Right = 2, Left = 3, None = 4 };

    DraggedDirection draggedDir = DraggedDirection::Up;
    float timeToReset = 0.5f;
    sky::Fresh<bool> swipeHasValue;
    sky::Fresh<float> startTime;

    // A drag vector's direction: the larger axis wins, a tie goes to the vertical, zero is Down.
    static DraggedDirection directionOf(sky::Vec2 drag);
    static const char* nameOf(DraggedDirection d);

    void update() override;
    void onBeginDrag(const sky::PointerEvent&) override {}
    void onDrag(const sky::PointerEvent&) override {}
    void onEndDrag(const sky::PointerEvent& e) override;

    // Records a swipe in `dir` as a finished drag would.
    void registerSwipe(DraggedDirection dir);
    void Reset_Swipe();

private:
    bool promptShown() const;
};
