/*
 * Builds the round HUD buttons and pins them to a canvas corner. Both public builders share
 * roundImage for the picture and word, then add either a held or a clicked button component and
 * register it with TUTManager.
 */
#include "content/HudButtons.h"

#include <string>

#include "frontend/TUTManager.h"
#include "platform/Entity.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "platform/ui/VirtualButton.h"

namespace content {

using sky::Color;
using sky::Entity;
using sky::Vec2;

void pinNear(Entity& e, Vec2 corner, Vec2 centre, Vec2 size) {
    const Vec2 reference{1280, 720};
    // The offset runs from the canvas corner to the same corner of the element. For a 130 button
    // at {385, -265} in the bottom right: x = 385 + 640 + 65 - 1280 = -190 and y = -265 + 360 - 65
    // = 30.
    const Vec2 offset = centre + reference * 0.5f - (Vec2(0.5f) - corner) * size - corner * reference;
    e.getComponent<sky::UiRect>()->pin(corner, offset, size);
}

namespace {
sky::UiImage& roundImage(Entity& parent, const char* name, Vec2 at, float size, Color color, const char* label, const char* icon) {
    auto& image = sky::UiBuilder::image(parent, name, at, {size, size}, color);
    pinNear(image.entity(), kBottomRight, at, {size, size});
    // Null and empty differ: null falls back to the button's name for the icon, while empty means
    // no icon and a larger word.
    const bool plain = icon && !*icon;
    if (plain) {
        image.sprite = "round_button";
        auto& word = sky::UiBuilder::text(image.entity(), "Label", {0, 0}, {size, size * 0.4f}, label, static_cast<int>(size * 0.2f));
        word.raycastTarget = false;
        word.bold = true;
        return image;
    }
    // The icon drawn on it follows the action in its name; the word sits small below it.
    image.sprite = std::string("icon_") + (icon ? icon : name);
    auto& word = sky::UiBuilder::text(image.entity(), "Label", {0, -size * 0.34f}, {size, size * 0.2f}, label,
                                      static_cast<int>(size * 0.11f));
    // The word must not catch the touch meant for the button beneath it.
    word.raycastTarget = false;
    word.bold = true;
    return image;
}
} // namespace

sky::VirtualButton& roundButton(Entity& parent, const char* name, Vec2 at, float size, Color color, const char* label, const char* icon) {
    auto& button = roundImage(parent, name, at, size, color, label, icon).entity().addComponent<sky::VirtualButton>();
    TUTManager::reportsOnPress(button);
    return button;
}

sky::UiButton& roundClickButton(Entity& parent, const char* name, Vec2 at, float size, Color color, const char* label, const char* icon) {
    auto& image = roundImage(parent, name, at, size, color, label, icon);
    auto& button = image.entity().addComponent<sky::UiButton>();
    button.targetGraphic = sky::Ref<sky::UiGraphic>(&image);
    TUTManager::reportsOnClick(button);
    return button;
}

} // namespace content
