/*
 * Gathers a frame's interface as one list of triangles and draws it in a single pass at the end.
 * After begin(), the drawing calls append vertices, while clip changes cut the list into runs that
 * each have their own scissor rectangle; flush() uploads the list and draws run by run. Later
 * calls paint over earlier ones, as there is no depth test. Creation has to come before flush(),
 * and begin() before anything is added, because additions go to the last open run.
 */
#include "app/gl/UiPainter.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "app/gl/FrameHash.h"
#include "app/gl/GlApi.h"
#include "app/gl/ShaderSources.h"
#include "app/gl/UiSkin.h"

namespace sky::app {

UiPainter::~UiPainter() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (skin_) glDeleteTextures(1, &skin_);
}

// Keeps a pointer to the font, which must therefore outlive the painter's use of it. The result
// tells only whether the shader program was built; the buffers and the skin texture are made
// either way.
bool UiPainter::create(const FontAtlas& font) {
    font_ = &font;
    const bool ok = program_.build("ui", shaders::kUiVertex, shaders::kUiFragment);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto s = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    // Attribute numbers 0 to 4 have to agree with the inputs of the vertex shader. Each pointer
    // call records the buffer bound at that moment, so the vertex buffer is bound first.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, s, reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, s, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, s, reinterpret_cast<void*>(offsetof(Vertex, local)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, s, reinterpret_cast<void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, s, reinterpret_cast<void*>(offsetof(Vertex, shape)));
    glBindVertexArray(0);
    const std::vector<uint8_t> skin = UiSkin::pixels();
    glGenTextures(1, &skin_);
    glBindTexture(GL_TEXTURE_2D, skin_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, UiSkin::kSize, UiSkin::kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, skin.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping stops linear filtering at the skin's border from blending in texels of the opposite
    // side.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return ok;
}

void UiPainter::begin(int width, int height) {
    width_ = width;
    height_ = height;
    vertices_.clear();
    // Starts with one empty, unclipped run so that runs_.back() is valid for push() and setClip().
    runs_.assign(1, Run{});
    coversScreen_ = false;
}

void UiPainter::setClip(std::optional<ScreenRect> clip) {
    if (runs_.back().clip == clip) return;
    // An empty run takes the new clip in place, so setting clip A and then B with nothing drawn
    // between them leaves no empty run behind.
    if (runs_.back().count == 0) {
        runs_.back().clip = clip;
        return;
    }
    runs_.push_back({clip, vertices_.size(), 0});
}

// Vertices must be added through here: the run's count grows with the list, and flush() draws only
// what the runs cover.
void UiPainter::push(const Vertex& v) {
    vertices_.push_back(v);
    ++runs_.back().count;
}

// Builds the vertex at fraction f of the rect, (0, 0) being its low corner. Only the position is
// rotated; `local` stays in the element's own axes, in pixels from the centre. For a 100 by 40
// rect at (10, 20), f = (1, 0) gives local (50, -20) beside the half size (50, 20).
UiPainter::Vertex UiPainter::vertex(const Element& e, Vec2 f) const {
    const Vec2 size = e.rect.size();
    const Vec2 pivot = e.rect.min() + size * e.pivot;
    const Vec2 p = e.rect.min() + size * f;
    Vec2 rel = p - pivot;
    if (e.rotation != 0) {
        const float c = std::cos(e.rotation), s = std::sin(e.rotation);
        rel = {rel.x * c - rel.y * s, rel.x * s + rel.y * c};
    }
    const Vec2 local = p - e.rect.centre();
    const Color& col = e.color;
    // Shapes other than glyphs and the skin read their extra numbers from the uv: a frame's width,
    // an icon's index.
    return {pivot + rel, {e.lineWidth, static_cast<float>(e.icon)}, local, {col.r, col.g, col.b, col.a},
            {static_cast<float>(e.shape), size.x * 0.5f, size.y * 0.5f, e.cornerRadius}};
}

// The crop is in fractions of the rect: {0, 0, 0.3, 1} on a 200 pixel wide element draws its first
// 60 pixels. Half size and local positions still refer to the full rect, so a shape is cut off
// rather than squeezed.
void UiPainter::element(const Element& e, ScreenRect crop) {
    if (e.rect.width <= 0 || e.rect.height <= 0 || crop.width <= 0 || crop.height <= 0 || e.color.a <= 0) return;
    const bool whole = crop.x <= 0 && crop.y <= 0 && crop.width >= 1 && crop.height >= 1;
    // Set only when this element alone hides everything beneath it: flat, opaque, unrotated,
    // uncropped, unclipped and reaching all four screen edges.
    if (e.shape == UiShape::Flat && e.color.a >= 1 && e.rotation == 0 && whole && !runs_.back().clip && e.rect.x <= 0 &&
        e.rect.y <= 0 && e.rect.max().x >= static_cast<float>(width_) && e.rect.max().y >= static_cast<float>(height_))
        coversScreen_ = true;
    const Vertex a = vertex(e, {crop.x, crop.y});
    const Vertex b = vertex(e, {crop.x + crop.width, crop.y});
    const Vertex c = vertex(e, {crop.x + crop.width, crop.y + crop.height});
    const Vertex d = vertex(e, {crop.x, crop.y + crop.height});
    for (const Vertex* v : {&a, &b, &c, &a, &c, &d}) push(*v);
}

// Fills a sector as a fan of triangles from `c`, a fraction of the rect, out to the rect's edge.
// Angles are in radians, and a negative sweep runs the other way round.
void UiPainter::radial(const Element& e, Vec2 c, float startAngle, float sweep) {
    if (e.rect.width <= 0 || e.rect.height <= 0 || e.color.a <= 0 || sweep == 0) return;
    // Where the ray from `c` leaves the unit square of the rect; the ray runs in pixel space, so
    // angles look right on a rect that is not square.
    const Vec2 size = e.rect.size();
    auto edge = [&](float angle) {
        const Vec2 d = Vec2{std::cos(angle), std::sin(angle)} / size;
        float t = 1e9f;
        for (int axis = 0; axis < 2; ++axis) {
            // A ray almost parallel to this axis never reaches its sides, and dividing by the tiny
            // component would blow up.
            if (std::abs(d[axis]) < 1e-9f) continue;
            // Distance to the side the ray is heading for; the nearer of the two axes wins. From
            // the centre of a 200 by 100 rect at angle 0, d.x is 0.005 and the limit 100, which
            // lands on (1, 0.5).
            const float limit = (d[axis] > 0 ? 1.0f - c[axis] : -c[axis]) / d[axis];
            t = std::min(t, std::max(limit, 0.0f));
        }
        return c + d * t;
    };
    // Steps of at most 0.1 radian, at least two: a full turn takes 63 triangles.
    const int steps = std::max(2, static_cast<int>(std::ceil(std::abs(sweep) / 0.1f)));
    const Vertex centre = vertex(e, c);
    Vertex previous = vertex(e, edge(startAngle));
    for (int i = 1; i <= steps; ++i) {
        const Vertex next = vertex(e, edge(startAngle + sweep * static_cast<float>(i) / static_cast<float>(steps)));
        push(centre);
        push(previous);
        push(next);
        previous = next;
    }
}

// Draws the nine pieces with the skin texture. Their rects are in the same pixel space as the
// element's, and are turned into fractions of it so that vertex() rotates all pieces about the one
// pivot.
void UiPainter::sliced(const Element& e, const std::array<SlicePatch, 9>& pieces) {
    if (e.rect.width <= 0 || e.rect.height <= 0 || e.color.a <= 0) return;
    Element skin = e;
    skin.shape = UiShape::Skin;
    const Vec2 size = e.rect.size();
    for (const SlicePatch& p : pieces) {
        if (p.rect.width <= 0 || p.rect.height <= 0) continue;
        // The repeat count is cut to a whole number and the tiles stretched to fill the piece, so
        // 2.7 gives two wider tiles. The bounds avoid a division by zero and limit a piece to 64
        // by 64 quads.
        const int nx = std::clamp(static_cast<int>(p.repeat.x), 1, 64), ny = std::clamp(static_cast<int>(p.repeat.y), 1, 64);
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                const float w = p.rect.width / static_cast<float>(nx), h = p.rect.height / static_cast<float>(ny);
                const Vec2 lo = (Vec2{p.rect.x + w * static_cast<float>(i), p.rect.y + h * static_cast<float>(j)} - e.rect.min()) / size;
                const Vec2 hi = lo + Vec2{w, h} / size;
                Vertex a = vertex(skin, lo), b = vertex(skin, {hi.x, lo.y}), c = vertex(skin, hi), d = vertex(skin, {lo.x, hi.y});
                // Replaces the line width and icon that vertex() put in uv; each tile shows the
                // whole patch again.
                a.uv = {p.uv.x, p.uv.y};
                b.uv = {p.uv.x + p.uv.width, p.uv.y};
                c.uv = {p.uv.x + p.uv.width, p.uv.y + p.uv.height};
                d.uv = {p.uv.x, p.uv.y + p.uv.height};
                for (const Vertex* v : {&a, &b, &c, &a, &c, &d}) push(*v);
            }
    }
}

