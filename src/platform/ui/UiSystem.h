#pragma once
#include <vector>

#include "platform/Math.h"

namespace sky {

class Entity;
class Scene;
class UiGraphic;
class UiLayer;

// Screen size and the canvases' draw order. Draw order: root canvases by sort order (creation order
// among equals), and inside each the hierarchy depth first, parents before children and earlier
// siblings before later ones; later means on top, and the top-most raycast target is hit first.
class UiSystem {
public:
    // Set by the app when the window opens or changes size (headless keeps 1280x720).
    static void setScreenSize(int width, int height);
    static Vec2 screenSize();

    // Every visible graphic with a layout, in draw order (what the renderer draws).
    static std::vector<UiGraphic*> drawList(const Scene& scene);
    // Raycast targets containing the pixel (inside their clipping), top-most first.
    static std::vector<UiGraphic*> raycastAll(const Scene& scene, Vec2 pixel);
    static UiGraphic* raycast(const Scene& scene, Vec2 pixel);

    // Active layers (dialogs, menus, cards) in draw order; the last one is on top and owns input.
    static std::vector<UiLayer*> layers(const Scene& scene);
    static UiLayer* topLayer(const Scene& scene);
    // The nearest layer at or above the entity, or null.
    static UiLayer* layerOf(const Entity& e);
};

} // namespace sky
