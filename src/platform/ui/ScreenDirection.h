#pragma once
#include "platform/Math.h"

namespace sky {

enum class ScreenDirection { Up, Down, Left, Right };

// Unit vector of a direction in screen space (y up).
inline Vec2 toVector(ScreenDirection d) {
    switch (d) {
    case ScreenDirection::Up: return {0, 1};
    case ScreenDirection::Down: return {0, -1};
    case ScreenDirection::Left: return {-1, 0};
    case ScreenDirection::Right: return {1, 0};
    }
    return {0, 0};
}

} // namespace sky
