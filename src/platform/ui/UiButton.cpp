/*
 * Raises onClick for a pointer click, unless usable() refuses it.
 */
#include "platform/ui/UiButton.h"

namespace sky {

SKY_METHODS(UiButton) {}

void UiButton::onPointerClick(const PointerEvent&) {
    if (!usable()) return;
    onClick.raise();
}

} // namespace sky
