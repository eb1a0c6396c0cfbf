/*
 * Works out how many screen pixels a canvas unit covers and registers a canvas with its scene's UI
 * systems when attached. The scale settings come from the outermost canvas, found by root(), so
 * nested canvases share its scale and report the same size.
 */
#include "platform/ui/UiCanvas.h"

#include "platform/ui/UiCanvases.h"

#include <algorithm>
#include <cmath>

#include "platform/Entity.h"
#include "platform/Scene.h"
#include "platform/render/ScreenMetrics.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiMotion.h"
#include "platform/ui/UiTheme.h"

namespace sky {

SKY_METHODS(UiCanvas) {}

float UiCanvas::scaleFactor() const {
    const UiCanvas& top = root();
    const Vec2 screen = ScreenMetrics::size();
    if (top.referenceResolution.x <= 0 || top.referenceResolution.y <= 0) return 1.0f;
    const float byWidth = screen.x / top.referenceResolution.x;
    const float byHeight = screen.y / top.referenceResolution.y;
    switch (top.scaleRule) {
    case UiScaleRule::Expand: return std::min(byWidth, byHeight);
    case UiScaleRule::Shrink: return std::max(byWidth, byHeight);
    case UiScaleRule::MatchWidthOrHeight: break;
    }
    // With ratios 2 and 1 the logs are 1 and 0; a match of 0.5 gives 2^0.5, about 1.41, where a
    // plain average would give 1.5.
    const float logW = std::log2(byWidth);
    const float logH = std::log2(byHeight);
    const float match = math::clamp01(top.matchWidthOrHeight);
    return std::exp2(logW + (logH - logW) * match);
}

void UiCanvas::attachedToEntity() {
    scene().system<UiCanvases>().add(*this);
    scene().system<UiInput>();
    scene().system<UiMotion>();
    UiTheme::registerSprites();
}

Vec2 UiCanvas::size() const { return ScreenMetrics::size() / scaleFactor(); }

const UiCanvas& UiCanvas::root() const {
    const UiCanvas* top = this;
    if (!attached()) return *top;
    // The walk goes on past the first canvas found, so the last match is the outermost.
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (auto* c = t->entity().getComponent<UiCanvas>()) top = c;
    return *top;
}

} // namespace sky
