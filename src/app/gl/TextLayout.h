#pragma once
#include <string_view>
#include <vector>

#include "app/gl/FontAtlas.h"
#include "platform/Math.h"
#include "platform/ui/ScreenRect.h"
#include "platform/ui/UiText.h"

namespace sky::app {

class UiPainter;

// Lines of text laid out in a rectangle: explicit line breaks, word wrap at the rectangle's width
// (none when the width is 0), alignment on both axes; the text may overflow the rectangle rather
// than lose words. Simple rich-text tags (<b>, <i>, <color=...>, <size=...>) are dropped.
class TextLayout {
public:
    struct GlyphQuad {
        Vec2 min{0}, max{0};   // pixels, y up
        Vec2 uvMin{0}, uvMax{0};
    };
    struct Block {
        std::string_view text;
        float px = 24;
        FontFace face = FontFace::Regular;
        TextAlignment alignment = TextAlignment::UpperLeft;
        ScreenRect rect;
        Vec2 pivot{0.5f};     // rotation centre, fraction of the rect
        float rotation = 0;   // radians, counter-clockwise
    };

    static std::vector<GlyphQuad> layout(const FontAtlas& font, const Block& block);
    // Lays out and paints; `shadow` adds a soft drop shadow that keeps text readable over the world.
    static void paint(UiPainter& painter, const Block& block, Color color, bool shadow);
    static std::string stripTags(std::string_view text);
};

} // namespace sky::app
