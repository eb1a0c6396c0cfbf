/*
 * Counts the pointers on the button, so that several fingers produce one press and one release,
 * sent to both the input system and the events.
 */
#include "platform/ui/VirtualButton.h"

#include "platform/Engine.h"

namespace sky {

SKY_METHODS(VirtualButton) {}

void VirtualButton::onPointerDown(const PointerEvent&) {
    if ((*holders_)++ > 0) return;
    if (!buttonName.empty()) input().pressButton(buttonName);
    onPressed.raise();
}

void VirtualButton::onPointerUp(const PointerEvent&) {
    // A release arriving after `onDisable()` has cleared the count is ignored, so `letGo()` does
    // not run twice.
    if (*holders_ == 0) return;
    if (--*holders_ == 0) letGo();
}

void VirtualButton::onDisable() {
    if (*holders_ == 0) return;
    *holders_ = 0;
    letGo();
}

void VirtualButton::letGo() {
    if (!buttonName.empty()) input().releaseButton(buttonName);
    onReleased.raise();
}

} // namespace sky
