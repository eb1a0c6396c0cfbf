#pragma once
#include "platform/Math.h"

namespace sky {

// The size of the game's screen in pixels, set by the app (the window, or a fixed size headless).
// Screen coordinates have their origin at the bottom-left corner, x right, y up.
class ScreenMetrics {
public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    // Non-positive sizes are refused with a warning and the previous size kept.
    static void setSize(int width, int height);
    static int width() { return width_; }
    static int height() { return height_; }
    static Vec2 size() { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    static void reset() { setSize(kDefaultWidth, kDefaultHeight); }

private:
    static inline int width_ = kDefaultWidth;
    static inline int height_ = kDefaultHeight;
};

} // namespace sky