// The corners arrive already placed and rotated, in the order low-left, low-right, high-right,
// high-left; the texture coordinates are paired with them in that order.
void UiPainter::glyph(const Vec2 corners[4], Vec2 uvMin, Vec2 uvMax, Color color) {
    const Vec4 c{color.r, color.g, color.b, color.a};
    const Vec4 shape{static_cast<float>(UiShape::Glyph), 0, 0, 0};
    const Vertex v0{corners[0], {uvMin.x, uvMin.y}, {0, 0}, c, shape};
    const Vertex v1{corners[1], {uvMax.x, uvMin.y}, {0, 0}, c, shape};
    const Vertex v2{corners[2], {uvMax.x, uvMax.y}, {0, 0}, c, shape};
    const Vertex v3{corners[3], {uvMin.x, uvMax.y}, {0, 0}, c, shape};
    for (const Vertex* v : {&v0, &v1, &v2, &v0, &v2, &v3}) push(*v);
}

// Appends the vertices from index `from` onward, so repeated calls collect into one snapshot.
// Clips are not kept, and replay() draws without any.
void UiPainter::keep(size_t from, Snapshot& into) const {
    if (from < vertices_.size())
        into.vertices.insert(into.vertices.end(), vertices_.begin() + static_cast<std::ptrdiff_t>(from), vertices_.end());
}

