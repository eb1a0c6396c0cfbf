/*
 * Turns a block of tagged text into positioned glyph rectangles and draws them through the
 * painter. Layout strips the tags, decodes the rest, breaks it into lines and walks a pen along
 * each line; painting takes the resulting quads, turns them about the block's pivot and emits them
 * once or twice. Wrapping and alignment both measure with the same font, face and pixel size. The
 * y axis points up, so later lines have smaller y values.
 */
#include "app/gl/TextLayout.h"

#include <cmath>

#include "app/gl/UiPainter.h"

namespace sky::app {

namespace {

// Relies on TextAlignment numbering its values row by row, three to a row: 5 gives column 2 and
// row 1, the right end of the middle row.
int column(TextAlignment a) { return static_cast<int>(a) % 3; }   // 0 left, 1 centre, 2 right
int row(TextAlignment a) { return static_cast<int>(a) / 3; }      // 0 upper, 1 middle, 2 lower

// Greedy wrap: words join the current line until its measured width is too large. Empty text gives
// one empty line, and text ending in a line break gives an extra empty line.
std::vector<std::u32string> wrapLines(const FontAtlas& font, const std::u32string& text, float px, FontFace face, float width) {
    std::vector<std::u32string> lines;
    std::u32string current;
    auto flush = [&] {
        lines.push_back(current);
        current.clear();
    };
    size_t i = 0;
    while (i <= text.size()) {
        // The end of the text counts as a line break, so the last line is flushed here too; i then
        // passes text.size() and ends the loop.
        if (i == text.size() || text[i] == U'\n') {
            flush();
            ++i;
            if (i > text.size()) break;
            continue;
        }
        // The next word with the spaces before it.
        size_t j = i;
        while (j < text.size() && text[j] == U' ') ++j;
        while (j < text.size() && text[j] != U' ' && text[j] != U'\n') ++j;
        const std::u32string word = text.substr(i, j - i);
        std::u32string candidate = current + word;
        // A word on an empty line is kept whatever its width, which lets a long word overflow. The
        // half pixel absorbs rounding: at width 100, a line of 100.4 stays and one of 100.6 wraps.
        if (width > 0 && !current.empty() && font.measure(face, candidate, px) > width + 0.5f) {
            flush();
            size_t k = 0;
            while (k < word.size() && word[k] == U' ') ++k;
            // Spaces are dropped only at a wrap; those after an explicit line break stay as
            // indentation.
            current = word.substr(k);
        } else {
            current = std::move(candidate);
        }
        i = j;
    }
    return lines;
}

} // namespace

// Removes only known tags that have a closing bracket: "<b>" goes, "<bold>" and "a < b" stay.
// After an unknown '<' the scan resumes at the next character, so "<<b>x" becomes "<x".
std::string TextLayout::stripTags(std::string_view text) {
    auto knownTag = [](std::string_view tag) {
        if (!tag.empty() && tag[0] == '/') tag.remove_prefix(1);
        for (std::string_view known : {"b", "i", "color", "size"})
            if (tag.substr(0, known.size()) == known && (tag.size() == known.size() || tag[known.size()] == '='))
                return true;
        return false;
    };
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            const size_t close = text.find('>', i);
            if (close != std::string_view::npos && knownTag(text.substr(i + 1, close - i - 1))) {
                i = close;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

std::vector<TextLayout::GlyphQuad> TextLayout::layout(const FontAtlas& font, const Block& b) {
    std::vector<GlyphQuad> quads;
    if (!font.loaded() || b.px <= 0) return quads;
    const std::u32string text = FontAtlas::decode(stripTags(b.text));
    const auto lines = wrapLines(font, text, b.px, b.face, b.rect.width);
    const float lineHeight = font.lineHeight(b.face) * b.px;
    const float ascent = font.ascent(b.face) * b.px;
    // The gap below the last line is not part of the block. With a line height of 12, a gap of 2
    // and two lines, the block is 22 high.
    const float blockHeight = lineHeight * static_cast<float>(lines.size()) - font.lineGap(b.face) * b.px;
    const float top = b.rect.y + b.rect.height;
    // Baselines sit one ascent below the block's top. For a rect from 0 to 100, a block of 22 and
    // an ascent of 9, the first baseline is 91 for upper, 52 for middle and 13 for lower.
    float firstBaseline = top - ascent;
    if (row(b.alignment) == 1) firstBaseline = b.rect.y + b.rect.height * 0.5f + blockHeight * 0.5f - ascent;
    if (row(b.alignment) == 2) firstBaseline = b.rect.y + blockHeight - ascent;
    for (size_t l = 0; l < lines.size(); ++l) {
        const std::u32string& line = lines[l];
        const float w = font.measure(b.face, line, b.px);
        float x = b.rect.x;
        if (column(b.alignment) == 1) x = b.rect.x + (b.rect.width - w) * 0.5f;
        if (column(b.alignment) == 2) x = b.rect.x + b.rect.width - w;
        const float baseline = firstBaseline - lineHeight * static_cast<float>(l);
        for (size_t i = 0; i < line.size(); ++i) {
            const FontAtlas::Glyph& g = font.glyph(b.face, line[i]);
            // Spaces and glyphs without a size make no quad but still move the pen below.
            if (g.size.x > 0 && line[i] != U' ') {
                const Vec2 min{x + g.offset.x * b.px, baseline + g.offset.y * b.px};
                quads.push_back({min, min + g.size * b.px, g.uvMin, g.uvMax});
            }
            x += g.advance * b.px;
            if (i + 1 < line.size()) x += font.kerning(b.face, line[i], line[i + 1]) * b.px;
        }
    }
    return quads;
}

void TextLayout::paint(UiPainter& painter, const Block& b, Color color, bool shadow) {
    const auto quads = layout(painter.font(), b);
    if (quads.empty() || color.a <= 0) return;
    const Vec2 pivot = b.rect.min() + b.rect.size() * b.pivot;
    const float c = std::cos(b.rotation), s = std::sin(b.rotation);
    auto place = [&](Vec2 p) {
        const Vec2 r = p - pivot;
        return pivot + Vec2{r.x * c - r.y * s, r.x * s + r.y * c};
    };
    auto emit = [&](Vec2 offset, Color tint) {
        // The offset is added before the rotation, so the shadow turns with the text.
        for (const GlyphQuad& q : quads) {
            const Vec2 corners[4] = {place(q.min + offset), place(Vec2{q.max.x, q.min.y} + offset), place(q.max + offset),
                                     place(Vec2{q.min.x, q.max.y} + offset)};
            painter.glyph(corners, q.uvMin, q.uvMax, tint);
        }
    };
    if (shadow) {
        // At 24 pixels the shadow lies 1.44 pixels away, and never less than 1. It is emitted
        // first so the text blends over it, and its alpha follows the text's so both fade
        // together.
        const float d = std::max(1.0f, b.px * 0.06f);
        emit({d, -d}, {0, 0, 0, color.a * 0.45f});
    }
    emit({0, 0}, color);
}

} // namespace sky::app
