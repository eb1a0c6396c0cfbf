#pragma once
#include <string_view>

#include "platform/Math.h"

namespace sky {

// The game's one interface look: what the builders and the renderer read for colours, type sizes,
// rounding, shadows, spacing and motion. Sizes are canvas units (scaled with the canvas), times
// seconds of real time, so dialogs over a frozen game still animate.
struct UiTheme {
    struct Palette {
        Color panel{0.11f, 0.12f, 0.14f, 1};           // charcoal
        Color panelRaised{0.17f, 0.18f, 0.21f, 1};    // buttons, plates
        Color accent{0.0f, 0.70f, 0.72f, 1};           // teal, the hero's
        Color accentDark{0.0f, 0.45f, 0.48f, 1};
        Color text{1, 1, 1, 1};
        Color textMuted{0.70f, 0.74f, 0.78f, 1};
        Color warning{1.0f, 0.72f, 0.12f, 1};          // amber: warnings, timers
        Color danger{0.90f, 0.16f, 0.18f, 1};          // red: danger, health
        Color dimmer{0.02f, 0.03f, 0.05f, 0.62f};
        Color outline{0.02f, 0.02f, 0.03f, 0.9f};      // round world-space labels and bars
        Color disabled{0.42f, 0.44f, 0.47f, 1};
    };
    // Point sizes in canvas units; the font is a distance field, sharp at every scale.
    struct TypeScale {
        int title = 44;
        int heading = 26;
        int button = 28;
        int body = 28;
        int hudNumber = 32;
        int small = 20;
    };
    struct Metrics {
        float cornerRadius = 18;   // panels; buttons use the same corners
        float shadowSize = 10;     // the soft shadow's spread below a panel
        float spacing = 16;        // between stacked controls and to a panel's edge
        float focusGap = 5;        // between a control and its focus outline
        float focusWidth = 4;
        float pressedScale = 0.94f;
        float hoveredScale = 1.03f;
    };
    struct Motion {
        float stateSeconds = 0.1f;    // a control's change of state
        float dialogSeconds = 0.2f;   // a dialog's fade and scale in or out
        float dialogStartScale = 0.9f;
    };

    Palette palette;
    TypeScale type;
    Metrics metrics;
    Motion motion;

    // Sprite names of the generated nine-slice images.
    static constexpr std::string_view kPanelSprite = "panel";
    static constexpr std::string_view kButtonSprite = "button";
    static constexpr std::string_view kPlateSprite = "plate";
    // Their geometry in canvas units: the picture's side, the shadow margin round the body and the
    // body's corner radius. The fixed border of the slices is margin plus radius.
    static constexpr float kSkinSize = 64;
    static constexpr float kSkinMargin = 10;
    static constexpr float kSkinRadius = 18;
    // Puts the generated sprites in the sprite atlas with their borders (again after a clear).
    static void registerSprites();

    static const UiTheme& current();
};

// Eases `value` toward `target` at a constant rate that covers 0..1 in `seconds`.
float easeToward(float value, float target, float dt, float seconds);
// Smooth start and stop over 0..1.
float smoothStep01(float t);

} // namespace sky
