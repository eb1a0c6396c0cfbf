#pragma once
#include "platform/Behaviour.h"
#include "platform/Fresh.h"
#include "platform/Math.h"

namespace sky {

class UiRect;

// Something a canvas draws (an image or a text). Disabled or switched off, it is neither drawn nor
// hit. Pointer hits need `raycastTarget`; a graphic without it lets the pointer through.
class UiGraphic : public Behaviour {
    SKY_ABSTRACT_COMPONENT(UiGraphic, Behaviour)
public:
    Color color = Color::white();
    bool raycastTarget = true;

    // Colour multiplier set by a button or slider for its current state; white otherwise.
    Color tint() const { return *tint_; }
    // Sets the state's tint; unless `eased` (a control eases what is shown itself), it shows at once.
    void setTint(Color c, bool eased = false) {
        *tint_ = c;
        if (!eased) *shownTint_ = c;
    }
    // Colour times the state's tint: what the control's state asks for.
    Color displayColor() const;
    // The tint on screen this frame, on its way to `tint()` while a control eases it.
    Color shownTint() const { return *shownTint_; }
    void setShownTint(Color c) { *shownTint_ = c; }
    // What the renderer draws: colour times the tint shown.
    Color shownColor() const;
    bool visible() const { return isActiveAndEnabled(); }
    // The layout, or null when the entity has none (then it is neither drawn nor hit).
    UiRect* rect() const;

private:
    // The live control state (a pressed button), not configuration.
    Fresh<Color> tint_{Color::white()};
    Fresh<Color> shownTint_{Color::white()};
};

} // namespace sky