void UiPainter::replay(const Snapshot& s, float alpha, float scale, Vec2 centre) {
    if (alpha <= 0) return;
    setClip(std::nullopt);
    // Works on copies, so a snapshot can be replayed again with another alpha or scale.
    for (Vertex v : s.vertices) {
        v.position = centre + (v.position - centre) * scale;
        v.color.w *= alpha;
        const auto shape = static_cast<UiShape>(static_cast<int>(v.shape.x + 0.5f));
        if (shape != UiShape::Glyph && shape != UiShape::Skin) {
            // The shapes are measured in the element's own pixels: they shrink with it.
            v.local *= scale;
            v.shape.y *= scale;
            v.shape.z *= scale;
            v.shape.w *= scale;
            // Only an outline holds a pixel width in uv.x. The icon index in uv.y must stay as it
            // is, or another icon would be chosen.
            if (shape == UiShape::Outline) v.uv.x *= scale;
        }
        push(v);
    }
}

// Equal input gives an equal value for the same seed. Runs are included because the same vertices
// under another clip look different.
uint64_t UiPainter::hash(uint64_t seed) const {
    FrameHash h(seed);
    h.add(width_);
    h.add(height_);
    h.addSpan(vertices_);
    for (const Run& r : runs_) {
        h.add(r.first);
        h.add(r.count);
        h.add(r.clip.has_value());
        if (r.clip) h.add(*r.clip);
    }
    return h.value();
}

void UiPainter::flush() {
    glViewport(0, 0, width_, height_);
    if (vertices_.empty()) return;
    // Paint order alone decides what is on top. Culling is off because winding varies, for example
    // with the sign of a radial's sweep.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha uses GL_ONE so that coverage adds up: 0.5 over 0.5 gives 0.75, where the colour
    // factors would leave it at 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.use();
    program_.set("uScreen", Vec2(static_cast<float>(width_), static_cast<float>(height_)));
    program_.set("uGlyphs", 0);
    program_.set("uEdge", FontAtlas::kEdge);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, font_ ? font_->texture() : 0);
    program_.set("uSkin", 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, skin_);
    // Leaves unit 0 active again, so later texture binds do not land on the skin's unit.
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
    for (const Run& r : runs_) {
        if (r.count == 0) continue;
        if (r.clip) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<GLint>(std::floor(r.clip->x)), static_cast<GLint>(std::floor(r.clip->y)),
                      static_cast<GLsizei>(std::ceil(r.clip->width)), static_cast<GLsizei>(std::ceil(r.clip->height)));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(r.first), static_cast<GLsizei>(r.count));
    }
    // Without this, the last run's scissor would also confine whatever is drawn or cleared next.
    // The vertices stay in place until begin().
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

} // namespace sky::app
