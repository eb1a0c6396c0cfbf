#pragma once
#include <string>

#include "platform/Behaviour.h"
#include "platform/Fresh.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/ui/PointerEvents.h"

namespace sky {
class Entity;
class UiImage;
}

// A combo slot: a move icon dropped on it puts its move number in `id` and shows its sprite.
class DropMe : public sky::Behaviour, public sky::DropHandler, public sky::PointerEnterHandler, public sky::PointerExitHandler {
    SKY_COMPONENT(DropMe, sky::Behaviour)
public:
    // The slot's frame, tinted while an icon hovers over it.
    sky::Ref<sky::UiImage> containerImage;
    // Shows the dropped icon.
    sky::Ref<sky::UiImage> receivingImage;
    sky::Color normalColor = sky::Color::white();
    sky::Color highlightColor = sky::Color::yellow();
    // The empty slot's sprite.
    std::string myimg;
    // The move in the slot; 0 is empty.
    int id = 0;

    void onEnable() override;
    void onDisable() override;
    void onPointerEnter(const sky::PointerEvent& ev) override;
    void onPointerExit(const sky::PointerEvent& ev) override;
    void onDrop(const sky::PointerEvent& ev) override;

    // Takes the move of an icon: what a drop does, also for an icon carried by keyboard. Returns
    // whether the icon named a move.
    bool Receive(const sky::Entity& icon);
    // Empty again.
    void reset();

private:
    void tint(const sky::Color& c);
    sky::Fresh<bool> remembered_;
};
