/*
 * Cuts a rectangle into nine pieces by solving each axis on its own. sliceAxis() finds four
 * boundaries in the rect and the matching four in the sprite; layout() then crosses the two axes,
 * each piece spanning one pair of neighbouring boundaries on both.
 */
#include "platform/ui/NineSlice.h"

#include <algorithm>
#include <cmath>

namespace sky {

namespace {

struct Axis {
    float edges[4];    // positions of the piece boundaries in the rect
    float uv[4];       // the same boundaries in the sprite, 0..1
    float middleRepeat = 1;
};

Axis sliceAxis(float start, float length, float sprite, float low, float high, float scale, bool tiled) {
    sprite = std::max(sprite, 1e-3f);
    low = std::clamp(low, 0.0f, sprite);
    // The low border is served first: a 10-pixel sprite with borders 8 and 6 keeps 8 and 2, so the
    // sprite boundaries never cross.
    high = std::clamp(high, 0.0f, sprite - low);
    float a = low * scale, b = high * scale;
    // Too small for both borders: both shrink by the same factor.
    if (a + b > length && a + b > 0) {
        // A length of 30 with borders 20 and 40 gives f = 0.5, so they become 10 and 20 and the
        // middle is empty.
        const float f = std::max(length, 0.0f) / (a + b);
        a *= f;
        b *= f;
    }
    Axis axis{{start, start + a, start + length - b, start + length}, {0, low / sprite, 1 - high / sprite, 1}, 1};
    const float middleSprite = (sprite - low - high) * scale;
    const float middle = std::max(0.0f, length - a - b);
    // Only whole repeats are used: a middle of 100 with 30-unit tiles rounds to 3, each stretched
    // to about 33.3.
    if (tiled && middleSprite > 1e-3f) axis.middleRepeat = std::max(1.0f, std::round(middle / middleSprite));
    return axis;
}

} // namespace

std::array<SlicePatch, 9> NineSlice::layout(ScreenRect rect, Vec2 spriteSize, SliceBorder border, float pixelScale,
                                            bool tiled) {
    const Axis h = sliceAxis(rect.x, rect.width, spriteSize.x, border.left, border.right, pixelScale, tiled);
    const Axis v = sliceAxis(rect.y, rect.height, spriteSize.y, border.bottom, border.top, pixelScale, tiled);
    std::array<SlicePatch, 9> pieces;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            SlicePatch& p = pieces[static_cast<size_t>(row * 3 + col)];
            p.rect = {h.edges[col], v.edges[row], h.edges[col + 1] - h.edges[col], v.edges[row + 1] - v.edges[row]};
            p.uv = {h.uv[col], v.uv[row], h.uv[col + 1] - h.uv[col], v.uv[row + 1] - v.uv[row]};
            p.repeat = {col == 1 ? h.middleRepeat : 1.0f, row == 1 ? v.middleRepeat : 1.0f};
        }
    return pieces;
}

} // namespace sky
