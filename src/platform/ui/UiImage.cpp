/*
 * Guards the fill amount against bad values and sizes an image from the sprite atlas.
 */
#include "platform/ui/UiImage.h"

#include <cmath>

#include "platform/Entity.h"
#include "platform/Log.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/UiRect.h"

namespace sky {

SKY_METHODS(UiImage) {}

void UiImage::setFillAmount(float amount) {
    if (!std::isfinite(amount)) {
        log::warn("image " + (attached() ? entity().path() : std::string("(detached)")) +
                  ": fill amount is not a number; kept at " + std::to_string(fillAmount_));
        return;
    }
    fillAmount_ = math::clamp01(amount);
}

void UiImage::setNativeSize() {
    UiRect* r = rect();
    auto size = SpriteAtlas::size(sprite);
    if (!r || !size) return;
    // Equal anchors stop the element stretching with its parent, so sizeDelta is its whole size
    // and not an addition to the anchored span.
    r->anchorMax = r->anchorMin;
    r->sizeDelta = *size;
}

} // namespace sky
