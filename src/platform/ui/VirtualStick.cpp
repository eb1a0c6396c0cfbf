/*
 * One pointer owns the stick from its press until it lifts or the stick is disabled; an id of -1
 * means nobody does. `follow()` turns that pointer's position into the value, the axes and the
 * handle's place, and `letGo()` returns all three to zero.
 */
#include "platform/ui/VirtualStick.h"

#include "platform/Engine.h"
#include "platform/ui/UiRect.h"

namespace sky {

SKY_METHODS(VirtualStick) {}

void VirtualStick::onPointerDown(const PointerEvent& e) {
    if (held()) return;   // a second finger does not take the stick over
    auto* r = entity().getComponent<UiRect>();
    *pointer_ = e.pointerId;
    *centre_ = centreOnPress || !r ? e.position : r->screenCentre();
    // The press itself already deflects a fixed stick; with `centreOnPress` it starts at zero.
    follow(e.position);
}

void VirtualStick::onDrag(const PointerEvent& e) {
    if (e.pointerId == *pointer_) follow(e.position);
}

void VirtualStick::onPointerUp(const PointerEvent& e) {
    if (e.pointerId == *pointer_) letGo();
}

void VirtualStick::onDisable() {
    if (held()) letGo();
}

void VirtualStick::follow(Vec2 pixel) {
    auto* r = entity().getComponent<UiRect>();
    const float scale = r ? r->scaleFactor() : 1.0f;
    // The radius is scaled to pixels: 100 at scale 2 reaches 200, so 100 pixels to the right reads
    // 0.5.
    const float reach = radius * scale;
    Vec2 v = reach > 0 ? (pixel - *centre_) / reach : Vec2(0);
    // Only longer offsets are shortened, keeping their direction: (1.5, 2) has length 2.5 and
    // becomes (0.6, 0.8).
    if (const float len = glm::length(v); len > 1) v /= len;
    *value_ = v;
    input().setAxis(horizontalAxis, v.x);
    input().setAxis(verticalAxis, v.y);
    if (UiRect* h = handle.get()) {
        h->anchorMin = h->anchorMax = {0.5f, 0.5f};
        h->anchoredPosition = v * radius;
    }
}

void VirtualStick::letGo() {
    *pointer_ = -1;
    *value_ = Vec2(0);
    input().setAxis(horizontalAxis, 0);
    input().setAxis(verticalAxis, 0);
    if (UiRect* h = handle.get()) h->anchoredPosition = Vec2(0);
}

} // namespace sky
