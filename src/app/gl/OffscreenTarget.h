#pragma once
#include <filesystem>

namespace sky::app {

// A framebuffer of a fixed size to draw into instead of the window (screenshots come out the same
// size and the same pixels whatever the window does), and its PNG writer.
class OffscreenTarget {
public:
    OffscreenTarget() = default;
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;
    ~OffscreenTarget();

    bool create(int width, int height);
    void bind() const;
    static void bindWindow();
    int width() const { return width_; }
    int height() const { return height_; }

    // Reads the currently bound framebuffer (width x height from the bottom-left) into a PNG.
    static bool writePng(const std::filesystem::path& file, int width, int height);

private:
    unsigned fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

} // namespace sky::app
