#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>
#include <string_view>

#include "app/gl/UiPainter.h"

namespace sky {
class Scene;
class UiImage;
class UiText;
class UiGraphic;
class UiLayer;
class UiSelectable;
} // namespace sky

namespace sky::app {

// Draws the scene's canvases over the world in the toolkit's draw order: images (flat colours, or
// sprites painted as panels, discs, rings, arrows and crosshairs by their names), fills, texts, and
// the tint states of buttons and sliders, which arrive through each graphic's display colour. The
// control with keyboard and gamepad focus gets a frame drawn round it, just above its own image.
class UiRenderer {
public:
    explicit UiRenderer(UiPainter& painter) : painter_(painter) {}

    void draw(const Scene& scene, int width, int height);

    // How an image's sprite name is painted.
    struct SpriteStyle {
        UiShape shape = UiShape::Flat;
        // Corner radius as a fraction of the shorter side (panels only).
        float rounding = 0;
        // A short label drawn on it (move icons named "1".."6").
        std::string label;
        // A glyph drawn in code on a round button (sprites named "icon_<action>"); 0 none.
        int icon = 0;
        // Drawn from the generated nine-slice skin (panels, buttons, plates).
        bool sliced = false;
    };
    static SpriteStyle styleFor(std::string_view sprite);

    // The icon index for an action word ("web", "jump", "pause", ...); 0 when unknown.
    static int iconFor(std::string_view sprite);

    // Where a graphic is drawn after its dialog's entrance and its control's press-in: screen
    // a screen position p goes to p * `scale` + `offset`, and its colour's alpha is multiplied by
    // `alpha`.
    struct Motion {
        float scale = 1;
        Vec2 offset{0};
        float alpha = 1;
        ScreenRect apply(ScreenRect r) const;
    };
    static Motion motionFor(const UiGraphic& g);

private:
    void drawImage(const UiImage& image);
    void drawText(const UiText& text);
    void drawSliced(const UiImage& image, UiPainter::Element e);
    // What goes under an image: shadows, a bar's outlined track, a full rage bar's glow.
    void drawUnderlay(const UiImage& image, const UiPainter::Element& e, const SpriteStyle& style);
    static bool isStickThumb(const UiImage& image);
    static bool hasFullFill(const UiImage& track);
    void drawFocusFrame(const UiSelectable& focused);
    UiPainter::Element elementFor(const UiGraphic& g) const;

    // What each open layer drew this frame, and the layers that closed fading out from it.
    struct LayerPicture {
        UiPainter::Snapshot fading;    // its dimmer: fades only
        UiPainter::Snapshot growing;   // the rest: fades and shrinks
        Vec2 centre{0};
    };
    struct Ghost {
        LayerPicture picture;
        float left = 1;   // 1 .. 0 over the theme's dialog time
    };
    void drawGhosts(const Scene& scene, std::map<const UiLayer*, LayerPicture> open);

    UiPainter& painter_;
    const Scene* lastScene_ = nullptr;
    int64_t lastFrame_ = -1;
    // Identities only, never followed: a layer's address names it between two frames.
    std::map<const UiLayer*, LayerPicture> open_;
    std::vector<Ghost> ghosts_;
};

} // namespace sky::app
