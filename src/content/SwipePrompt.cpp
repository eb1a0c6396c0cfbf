#include "content/SwipePrompt.h"

#include "combat/GridViewController.h"
#include "combat/QTE.h"
#include "platform/Entity.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace content {

namespace {

using sky::Color;
using sky::Entity;
using sky::UiBuilder;

constexpr float kSwipeSeconds = 0.5f;

// The arrow sprite points up; `turn` turns it counter-clockwise on the screen, in degrees.
Entity& arrow(Entity& canvas, const char* name, sky::Vec2 at, float turn) {
    sky::UiImage& image = UiBuilder::image(canvas, name, at, {120, 120}, Color{1, 0.85f, 0.2f, 0.9f});
    image.sprite = "arrow";
    image.raycastTarget = false;
    // Only the image is switched by an event, so the arrow carries nothing else that shows.
    image.setEnabled(false);
    image.entity().transform().setLocalEulerAngles({0, 0, turn});
    return image.entity();
}

} // namespace

SwipePrompt buildSwipePrompt(Entity& canvas) {
    SwipePrompt p;
    Entity& area = UiBuilder::fill(canvas, "SwipeArea");
    area.tag = QTE::kSwipeAreaTag;
    auto& catcher = area.addComponent<sky::UiImage>();
    catcher.color = Color::clear();
    catcher.setEnabled(false);
    auto& detector = area.addComponent<GridViewController>();
    detector.timeToReset = kSwipeSeconds;
    // Nothing is read before the first swipe.
    detector.draggedDir = GridViewController::DraggedDirection::None;
    p.area = &area;
    // The up arrow and its caption stay below the objective arrow at the top edge.
    p.up = &arrow(canvas, "SwipeUp", {0, 150}, 0);
    p.up->tag = QTE::kUpArrowTag;
    p.down = &arrow(canvas, "SwipeDown", {0, -200}, 180);
    p.left = &arrow(canvas, "SwipeLeft", {-360, 0}, 90);
    p.right = &arrow(canvas, "SwipeRight", {360, 0}, -90);
    sky::UiText& caption = UiBuilder::text(canvas, "SwipeUpText", {0, 60}, {600, 60}, "SWIPE UP TO BREAK FREE", 34);
    caption.raycastTarget = false;
    caption.entity().setActive(false);
    p.upText = &caption.entity();
    return p;
}

void wireQte(QTE& qte, const SwipePrompt& prompt, Entity* jumpButton) {
    qte.swipe = prompt.area;
    qte.swipeUp = prompt.up;
    qte.swipeUpTxt = prompt.upText;
    qte.swipeDown = prompt.down;
    qte.swipeLeft = prompt.left;
    qte.swipeRight = prompt.right;
    qte.jumpBtn = jumpButton;
}

} // namespace content
