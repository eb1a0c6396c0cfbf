#pragma once
#include <string>

#include "platform/Math.h"

namespace sky {
class Entity;
class UiButton;
}
class SplashManage;

namespace content {

// The colours of one hero figure on the front-end screens.
struct HeroLook {
    sky::Color suit;
    sky::Color trim;
    sky::Color emblem;
};

// The night skyline behind the splash and the menu: sky, moon, towers with lit windows. Nothing
// in it takes the pointer.
sky::Entity& buildSkylineBackdrop(sky::Entity& canvas, const std::string& name);

// A standing hero drawn with shapes (head, mask, torso, emblem, arms, legs, shadow), `height`
// canvas units tall, centred at `position`; it lets the pointer through.
sky::Entity& buildHeroFigure(sky::Entity& parent, const std::string& name, sky::Vec2 position, float height, const HeroLook& look);

// The consent question as a dialog: "TermsPanel" with "YesButton" and "NoButton" bound to the
// consent script; it has no back-key answer, the player picks one. Built hidden.
sky::Entity& buildTermsPanel(sky::Entity& canvas, SplashManage& consent);

// A full-screen dialog (a layer with a dimmer, an opaque panel and a title), built hidden.
sky::Entity& buildMenuDialog(sky::Entity& canvas, const std::string& name, const std::string& title, sky::Vec2 panelSize);

// A non-blocking text.
void label(sky::Entity& parent, const std::string& name, sky::Vec2 position, sky::Vec2 size, const std::string& text, int fontSize,
           sky::Color color, bool bold = false);

} // namespace content
