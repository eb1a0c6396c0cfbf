#include "platform/ui/UiSelectable.h"

#include <algorithm>

#include "platform/Scene.h"
#include "platform/ui/UiGraphic.h"
#include "platform/ui/UiInput.h"

namespace sky {

SKY_METHODS(UiSelectable) {}

void UiSelectable::setInteractable(bool on) {
    if (on == interactable_) return;
    interactable_ = on;
    if (!on) {
        *pressCount_ = 0;
        if (attached() && !scene().building()) {
            UiInput& input = scene().system<UiInput>();
            if (input.selected() == &entity()) input.setSelected(nullptr);
        }
    }
    applyTint();
}

SelectableState UiSelectable::state() const {
    if (!interactable_) return SelectableState::Disabled;
    if (*pressCount_ > 0) return SelectableState::Pressed;
    if (*hoverCount_ > 0) return SelectableState::Highlighted;
    return SelectableState::Normal;
}

void UiSelectable::onEnable() { applyTint(); }

void UiSelectable::onDisable() {
    *hoverCount_ = *pressCount_ = 0;
    applyTint();
}

void UiSelectable::onPointerEnter(const PointerEvent&) {
    ++*hoverCount_;
    applyTint();
}

void UiSelectable::onPointerExit(const PointerEvent&) {
    *hoverCount_ = std::max(0, *hoverCount_ - 1);
    applyTint();
}

void UiSelectable::onPointerDown(const PointerEvent&) {
    if (!interactable_) return;
    ++*pressCount_;
    scene().system<UiInput>().setSelected(&entity());
    applyTint();
}

void UiSelectable::onPointerUp(const PointerEvent&) {
    *pressCount_ = std::max(0, *pressCount_ - 1);
    applyTint();
}

UiGraphic* UiSelectable::tintTarget() const {
    if (UiGraphic* g = targetGraphic.get()) return g;
    return attached() ? entity().getComponent<UiGraphic>() : nullptr;
}

void UiSelectable::applyTint() {
    UiGraphic* g = tintTarget();
    if (!g || !useTints) return;
    switch (state()) {
    case SelectableState::Normal: g->setTint(tints.normal); break;
    case SelectableState::Highlighted: g->setTint(tints.highlighted); break;
    case SelectableState::Pressed: g->setTint(tints.pressed); break;
    case SelectableState::Disabled: g->setTint(tints.disabled); break;
    }
}

} // namespace sky
