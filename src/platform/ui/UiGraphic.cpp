/*
 * Multiplies the colour, alpha included, by the requested tint or the one on screen: alpha 0.8
 * under a tint of 0.5 gives 0.4.
 */
#include "platform/ui/UiGraphic.h"

#include "platform/Entity.h"
#include "platform/ui/UiRect.h"

namespace sky {

SKY_METHODS(UiGraphic) {}

Color UiGraphic::displayColor() const {
    return {color.r * tint_->r, color.g * tint_->g, color.b * tint_->b, color.a * tint_->a};
}

Color UiGraphic::shownColor() const {
    return {color.r * shownTint_->r, color.g * shownTint_->g, color.b * shownTint_->b, color.a * shownTint_->a};
}

// entity() is asked for only once attached.
UiRect* UiGraphic::rect() const { return attached() ? entity().getComponent<UiRect>() : nullptr; }

} // namespace sky
