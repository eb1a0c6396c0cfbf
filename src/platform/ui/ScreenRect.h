#pragma once
#include <algorithm>

#include "platform/Math.h"

namespace sky {

// An axis-aligned rectangle; `x`, `y` is its bottom-left corner (screen pixels or canvas units).
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;

    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 centre() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges included, so a point on the border of two touching rectangles hits both.
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    ScreenRect scaled(float s) const { return {x * s, y * s, width * s, height * s}; }
    ScreenRect intersect(const ScreenRect& o) const {
        const float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        const float x1 = std::min(x + width, o.x + o.width), y1 = std::min(y + height, o.y + o.height);
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

} // namespace sky
