#pragma once
#include <string>

struct SDL_Window;

namespace sky::app {

// The game's SDL window with its OpenGL 3.3 core context. Sizes in pixels of the drawable (high-DPI
// screens give more pixels than window points).
class GlWindow {
public:
    struct Options {
        std::string title = "Skyline";
        int width = 1280;
        int height = 720;
        bool fullscreen = false;
        bool resizable = true;
        bool vsync = true;
        // Created but never shown (screenshots under a virtual display still need a window).
        bool hidden = false;
    };

    GlWindow() = default;
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;
    ~GlWindow();

    // Opens the window; false (with the reason in error()) when SDL or the context fails.
    bool open(const Options& options);
    bool isOpen() const { return window_ != nullptr; }
    const std::string& error() const { return error_; }

    SDL_Window* handle() const { return window_; }
    void* context() const { return context_; }

    int drawableWidth() const;
    int drawableHeight() const;
    // Drawable pixels per window point (2 on a typical high-DPI screen).
    float pixelRatio() const;
    // Display refresh rate in Hz, 60 when unknown.
    int refreshRate() const;

    // Fullscreen at the display's own resolution. Where no window manager grants the request (a
    // bare X server such as Xvfb), a borderless window covering the display stands in for it.
    void setFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    void toggleFullscreen() { setFullscreen(!fullscreen_); }
    void swap();

    // The window's size in points as the display server has it, which after a fullscreen request
    // may differ from what SDL assumes; SDL's figure where the server cannot be asked.
    void serverSize(int& width, int& height) const;

private:
    bool coversDisplay() const;
    void coverDisplayBorderless();

    struct Bounds {
        int x = 0, y = 0, width = 0, height = 0;
    };

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    // Fullscreen stood in for by a borderless window; `windowed_` is where to go back to.
    bool borderless_ = false;
    Bounds windowed_;
    std::string error_;
};

} // namespace sky::app
