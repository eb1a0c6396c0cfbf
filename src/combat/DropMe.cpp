#include "combat/DropMe.h"

#include "combat/ComboArrangement.h"
#include "combat/DragMe.h"
#include "platform/Entity.h"
#include "platform/Log.h"
#include "platform/ui/UiImage.h"

SKY_METHODS(DropMe) { m.add("reset", &DropMe::reset); }

void DropMe::onEnable() {
    // Only the first time: a slot that is shown again with an icon in it must not take that icon
    // for its empty look, nor a highlight for its rest colour.
    if (*remembered_) return;
    remembered_ = true;
    if (sky::UiImage* r = receivingImage.get()) myimg = r->sprite;
    if (sky::UiImage* c = containerImage.get()) normalColor = c->color;
}

void DropMe::onDisable() { tint(normalColor); }

void DropMe::tint(const sky::Color& c) {
    if (sky::UiImage* frame = containerImage.get()) frame->color = c;
}

void DropMe::onPointerEnter(const sky::PointerEvent& ev) {
    const sky::Entity* dragged = ev.dragging ? ev.dragged.get() : nullptr;
    if (dragged && dragged->getComponent<DragMe>()) tint(highlightColor);
}

void DropMe::onPointerExit(const sky::PointerEvent&) { tint(normalColor); }

void DropMe::onDrop(const sky::PointerEvent& ev) {
    DragMe::CDISDrop = true;
    tint(normalColor);
    if (const sky::Entity* dragged = ev.dragged.get()) Receive(*dragged);
}

bool DropMe::Receive(const sky::Entity& icon) {
    const auto* image = icon.getComponent<sky::UiImage>();
    if (!image || image->sprite.empty()) return false;
    const std::optional<int> move = ComboArrangement::moveOfSprite(image->sprite);
    // Anything but a move icon would show a picture the slot's number does not match.
    if (!move) {
        sky::log::warn("DropMe: " + icon.name + " (sprite \"" + image->sprite + "\") is not a move; " + entity().name +
                       " keeps move " + std::to_string(id));
        return false;
    }
    if (sky::UiImage* r = receivingImage.get()) r->sprite = image->sprite;
    id = *move;
    return true;
}

void DropMe::reset() {
    if (sky::UiImage* r = receivingImage.get()) r->sprite = myimg;
    id = 0;
}
