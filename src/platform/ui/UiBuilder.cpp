/*
 * Assembles UI entities in layers. element() and fill() create a child with only a UiRect, image()
 * and text() put a graphic on an element, and panel() and button() restyle an image with the
 * theme's look. Children are created in their parent's scene, and the returned references let the
 * caller change the defaults afterwards.
 */
#include "platform/ui/UiBuilder.h"

#include "platform/Scene.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UiTheme.h"

namespace sky {

Entity& UiBuilder::canvas(Scene& scene, std::string name, int sortOrder) {
    Entity& e = scene.createEntity(std::move(name));
    e.addComponent<UiCanvas>().sortOrder = sortOrder;
    e.addComponent<UiRect>().stretchToParent();
    return e;
}

UiImage& UiBuilder::panel(Entity& parent, std::string name, Vec2 position, Vec2 size) {
    UiImage& img = image(parent, std::move(name), position, size, UiTheme::current().palette.panel);
    img.sprite = std::string(UiTheme::kPanelSprite);
    img.kind = ImageKind::Sliced;
    img.raycastTarget = false;
    return img;
}

Entity& UiBuilder::element(Entity& parent, std::string name, Vec2 position, Vec2 size) {
    // The entity is created already under its parent, before its UiRect is added and placed.
    Entity& e = parent.scene().createEntity(std::move(name), &parent.transform());
    e.addComponent<UiRect>().place(position, size);
    return e;
}

Entity& UiBuilder::fill(Entity& parent, std::string name) {
    Entity& e = parent.scene().createEntity(std::move(name), &parent.transform());
    e.addComponent<UiRect>().stretchToParent();
    return e;
}

UiImage& UiBuilder::image(Entity& parent, std::string name, Vec2 position, Vec2 size, Color color) {
    UiImage& img = element(parent, std::move(name), position, size).addComponent<UiImage>();
    // The sprite name stays empty, so this is a flat colour until the caller names a sprite, as
    // panel() and button() do.
    img.color = color;
    return img;
}

UiText& UiBuilder::text(Entity& parent, std::string name, Vec2 position, Vec2 size, std::string s, int fontSize) {
    UiText& t = element(parent, std::move(name), position, size).addComponent<UiText>(std::move(s));
    t.fontSize = fontSize;
    t.alignment = TextAlignment::MiddleCenter;
    return t;
}

UiButton& UiBuilder::button(Entity& parent, std::string name, Vec2 position, Vec2 size, std::string label) {
    const UiTheme& theme = UiTheme::current();
    UiImage& img = image(parent, std::move(name), position, size, theme.palette.accent);
    img.sprite = std::string(UiTheme::kButtonSprite);
    img.kind = ImageKind::Sliced;
    Entity& e = img.entity();
    // The caption is a child with the button's full size at offset 0, so its centred text sits in
    // the middle of the button.
    UiText& caption = text(e, "Text", {0, 0}, size, std::move(label), theme.type.button);
    // The caption covers the whole image, so as a raycast target it would take the hits meant for
    // the image.
    caption.raycastTarget = false;
    caption.bold = true;
    caption.color = theme.palette.text;
    // The button shares the image's entity. The disabled tint set below multiplies the colour: a
    // channel of 0.8 times 0.45 shows as 0.36.
    UiButton& b = e.addComponent<UiButton>();
    // Greyed when disabled, still shown.
    b.tints.disabled = Color{0.45f, 0.47f, 0.5f, 0.85f};
    return b;
}

} // namespace sky
