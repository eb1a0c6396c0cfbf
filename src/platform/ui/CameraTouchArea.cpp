#include "platform/ui/CameraTouchArea.h"

#include "platform/Engine.h"
#include "platform/ui/UiRect.h"

namespace sky {

SKY_METHODS(CameraTouchArea) {}

void CameraTouchArea::onPointerDown(const PointerEvent& e) {
    if (*pointer_ < 0) *pointer_ = e.pointerId;
}

void CameraTouchArea::onDrag(const PointerEvent& e) {
    if (e.pointerId != *pointer_) return;
    auto* r = entity().getComponent<UiRect>();
    const float scale = r ? r->scaleFactor() : 1.0f;
    const int64_t frame = clock().frameCount();
    // Several moves in one frame add up; the first of a new frame starts afresh.
    if (*movedFrame_ != frame) *frameDelta_ = Vec2(0);
    *movedFrame_ = frame;
    if (scale > 0) *frameDelta_ += e.delta / scale;
    write(*frameDelta_ * sensitivity);
}

void CameraTouchArea::onPointerUp(const PointerEvent& e) {
    if (e.pointerId != *pointer_) return;
    *pointer_ = -1;
    *frameDelta_ = Vec2(0);
    write(Vec2(0));
}

void CameraTouchArea::update() {
    // Pointer moves arrive in the input phase, before updates: an older move means a still finger.
    if (*movedFrame_ >= 0 && *movedFrame_ != clock().frameCount()) {
        *movedFrame_ = -1;
        *frameDelta_ = Vec2(0);
        write(Vec2(0));
    }
}

void CameraTouchArea::onDisable() {
    if (*pointer_ >= 0 || *movedFrame_ >= 0) write(Vec2(0));
    *pointer_ = -1;
    *movedFrame_ = -1;
}

void CameraTouchArea::write(Vec2 v) {
    input().setAxis(xAxis, v.x);
    input().setAxis(yAxis, v.y);
}

} // namespace sky
