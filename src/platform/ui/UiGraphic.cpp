#include "platform/ui/UiGraphic.h"

#include "platform/Entity.h"
#include "platform/ui/UiRect.h"

namespace sky {

SKY_METHODS(UiGraphic) {}

Color UiGraphic::displayColor() const {
    return {color.r * tint_->r, color.g * tint_->g, color.b * tint_->b, color.a * tint_->a};
}

UiRect* UiGraphic::rect() const { return attached() ? entity().getComponent<UiRect>() : nullptr; }

} // namespace sky
