/*
 * Renders signed-distance bitmaps for code points 32 to 255 of a regular and a bold font and packs
 * them into one 1024-texel-wide texture, then serves glyph boxes, advances and kerning to text
 * layout. Loading rasterises everything first, since the texture's height is known only once all
 * bitmaps are placed. The per-face tables hold lengths as fractions of the bake size, so a caller
 * multiplies by the wanted pixel size. Loading and destroying a loaded atlas both need a current
 * GL context.
 */
#include "app/gl/FontAtlas.h"

#include <fstream>
#include <iterator>

#include <stb_truetype.h>

#include "app/gl/GlApi.h"
#include "platform/Log.h"

namespace sky::app {

namespace {

struct Bitmap {
    int width = 0, height = 0;
    int xoff = 0, yoff = 0;
    std::vector<unsigned char> pixels;
};

// A file that cannot be opened gives an empty vector, which load treats as a failure.
std::vector<unsigned char> readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

constexpr int kAtlasWidth = 1024;

} // namespace

FontAtlas::~FontAtlas() {
    if (texture_) glDeleteTextures(1, &texture_);
}

bool FontAtlas::load(const std::filesystem::path& directory) {
    const std::filesystem::path files[2] = {directory / "DejaVuSans.ttf", directory / "DejaVuSans-Bold.ttf"};
    struct Pending {
        int face;
        char32_t c;
        Bitmap bitmap;
    };
    std::vector<Pending> pending;
    for (int f = 0; f < 2; ++f) {
        Face& face = faces_[f];
        face.file = readFile(files[f]);
        stbtt_fontinfo info;
        // Failing here happens before any GL call, so texture_ is untouched and loaded() stays
        // false on a fresh atlas.
        if (face.file.empty() || !stbtt_InitFont(&info, face.file.data(), stbtt_GetFontOffsetForIndex(face.file.data(), 0))) {
            log::error("font " + files[f].string() + " cannot be read (install fonts-dejavu-core); texts are not drawn");
            return false;
        }
        face.scale = stbtt_ScaleForPixelHeight(&info, kBakeSize);
        int asc = 0, desc = 0, gap = 0;
        stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
        // Metrics in bake-size units: 1 = the bake size in pixels.
        const float unit = face.scale / kBakeSize;
        face.ascent = static_cast<float>(asc) * unit;
        face.descent = static_cast<float>(desc) * unit;
        face.lineGap = static_cast<float>(gap) * unit;
        // Distance values fall by 180 / 6 = 30 per pixel outwards, from 180 on the outline to 0 at
        // the edge of the padding; inside they saturate at 255 after 2.5 pixels.
        const float distScale = 180.0f / static_cast<float>(kPadding);
        for (char32_t c = kFirst; c <= kLast; ++c) {
            Glyph& g = face.glyphs[c - kFirst];
            int adv = 0, lsb = 0;
            stbtt_GetCodepointHMetrics(&info, static_cast<int>(c), &adv, &lsb);
            g.advance = static_cast<float>(adv) * unit;
            Bitmap b;
            unsigned char* sdf = stbtt_GetCodepointSDF(&info, face.scale, static_cast<int>(c), kPadding, 180, distScale,
                                                       &b.width, &b.height, &b.xoff, &b.yoff);
            // A glyph without an outline, such as the space, yields null; its bitmap stays empty
            // and its advance still moves the pen.
            if (sdf) {
                b.pixels.assign(sdf, sdf + b.width * b.height);
                stbtt_FreeSDF(sdf, nullptr);
            }
            pending.push_back({f, c, std::move(b)});
        }
        // A square table of 96 by 96, with the left character choosing the row: 'A' (65) before
        // 'V' (86) is at 33 * 96 + 54 = 3222.
        face.kern.assign((kKernLast - kFirst + 1) * (kKernLast - kFirst + 1), 0.0f);
        for (char32_t a = kFirst; a <= kKernLast; ++a)
            for (char32_t b = kFirst; b <= kKernLast; ++b)
                face.kern[(a - kFirst) * (kKernLast - kFirst + 1) + (b - kFirst)] =
                    static_cast<float>(stbtt_GetCodepointKernAdvance(&info, static_cast<int>(a), static_cast<int>(b))) * unit;
        // The font info points into these bytes, so they can go only after the last stbtt call for
        // this face.
        face.file.clear();
        face.file.shrink_to_fit();
    }
    // Shelf packing, one row at a time, left to right.
    int x = 1, y = 1, row = 0;
    std::vector<std::pair<int, int>> placement(pending.size());
    for (size_t i = 0; i < pending.size(); ++i) {
        const Bitmap& b = pending[i].bitmap;
        // One empty texel separates neighbours, so linear filtering does not mix them. With x at
        // 1000, a 30-wide bitmap would need 1031 texels and starts a new row below the tallest
        // bitmap of this one.
        if (x + b.width + 1 > kAtlasWidth) {
            x = 1;
            y += row + 1;
            row = 0;
        }
        placement[i] = {x, y};
        x += b.width + 1;
        row = std::max(row, b.height);
    }
    // Rounds up to a power of two: y = 400 with a last row of 60 needs 461 and gives 512.
    int height = 1;
    while (height < y + row + 1) height *= 2;
    // Zero is the farthest outside distance, so the gaps between glyphs read as empty.
    std::vector<unsigned char> pixels(static_cast<size_t>(kAtlasWidth) * height, 0);
    for (size_t i = 0; i < pending.size(); ++i) {
        const Bitmap& b = pending[i].bitmap;
        const auto [px, py] = placement[i];
        for (int r = 0; r < b.height; ++r)
            std::copy_n(b.pixels.data() + r * b.width, b.width, pixels.data() + static_cast<size_t>(py + r) * kAtlasWidth + px);
        Glyph& g = faces_[pending[i].face].glyphs[pending[i].c - kFirst];
        const float w = static_cast<float>(kAtlasWidth), h = static_cast<float>(height);
        // Rows of the bitmap run downward from the glyph's top; the texture keeps that order, so
        // the top of the quad samples the first row.
        g.uvMin = {static_cast<float>(px) / w, static_cast<float>(py + b.height) / h};
        g.uvMax = {static_cast<float>(px + b.width) / w, static_cast<float>(py) / h};
        g.size = Vec2(static_cast<float>(b.width), static_cast<float>(b.height)) / kBakeSize;
        // The bitmap's yoff counts downward from the baseline to its top row, so the bottom edge
        // is negated for y up: yoff -40 and height 46 give -6 / 48 = -0.125.
        g.offset = Vec2(static_cast<float>(b.xoff), -static_cast<float>(b.yoff + b.height)) / kBakeSize;
    }
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasWidth, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Puts back GL's default alignment for later uploads.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    return true;
}

const FontAtlas::Glyph& FontAtlas::glyph(FontFace face, char32_t c) const {
    const Face& f = faces_[static_cast<int>(face)];
    if (c < kFirst || c > kLast) c = U'?';
    return f.glyphs[c - kFirst];
}

float FontAtlas::kerning(FontFace face, char32_t a, char32_t b) const {
    const Face& f = faces_[static_cast<int>(face)];
    // Characters above 127 have glyphs but no kerning, and before loading the table is empty, so
    // both cases give 0.
    if (a < kFirst || a > kKernLast || b < kFirst || b > kKernLast || f.kern.empty()) return 0;
    return f.kern[(a - kFirst) * (kKernLast - kFirst + 1) + (b - kFirst)];
}

float FontAtlas::measure(FontFace face, std::u32string_view line, float px) const {
    float w = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        w += glyph(face, line[i]).advance;
        // Kerning applies only between neighbours, not after the last character. Advances of 0.6
        // and 0.7 with kerning -0.05 make 1.25, or 30 pixels at px = 24.
        if (i + 1 < line.size()) w += kerning(face, line[i], line[i + 1]);
    }
    return w * px;
}

std::u32string FontAtlas::decode(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte tells how many continuation bytes follow; -1 marks a byte that cannot
        // start a sequence. A sequence cut off by the end of the string is rejected below as well.
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
            out.push_back(U'?');
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits: 0xC3 0xA9 gives 3, then (3 << 6) | 0x29 =
        // 0xE9.
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto cb = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cb >> 6) != 0x2) ok = false;
            c = (c << 6) | (cb & 0x3F);
        }
        out.push_back(ok ? c : U'?');
        // A broken sequence skips just its first byte, so 0xC3 followed by 'A' decodes to "?A" and
        // the letter survives.
        i += ok ? static_cast<size_t>(extra) + 1 : 1;
    }
    return out;
}

} // namespace sky::app
