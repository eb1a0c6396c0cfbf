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
    void setTint(Color c) { *tint_ = c; }
    // What the renderer draws: colour times tint.
    Color displayColor() const;
    bool visible() const { return isActiveAndEnabled(); }
    // The layout, or null when the entity has none (then it is neither drawn nor hit).
    UiRect* rect() const;

private:
    // The live control state (a pressed button), not configuration.
    Fresh<Color> tint_{Color::white()};
};

} // namespace sky
