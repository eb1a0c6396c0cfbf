#pragma once
#include <string>

#include "platform/Math.h"

namespace sky {

class Entity;
class Scene;
class UiButton;
class UiImage;
class UiText;

// Short ways to put common elements together in code (scene builders, service cards, tests).
// Positions are the pivot's offset from the parent's centre, in canvas units.
class UiBuilder {
public:
    static Entity& canvas(Scene& scene, std::string name, int sortOrder = 0);
    // An element with a layout only.
    static Entity& element(Entity& parent, std::string name, Vec2 position, Vec2 size);
    // An element covering its parent.
    static Entity& fill(Entity& parent, std::string name);
    static UiImage& image(Entity& parent, std::string name, Vec2 position, Vec2 size, Color color = Color::white());
    static UiText& text(Entity& parent, std::string name, Vec2 position, Vec2 size, std::string text, int fontSize = 24);
    // A charcoal nine-slice panel in the theme's look (it lets the pointer through).
    static UiImage& panel(Entity& parent, std::string name, Vec2 position, Vec2 size);
    // A teal nine-slice image with a button and a centred, non-blocking label child named "Text".
    static UiButton& button(Entity& parent, std::string name, Vec2 position, Vec2 size, std::string label);
};

} // namespace sky
