#pragma once
#include <cstdint>

#include "platform/Component.h"
#include "platform/Fresh.h"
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
    // Whether it fades and scales in when shown (dialogs do; full-screen cards may not).
    bool animate = true;

    // How far its entrance has gone, 0..1 over the theme's dialog time of real time; 1 when it does
    // not animate. Kept by UiMotion, read by the renderer.
    float appear() const { return animate ? *appear_ : 1.0f; }
    void setAppear(float a) { *appear_ = a; }
    // The frame it was last seen open: a layer missing a frame starts its entrance again.
    int64_t lastOpenFrame() const { return *lastOpenFrame_; }
    void setLastOpenFrame(int64_t f) { *lastOpenFrame_ = f; }

private:
    Fresh<float> appear_{0.0f};
    Fresh<int64_t> lastOpenFrame_{-2};
};

} // namespace sky
