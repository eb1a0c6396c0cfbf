/*
 * Pointer events and the interactable flag change counters, and `state()` derives a single state
 * from them. The look follows on two paths: `applyTint()` gives the graphic the state's tint as
 * soon as something changes, while `update()` eases `blend_` toward the state and shows the mixed
 * tint. Focus stays outside the state, since it comes from the selection held by `UiInput`.
 */
#include "platform/ui/UiSelectable.h"

#include <algorithm>

#include "platform/Scene.h"
#include "platform/ui/UiGraphic.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiTheme.h"
#include "platform/Engine.h"

namespace sky {

SKY_METHODS(UiSelectable) {}

void UiSelectable::setInteractable(bool on) {
    if (on == interactable_) return;
    interactable_ = on;
    // Switching off forgets presses and gives up the selection, so a control that cannot be used
    // does not stay selected. The hover count is kept: switched on again under a pointer, the
    // control reads Highlighted at once.
    if (!on) {
        *pressCount_ = 0;
        // The input system is reached through the scene, so this needs an attached control, and a
        // scene still being built is left alone.
        if (attached() && !scene().building()) {
            UiInput& input = scene().system<UiInput>();
            if (input.selected() == &entity()) input.setSelected(nullptr);
        }
    }
    applyTint();
}

SelectableState UiSelectable::state() const {
    // The order of the tests is the priority: a control both hovered and held reads Pressed, and a
    // disabled one reads Disabled whatever the counters say.
    if (!interactable_) return SelectableState::Disabled;
    if (*pressCount_ > 0) return SelectableState::Pressed;
    if (*hoverCount_ > 0) return SelectableState::Highlighted;
    return SelectableState::Normal;
}

bool UiSelectable::hasFocus() const {
    if (!attached()) return false;
    const UiInput* input = scene().findSystem<UiInput>();
    // The selection test first: whether the selection counts takes a walk of the layers.
    return input && input->selected() == &entity() && input->focused() == this;
}

StateBlend UiSelectable::targetBlend() const {
    const SelectableState s = state();
    // At most one of hovered, pressed and disabled is 1, as they come from one state; focused can
    // be 1 beside any of them.
    StateBlend b;
    b.hovered = s == SelectableState::Highlighted ? 1.0f : 0.0f;
    b.pressed = s == SelectableState::Pressed ? 1.0f : 0.0f;
    b.disabled = s == SelectableState::Disabled ? 1.0f : 0.0f;
    b.focused = hasFocus() ? 1.0f : 0.0f;
    return b;
}

void UiSelectable::onEnable() {
    // A control that appears shows its state at once; only focus eases in.
    const float focus = blend_->focused;
    *blend_ = targetBlend();
    // The focus from before the snap is put back, and `update()` eases on from it.
    blend_->focused = focus;
    applyTint();
    if (UiGraphic* g = tintTarget(); g && useTints) g->setShownTint(g->tint());
}

void UiSelectable::update() {
    const StateBlend target = targetBlend();
    const float dt = clock().unscaledDeltaTime();
    const float seconds = UiTheme::current().motion.stateSeconds;
    StateBlend& b = *blend_;
    // With 0.1 seconds for a full change, a frame of 0.02 seconds moves hovered by 0.2, and a
    // press going in by 0.4.
    b.hovered = easeToward(b.hovered, target.hovered, dt, seconds);
    // The press goes in at twice the pace, so a tap shows before the finger lifts.
    b.pressed = easeToward(b.pressed, target.pressed, dt, seconds * (target.pressed > b.pressed ? 0.5f : 1.0f));
    b.focused = easeToward(b.focused, target.focused, dt, seconds);
    b.disabled = easeToward(b.disabled, target.disabled, dt, seconds);
    if (UiGraphic* g = tintTarget(); g && useTints) g->setShownTint(blendedTint());
}

Color UiSelectable::blendedTint() const {
    const StateBlend& b = *blend_;
    // The tints are layered, each mixed over the result so far, so a fully disabled control shows
    // the disabled tint alone. During a change two parts can be above 0 at once, for example a
    // fading hover under a growing press.
    Color c = math::lerp(tints.normal, tints.highlighted, smoothStep01(b.hovered));
    c = math::lerp(c, tints.pressed, smoothStep01(b.pressed));
    return math::lerp(c, tints.disabled, smoothStep01(b.disabled));
}

// Clearing both counts keeps a control switched off while held or hovered from coming back in that
// state.
void UiSelectable::onDisable() {
    *hoverCount_ = *pressCount_ = 0;
    applyTint();
}

void UiSelectable::onPointerEnter(const PointerEvent&) {
    // A count rather than a flag: when one of two pointers leaves, the highlight stays.
    ++*hoverCount_;
    applyTint();
}

void UiSelectable::onPointerExit(const PointerEvent&) {
    *hoverCount_ = std::max(0, *hoverCount_ - 1);
    applyTint();
}

void UiSelectable::onPointerDown(const PointerEvent&) {
    // A press on a disabled control is neither counted nor selects it.
    if (!interactable_) return;
    ++*pressCount_;
    scene().system<UiInput>().setSelected(&entity());
    applyTint();
}

// The count stops at 0 because a release can follow a press that `setInteractable(false)` or
// `onDisable()` has already cleared.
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
    case SelectableState::Normal: g->setTint(tints.normal, true); break;
    case SelectableState::Highlighted: g->setTint(tints.highlighted, true); break;
    case SelectableState::Pressed: g->setTint(tints.pressed, true); break;
    case SelectableState::Disabled: g->setTint(tints.disabled, true); break;
    }
}

} // namespace sky
