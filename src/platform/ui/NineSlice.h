#pragma once
#include <array>

#include "platform/Math.h"
#include "platform/ui/ScreenRect.h"

namespace sky {

// Widths of a sprite's fixed edges, in sprite pixels: a sliced or tiled image keeps these at their
// size and stretches (or repeats) only what lies between them.
struct SliceBorder {
    float left = 0, bottom = 0, right = 0, top = 0;

    bool empty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
    friend bool operator==(const SliceBorder&, const SliceBorder&) = default;
};

// One of the nine pieces: where it goes, which part of the sprite it shows (fractions, y up) and,
// for a tiled image, how many times that part repeats across it.
struct SlicePatch {
    ScreenRect rect;
    ScreenRect uv;
    Vec2 repeat{1, 1};
};

class NineSlice {
public:
    // Pieces bottom row first, left to right. `pixelScale` turns sprite pixels into the rect's
    // units (the canvas scale times the sprite's own density). Corners keep their size; a rect too
    // small for both borders on an axis shrinks them alike so they still meet without overlap.
    static std::array<SlicePatch, 9> layout(ScreenRect rect, Vec2 spriteSize, SliceBorder border, float pixelScale,
                                            bool tiled = false);
};

} // namespace sky
