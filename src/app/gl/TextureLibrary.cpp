/*
 * Paints a set of square textures on the CPU, one small function of (u, v) per layer, uploads them
 * into one array texture, and finds a layer for a texture name by the words in it. Creation walks
 * the painters by layer number, so their order has to match the Layer enum. Name lookup touches no
 * GL state and can run before creation; its answers, misses included, are cached. Creation and
 * destruction need a current GL context.
 */
#include "app/gl/TextureLibrary.h"
#include "app/gl/NameWords.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "app/gl/GlApi.h"
#include "platform/Log.h"

namespace sky::app {

namespace {

// Channels are meant for 0 to 1 but may go over: water's blue reaches 1.25 on a full crest. The
// conversion to bytes in create() clamps them.
struct Rgba {
    float r, g, b, a;
};

// Repeatable pseudo-random value from 0 to 1 inclusive. The arithmetic is unsigned so that
// overflow wraps by definition, and the same coordinates and seed give the same picture on each
// run.
float hash(int x, int y, int seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFFu) / 65535.0f;
}

// Tileable value noise over a grid of `cells`.
float noise(float u, float v, int cells, int seed) {
    const float x = u * static_cast<float>(cells), y = v * static_cast<float>(cells);
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    // Wrapping the grid indices makes the right edge reuse the left edge's values, which is what
    // lets the noise tile. The added `cells` handles negatives: with 4 cells, -1 becomes 3.
    auto at = [&](int i, int j) { return hash(((i % cells) + cells) % cells, ((j % cells) + cells) % cells, seed); };
    // Smoothstep weights have zero slope at the grid points, so cell borders show no creases.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

// Three octaves whose weights add up to 1, so the result stays within 0 to 1. Whole cell counts
// keep each octave tileable over the unit square, and shifted seeds keep them from repeating one
// another.
float fbm(float u, float v, int seed) {
    return noise(u, v, 4, seed) * 0.5f + noise(u, v, 8, seed + 1) * 0.3f + noise(u, v, 16, seed + 2) * 0.2f;
}

Rgba grey(float v, float a = 1) { return {v, v, v, a}; }

using Painter = std::function<Rgba(float u, float v)>;

Rgba web(float u, float v) {
    // Strands along the line (u runs along it) with a few cross threads over a faint band that
    // fades to the edges, so a thin far web still reads as one ribbon.
    const float strand = std::max(0.0f, 1.0f - std::abs(v - 0.5f) * 9.0f);
    // A side thread that swings 0.22 around the centre line. It makes two whole waves per tile, so
    // its ends meet when the texture repeats along u.
    const float side = std::max(0.0f, 1.0f - std::abs(v - 0.5f - 0.22f * std::sin(u * 6.2832f * 2)) * 14.0f);
    // Eight cross threads per tile, 16 texels apart at the present size; 0.06 of that spacing
    // catches one texel centre, so each thread is one texel wide.
    const float cross = std::fmod(u * 8.0f, 1.0f) < 0.06f ? 0.6f : 0.0f;
    const float band = 0.4f * std::max(0.0f, 1.0f - std::abs(v - 0.5f) * 2.2f);
    const float a = std::clamp(band + strand + side * 0.8f + cross * (1.0f - std::abs(v - 0.5f) * 2), 0.0f, 1.0f);
    return grey(0.95f, a);
}

// Eight squares each way; an even count keeps the alternation going across the tile's edges.
Rgba checker(float u, float v) {
    const bool odd = (static_cast<int>(u * 8) + static_cast<int>(v * 8)) % 2;
    return grey(odd ? 0.55f : 0.85f);
}

// Alpha below 1 marks a lit window: the world program shows its colour as light of its own on
// surfaces drawn self-lit (facades); everywhere else the texture is opaque.
Rgba facade(float u, float v) {
    // Four by four windows with frames and a sill; about a third lit, in warm and cool tints.
    const float cu = std::fmod(u * 4, 1.0f), cv = std::fmod(v * 4, 1.0f);
    const bool window = cu > 0.16f && cu < 0.84f && cv > 0.24f && cv < 0.86f;
    const float n = fbm(u, v, 7) * 0.12f;
    // The darker strip between 0.14 and 0.2 of the cell is the sill, just under the glass that
    // starts at 0.24.
    if (!window) return grey(cv < 0.2f && cv > 0.14f ? 0.62f + n : 0.8f + n);
    const int wx = static_cast<int>(u * 4), wy = static_cast<int>(v * 4);
    // Hashing the window's cell instead of the texel gives the whole pane one decision. Separate
    // seeds keep lighting, blind, tint and glass shade independent of each other.
    const float lit = hash(wx, wy, 3);
    if (lit > 0.62f) {
        // A blind half drawn on some lit windows.
        const float blind = hash(wx, wy, 4) > 0.5f && cv > 0.7f ? 0.7f : 1.0f;
        const float warm = hash(wx, wy, 5);
        const Rgba tint = warm > 0.3f ? Rgba{1.0f, 0.82f, 0.5f, 0} : Rgba{0.75f, 0.88f, 1.0f, 0};
        // Alpha 0.15 is the lit mark; the zero alpha inside `tint` is not used.
        return {tint.r * blind, tint.g * blind, tint.b * blind, 0.15f};
    }
    // Dark glass with a sky reflection toward the top.
    const float g = 0.2f + 0.22f * cv + 0.06f * hash(wx, wy, 6);
    return {g * 0.75f, g * 0.88f, g * 1.1f, 1};
}

Rgba roof(float u, float v) {
    const float n = fbm(u, v, 41);
    // The factor 128 equals kSize, so each texel gets its own grain, here between -0.06 and 0.06.
    // With a larger kSize the grains would turn into blocks of texels.
    const float grit = (hash(static_cast<int>(u * 128), static_cast<int>(v * 128), 43) - 0.5f) * 0.12f;
    return grey(0.62f + n * 0.2f + grit);
}

Rgba pavement(float u, float v) {
    // Square slabs with dark joints.
    const float cu = std::fmod(u * 2, 1.0f), cv = std::fmod(v * 2, 1.0f);
    // Joints are drawn only at the low sides of a slab; the next slab supplies the other side, so
    // a joint is not doubled.
    if (cu < 0.03f || cv < 0.03f) return grey(0.55f);
    return grey(0.82f + hash(static_cast<int>(u * 2), static_cast<int>(v * 2), 47) * 0.1f + fbm(u, v, 45) * 0.08f);
}

// Unmarked counterpart of asphalt(). The keyword table sends "road" in a name to that one, not to
// this layer.
Rgba road(float u, float v) {
    const float n = fbm(u, v, 51);
    return grey(0.58f + n * 0.18f + (hash(static_cast<int>(u * 128), static_cast<int>(v * 128), 53) - 0.5f) * 0.08f);
}

// The centre line runs along v in four dashes per tile, each as long as the gap after it.
Rgba asphalt(float u, float v) {
    const float n = fbm(u, v, 11);
    float g = 0.32f + n * 0.18f + (hash(static_cast<int>(u * 128), static_cast<int>(v * 128), 5) - 0.5f) * 0.06f;
    // Dashed centre line.
    if (std::abs(u - 0.5f) < 0.02f && std::fmod(v * 4, 1.0f) < 0.5f) g = 0.92f;
    return grey(g);
}

Rgba grass(float u, float v) {
    const float n = fbm(u, v, 13);
    // The blade noise goes to red and green but not blue, so bright blades lean yellow-green.
    // Green can reach 1.12 and is then clamped.
    const float blade = hash(static_cast<int>(u * 128), static_cast<int>(v * 128), 9) * 0.12f;
    return {0.55f + n * 0.2f + blade, 0.8f + n * 0.2f + blade, 0.45f + n * 0.1f, 1};
}

Rgba water(float u, float v) {
    // Ripples: crossing swells bent by noise, with bright crests.
    const float n = fbm(u, v, 17);
    // Whole wave counts, 3 along u and 2 along v, together with tileable noise let the water
    // repeat without a seam. The result w lies between 0 and 1.
    const float w = 0.5f + 0.5f * std::sin((u + n * 0.35f) * 6.2832f * 3) * std::sin((v + n * 0.25f) * 6.2832f * 2);
    // The sixth power leaves only the peaks bright: w = 0.5 adds about 0.008, w = 1 adds 0.5.
    const float crest = std::pow(w, 6.0f) * 0.5f;
    return {0.6f + w * 0.15f + crest, 0.78f + w * 0.12f + crest, 0.9f + w * 0.1f + crest * 0.5f, 0.9f};
}

Rgba concrete(float u, float v) {
    const float n = fbm(u, v, 19);
    return grey(0.6f + n * 0.25f + (hash(static_cast<int>(u * 128), static_cast<int>(v * 128), 2) - 0.5f) * 0.05f);
}

Rgba brick(float u, float v) {
    const float rows = 8, cols = 4;
    const int row = static_cast<int>(v * rows);
    // Odd rows move by half a brick to give a running bond. The same shift has to enter the brick
    // index below, or the tint would change in the middle of a brick.
    const float shift = (row % 2) ? 0.5f : 0.0f;
    const float cu = std::fmod(u * cols + shift, 1.0f), cv = std::fmod(v * rows, 1.0f);
    if (cu < 0.05f || cv < 0.1f) return grey(0.82f);
    const float h = hash(static_cast<int>(u * cols + shift), row, 21) * 0.15f;
    return {0.78f + h, 0.45f + h * 0.5f, 0.38f, 1};
}

Rgba wood(float u, float v) {
    // 14 half waves make seven full rings over v, so top and bottom meet; the noise bends them
    // into grain.
    const float ring = 0.5f + 0.5f * std::sin((v * 14 + fbm(u, v, 23) * 3) * 3.1416f);
    return {0.65f + ring * 0.15f, 0.45f + ring * 0.1f, 0.28f, 1};
}

Rgba metal(float u, float v) {
    // Reading the noise at a tenth of u stretches it tenfold along u, which gives the brushed
    // streaks.
    const float brushed = fbm(u * 0.1f, v, 29);
    const float stripe = std::fmod(u * 6, 1.0f) < 0.04f ? -0.15f : 0.0f;
    return grey(0.75f + brushed * 0.15f + stripe);
}

Rgba softDot(float u, float v) {
    const float d = std::hypot(u - 0.5f, v - 0.5f) * 2;
    // The gain of 1.6 keeps the centre fully opaque out to d = 0.375, and alpha reaches 0 at d =
    // 1. The colour stays white throughout, so filtering brings no dark rim.
    const float a = std::clamp((1.0f - d) * 1.6f, 0.0f, 1.0f);
    return grey(1, a * a * (3 - 2 * a));
}

Rgba spark(float u, float v) {
    const float dx = std::abs(u - 0.5f) * 2, dy = std::abs(v - 0.5f) * 2;
    // The smaller of dx and dy is the distance to the nearer axis, which makes thin arms along
    // both axes; the second factor fades them toward their tips.
    const float star = std::max(0.0f, 1.0f - std::min(dx, dy) * 10.0f) * std::max(0.0f, 1.0f - std::max(dx, dy));
    const float core = std::max(0.0f, 1.0f - std::hypot(dx, dy) * 2.5f);
    return grey(1, std::clamp(star + core, 0.0f, 1.0f));
}

Rgba smoke(float u, float v) {
    const float d = std::hypot(u - 0.5f, v - 0.5f) * 2;
    const float n = fbm(u, v, 31);
    // Noise scales the density by 0.6 to 1.4, but the radial factor still brings alpha to 0 at d =
    // 1, inside the tile's edges.
    return grey(0.9f, std::clamp((1.0f - d) * (0.6f + n * 0.8f), 0.0f, 1.0f));
}

Rgba stripes(float u, float v) {
    // The period of 0.25 divides the tile evenly, so the diagonals continue across its edges.
    return std::fmod(u + v, 0.25f) < 0.125f ? Rgba{0.95f, 0.8f, 0.1f, 1} : grey(0.12f);
}

Rgba tiles(float u, float v) {
    const float cu = std::fmod(u * 8, 1.0f), cv = std::fmod(v * 8, 1.0f);
    if (cu < 0.06f || cv < 0.06f) return grey(0.6f);
    return grey(0.85f + hash(static_cast<int>(u * 8), static_cast<int>(v * 8), 37) * 0.1f);
}

// Indexed by Layer, so entries must follow the enum's order. A layer added there without a painter
// here would leave an empty function, which throws when create() calls it.
const std::array<Painter, TextureLibrary::Count>& painters() {
    static const std::array<Painter, TextureLibrary::Count> all{
        [](float, float) { return grey(1); }, web, checker, facade, asphalt, grass, water, concrete, brick, wood, metal,
        softDot, spark, smoke, stripes, tiles, roof, pavement, road};
    return all;
}

struct Keyword {
    const char* word;
    int layer;
};

// Words are matched as substrings of the lowered name, so they must be in lower case. Order
// matters only between words of equal length, where the earlier entry wins: "WaterTower" becomes
// Facade because "tower" precedes "water".
constexpr Keyword kKeywords[] = {
    {"web", TextureLibrary::Web},         {"rope", TextureLibrary::Web},      {"line", TextureLibrary::Web},
    {"check", TextureLibrary::Checker},   {"grid", TextureLibrary::Checker},  {"building", TextureLibrary::Facade},
    {"facade", TextureLibrary::Facade},   {"window", TextureLibrary::Facade}, {"tower", TextureLibrary::Facade},
    {"road", TextureLibrary::Asphalt},    {"asphalt", TextureLibrary::Asphalt}, {"street", TextureLibrary::Asphalt},
    {"grass", TextureLibrary::Grass},     {"park", TextureLibrary::Grass},    {"water", TextureLibrary::Water},
    {"sea", TextureLibrary::Water},       {"river", TextureLibrary::Water},   {"concrete", TextureLibrary::Concrete},
    {"ground", TextureLibrary::Concrete}, {"floor", TextureLibrary::Tiles},   {"tile", TextureLibrary::Tiles},
    {"brick", TextureLibrary::Brick},     {"wall", TextureLibrary::Brick},    {"wood", TextureLibrary::Wood},
    {"crate", TextureLibrary::Wood},      {"metal", TextureLibrary::Metal},   {"steel", TextureLibrary::Metal},
    {"spark", TextureLibrary::Spark},     {"star", TextureLibrary::Spark},    {"flash", TextureLibrary::Spark},
    {"smoke", TextureLibrary::Smoke},     {"dust", TextureLibrary::Smoke},    {"cloud", TextureLibrary::Smoke},
    {"particle", TextureLibrary::SoftDot}, {"dot", TextureLibrary::SoftDot},  {"glow", TextureLibrary::SoftDot},
    {"stripe", TextureLibrary::Stripes},  {"hazard", TextureLibrary::Stripes}, {"white", TextureLibrary::White},
    {"roof", TextureLibrary::Roof},       {"pavement", TextureLibrary::Pavement}, {"sidewalk", TextureLibrary::Pavement},
};

} // namespace

TextureLibrary::~TextureLibrary() {
    if (texture_) glDeleteTextures(1, &texture_);
}

// Call once, with a GL context current, before the texture is drawn with.
void TextureLibrary::create() {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D_ARRAY, texture_);
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, kSize, kSize, Count, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // One buffer serves all layers in turn, since glTexSubImage3D has read the pixels by the time
    // it returns.
    std::vector<uint8_t> pixels(static_cast<size_t>(kSize) * kSize * 4);
    // Adding 0.5 rounds to the nearest byte instead of down: 0.5 becomes 128.
    auto byte = [](float f) { return static_cast<uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
    for (int layer = 0; layer < Count; ++layer) {
        const Painter& paint = painters()[static_cast<size_t>(layer)];
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // Sampling at texel centres keeps u and v strictly between 0 and 1, so cell
                // indices such as int(u * 8) stay within 0 to 7.
                const Rgba c = paint((static_cast<float>(x) + 0.5f) / kSize, (static_cast<float>(y) + 0.5f) / kSize);
                uint8_t* p = &pixels[(static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 4];
                p[0] = byte(c.r);
                p[1] = byte(c.g);
                p[2] = byte(c.b);
                p[3] = byte(c.a);
            }
        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, layer, kSize, kSize, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    // Must follow the uploads, because the smaller levels of each layer are computed from its
    // full-size picture.
    glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

int TextureLibrary::layerFor(std::string_view name) {
    if (name.empty()) return White;
    // The map's transparent comparison finds a string_view directly, without building a string for
    // each lookup.
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    const std::string l = lower(name);
    // The longest word found wins, so "spark" is not read as "park".
    int layer = -1;
    size_t best = 0;
    for (const Keyword& k : kKeywords) {
        const size_t len = std::char_traits<char>::length(k.word);
        // Strictly longer is required to replace a match. In "brick_wall", "brick" with five
        // letters beats "wall" with four.
        if (len > best && l.find(k.word) != std::string::npos) {
            layer = k.layer;
            best = len;
        }
    }
    // -1 tells a name without a match from one that contains "white", whose layer is 0.
    if (layer < 0) {
        log::info("texture \"" + std::string(name) + "\" has no painting; drawn plain");
        layer = White;
    }
    // Misses are stored too, which is what limits the message to once per name. The key keeps the
    // original spelling, so "Brick" and "brick" take separate entries.
    cache_.emplace(std::string(name), layer);
    return layer;
}

} // namespace sky::app
