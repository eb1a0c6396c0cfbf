#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "app/gl/FontAtlas.h"
#include "app/gl/ShaderProgram.h"
#include "platform/Math.h"
#include "platform/ui/NineSlice.h"
#include "platform/ui/ScreenRect.h"

namespace sky::app {

// Shapes the UI shader draws inside an element's rectangle.
enum class UiShape {
    Flat = 0, Glyph = 1, Panel = 2, Disc = 3, Ring = 4, Arrow = 5, Crosshair = 6,
    Skin = 7,      // the generated nine-slice picture
    Outline = 8,   // a rounded frame `lineWidth` wide
    Icon = 9,      // a glyph drawn in code, chosen by `icon`
};

struct UiPainterVertex {
    Vec2 position;
    Vec2 uv;
    Vec2 local;
    Vec4 color;
    Vec4 shape;
};

// A pixel-space batch of UI triangles (origin bottom-left), gathered between begin() and end() and
// drawn by flush() in one pass with scissor changes for clipped elements. Shapes are evaluated per
// pixel in the element's own frame; a rotation turns the element about its pivot.
class UiPainter {
public:
    struct Element {
        ScreenRect rect;
        Vec2 pivot{0.5f};     // fraction of the rect
        float rotation = 0;   // radians, counter-clockwise on screen
        UiShape shape = UiShape::Flat;
        float cornerRadius = 0;
        Color color = Color::white();
        // Outline: the frame's width; Icon: which glyph.
        float lineWidth = 0;
        int icon = 0;
    };

    UiPainter() = default;
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;
    ~UiPainter();

    bool create(const FontAtlas& font);
    const FontAtlas& font() const { return *font_; }

    void begin(int width, int height);
    void setClip(std::optional<ScreenRect> clip);
    // The part of the element inside `crop` (fractions of its rect, 0..1), for straight fills.
    void element(const Element& e, ScreenRect crop = {0, 0, 1, 1});
    // A radial fill: the part of the element swept from `startAngle` (radians, counter-clockwise
    // from +x) through `sweep` (negative: clockwise), as a fan about `centre` (fractions of the
    // rect: its middle, an edge's midpoint or a corner).
    void radial(const Element& e, Vec2 centre, float startAngle, float sweep);
    // The element drawn from the generated skin in nine pieces (`pieces` from NineSlice::layout
    // over `e.rect`, uv fractions of the skin picture).
    void sliced(const Element& e, const std::array<SlicePatch, 9>& pieces);
    // One glyph quad; `corners` bottom-left, bottom-right, top-right, top-left.
    void glyph(const Vec2 corners[4], Vec2 uvMin, Vec2 uvMax, Color color);
    void end() {}

    // Triangles already in the batch, kept to be drawn again later (a dialog fading out after its
    // object was switched off).
    struct Snapshot {
        std::vector<UiPainterVertex> vertices;
    };
    size_t mark() const { return vertices_.size(); }
    // Adds what was drawn since `mark` to `into`.
    void keep(size_t mark, Snapshot& into) const;
    // Draws a kept batch again, its alpha times `alpha`, scaled by `scale` about `centre`.
    void replay(const Snapshot& s, float alpha, float scale, Vec2 centre);
    // Draws the batch into the bound framebuffer.
    void flush();

    // An opaque, unclipped flat element covered the whole screen: nothing drawn before it shows.
    bool coversScreen() const { return coversScreen_; }
    // Adds what the batch would draw (vertices, clips, screen size) to a running hash.
    uint64_t hash(uint64_t seed) const;

private:
    using Vertex = UiPainterVertex;
    struct Run {
        std::optional<ScreenRect> clip;
        size_t first = 0, count = 0;
    };
    Vertex vertex(const Element& e, Vec2 fraction) const;
    void push(const Vertex& v);

    const FontAtlas* font_ = nullptr;
    ShaderProgram program_;
    unsigned vao_ = 0, vbo_ = 0, skin_ = 0;
    int width_ = 0, height_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<Run> runs_;
    bool coversScreen_ = false;
};

} // namespace sky::app
