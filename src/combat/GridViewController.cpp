#include "combat/GridViewController.h"

#include <array>
#include <cmath>
#include <utility>

#include "platform/Engine.h"
#include "platform/Entity.h"
#include "platform/ui/UiImage.h"

SKY_METHODS(GridViewController) { m.add("Reset_Swipe", &GridViewController::Reset_Swipe); }

using Dir = GridViewController::DraggedDirection;

Dir GridViewController::directionOf(sky::Vec2 drag) {
    // Only the signs and the larger axis matter, so the vector is compared as it is: normalizing a
    // zero-length drag would give NaN.
    if (std::abs(drag.x) > std::abs(drag.y)) return drag.x > 0 ? Dir::Right : Dir::Left;
    return drag.y > 0 ? Dir::Up : Dir::Down;
}

const char* GridViewController::nameOf(Dir d) {
    switch (d) {
        case Dir::Up: return "Up";
        case Dir::Down: return "Down";
        case Dir::Right: return "Right";
        case Dir::Left: return "Left";
        case Dir::None: break;
    }
    return "None";
}

void GridViewController::onEndDrag(const sky::PointerEvent& e) {
    registerSwipe(directionOf(e.position - e.pressPosition));
}

void GridViewController::registerSwipe(Dir dir) {
    draggedDir = dir;
    swipeHasValue = true;
    startTime = static_cast<float>(sky::clock().time());
    // Each swipe schedules its own expiry; an earlier one may expire a later swipe early.
    invoke("Reset_Swipe", timeToReset);
}

void GridViewController::Reset_Swipe() {
    draggedDir = Dir::None;
    swipeHasValue = false;
}

bool GridViewController::promptShown() const {
    const auto* image = entity().getComponent<sky::UiImage>();
    return image && image->visible();
}

void GridViewController::update() {
    if (!promptShown()) return;
    static constexpr std::array<std::pair<const char*, Dir>, 4> kKeys{{
        {"up", Dir::Up}, {"down", Dir::Down}, {"left", Dir::Left}, {"right", Dir::Right}}};
    for (const auto& [key, dir] : kKeys)
        if (sky::input().keyDown(key)) registerSwipe(dir);
}
