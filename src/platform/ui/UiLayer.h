#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"

namespace sky {

class UiButton;
class UiSelectable;

// Marks a dialog, menu or full-screen card. The top-most active layer (in draw order) owns the
// input: pointers hit nothing outside it, keyboard and gamepad focus stay inside it, and the back
// key presses its `cancelButton`. Layers dim nothing by themselves: a dialog brings its own dimmer.
class UiLayer final : public Component {
    SKY_COMPONENT(UiLayer, Component)
public:
    UiLayer() = default;
    UiLayer(const UiLayer&) = default;

    // Focused when the layer comes on top; the first usable control in Tab order when unset or
    // unusable.
    Ref<UiSelectable> firstSelected;
    // Pressed by the back key (Escape, the gamepad's B); none: the back key does nothing here.
    Ref<UiButton> cancelButton;
};

} // namespace sky
