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

    void onEnable() override;
    void onDisable() override;
    void onPointerEnter(const PointerEvent&) override;
    void onPointerExit(const PointerEvent&) override;
    void onPointerDown(const PointerEvent&) override;
    void onPointerUp(const PointerEvent&) override;

protected:
    void applyTint();

private:
    UiGraphic* tintTarget() const;

    bool interactable_ = true;
    Fresh<int> hoverCount_;
    Fresh<int> pressCount_;
};

} // namespace sky
