#pragma once
#include "platform/Behaviour.h"
#include "platform/Fresh.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/ui/PointerEvents.h"

namespace sky {

class UiGraphic;

enum class SelectableState { Normal, Highlighted, Pressed, Disabled };

// Colour multipliers of the target graphic for each state.
struct ColorTints {
    Color normal = Color::white();
    Color highlighted{0.96f, 0.96f, 0.96f, 1};
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

// How far a control has gone into each state, 0..1, eased on real time so a change of state
// shows as a short move rather than a jump (and still moves while the game is frozen).
struct StateBlend {
    float hovered = 0;
    float pressed = 0;
    float focused = 0;
    float disabled = 0;
    friend bool operator==(const StateBlend&, const StateBlend&) = default;
};

// Base of the interactive controls: the interactable flag, pointer hover and press state, colour
// tints on the target graphic, and selection on press.
class UiSelectable : public Behaviour,
                     public PointerEnterHandler,
                     public PointerExitHandler,
                     public PointerDownHandler,
                     public PointerUpHandler {
    SKY_ABSTRACT_COMPONENT(UiSelectable, Behaviour)
public:
    ColorTints tints;
    bool useTints = true;
    // Tinted for the state; the entity's own graphic when unset.
    Ref<UiGraphic> targetGraphic;

    bool interactable() const { return interactable_; }
    void setInteractable(bool on);
    // Interactable, active and enabled: what a pointer can use.
    bool usable() const { return interactable_ && isActiveAndEnabled(); }
    SelectableState state() const;
    // Whether it has keyboard and gamepad focus now.
    bool hasFocus() const;
    // Where the state's look is on its way; the renderer draws it, the tints follow it.
    const StateBlend& blend() const { return *blend_; }
    // The blend this state and focus ease towards.
    StateBlend targetBlend() const;

    void onEnable() override;
    void onDisable() override;
    void update() override;
    void onPointerEnter(const PointerEvent&) override;
    void onPointerExit(const PointerEvent&) override;
    void onPointerDown(const PointerEvent&) override;
    void onPointerUp(const PointerEvent&) override;

protected:
    void applyTint();

private:
    UiGraphic* tintTarget() const;
    Color blendedTint() const;

    bool interactable_ = true;
    Fresh<int> hoverCount_;
    Fresh<int> pressCount_;
    Fresh<StateBlend> blend_;
};

} // namespace sky
