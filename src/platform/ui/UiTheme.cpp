/*
 * Supplies one shared default theme, registers the skin sprites under their names, and provides
 * the easing functions for interface motion.
 */
#include "platform/ui/UiTheme.h"

#include <algorithm>
#include <string>

#include "platform/ui/SpriteAtlas.h"

namespace sky {

const UiTheme& UiTheme::current() {
    static const UiTheme theme;
    return theme;
}

void UiTheme::registerSprites() {
    // 10 + 18 = 28 on each side leaves 8 of the 64 units to stretch.
    const float edge = kSkinMargin + kSkinRadius;
    for (std::string_view name : {kPanelSprite, kButtonSprite, kPlateSprite})
        if (!SpriteAtlas::size(name)) SpriteAtlas::add(std::string(name), {kSkinSize, kSkinSize}, {edge, edge, edge, edge});
}

float easeToward(float value, float target, float dt, float seconds) {
    // A duration of zero means an immediate jump, and this also avoids dividing by it.
    if (seconds <= 0 || dt < 0) return target;
    const float step = dt / seconds;
    // The step stops at the target: 0.9 toward 1 with a step of 0.2 gives 1.
    return value < target ? std::min(target, value + step) : std::max(target, value - step);
}

float smoothStep01(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

} // namespace sky
