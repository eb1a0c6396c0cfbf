#pragma once
#include "platform/Math.h"

namespace sky {
class Entity;
class UiButton;
class VirtualButton;
}

namespace content {

// Corners of the canvas (0,0 bottom-left .. 1,1 top-right).
inline constexpr sky::Vec2 kBottomLeft{0, 0}, kBottomRight{1, 0}, kTopLeft{0, 1}, kTopRight{1, 1};

// Pins an element to a corner of the canvas where, on the 1280x720 reference screen, its centre
// lies at `centre` from the screen's middle: it keeps that place at 16:9 and keeps its corner on
// every other shape of screen.
void pinNear(sky::Entity& e, sky::Vec2 corner, sky::Vec2 centre, sky::Vec2 size);

// A round on-screen button with an icon and a small word under it, pressed like a held virtual
// button; in the bottom-right corner with the other buttons. The icon is the one for `icon`
// (the button's name when null); an empty `icon` gives a plain button with a large word.
sky::VirtualButton& roundButton(sky::Entity& parent, const char* name, sky::Vec2 at, float size, sky::Color color, const char* label,
                                const char* icon = nullptr);

// The same, clicked (pressed and released on it).
sky::UiButton& roundClickButton(sky::Entity& parent, const char* name, sky::Vec2 at, float size, sky::Color color, const char* label,
                                const char* icon = nullptr);

} // namespace content
