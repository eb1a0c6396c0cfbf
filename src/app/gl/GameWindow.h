#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "app/gl/DebugOverlay.h"
#include "app/gl/DeviceInput.h"
#include "app/gl/GameRenderer.h"
#include "app/gl/GlWindow.h"
#include "app/gl/OffscreenTarget.h"

namespace sky {
class Scene;
}

namespace sky::app {

class SdlAudioOutput;

// The playable window around the engine: SDL and the OpenGL context, the renderer, device input,
// sound and the debug overlay. The engine's frame calls applyInput() in its input phase and
// renderScene() in its render phase; the loop around it calls pumpEvents() before and present()
// after each frame.
class GameWindow {
public:
    struct Settings {
        std::string title = "Skyline";
        int width = 1280;
        int height = 720;
        bool fullscreen = false;
        bool vsync = true;
        bool audio = true;
        // Draw into a framebuffer of width x height instead of the window, which stays hidden
        // (screenshots: the same pixels whatever the display).
        bool offscreen = false;
        // A frame that would show the picture already on screen is not drawn (benchmarks that
        // measure drawing turn this off).
        bool skipUnchanged = true;
    };

    GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;
    ~GameWindow();

    // False, with the reason in error(), when no window or context can be had.
    bool open(const Settings& settings);
    const std::string& error() const { return error_; }

    // Window events (close, resize, focus, F1, F11); game input is queued for applyInput().
    // Returns false once the player closed the window.
    bool pumpEvents();
    void applyInput(float dt);
    // Draws the scene, unless the picture would be the one already on screen (the window keeps
    // showing it, and present() then has nothing to show).
    void renderScene(Scene& scene);
    // Shows the frame drawn, if any; measures how long that took (display wait included).
    void present();
    // The last drawn frame as a PNG (call after the frame, before the next one).
    bool writePng(const std::filesystem::path& file);

    int width() const;
    int height() const;
    int refreshRate() const { return window_.refreshRate(); }
    bool vsync() const { return vsync_; }
    double lastPresentMs() const { return presentMs_; }
    const OverlayStats& stats() const { return renderer_.stats(); }
    DeviceInput& input() { return *input_; }
    DebugOverlay& overlay() { return overlay_; }

private:
    void resized();
    void windowEvent(const SDL_Event& e);

    // Shuts SDL down last, after every window, context and device is gone.
    struct SdlLibrary {
        bool started = false;
        SdlLibrary() = default;
        SdlLibrary(const SdlLibrary&) = delete;
        SdlLibrary& operator=(const SdlLibrary&) = delete;
        ~SdlLibrary();
    };

    SdlLibrary sdl_;
    Settings settings_;
    GlWindow window_;
    GameRenderer renderer_;
    std::unique_ptr<DeviceInput> input_;
    DebugOverlay overlay_;
    OffscreenTarget offscreen_;
    std::shared_ptr<SdlAudioOutput> audio_;
    std::string error_;
    double presentMs_ = 0;
    bool vsync_ = false;
    bool drawn_ = false;
    std::string glInfo_;
    // The next frame is drawn even if it looks the same (the window was uncovered or resized).
    bool redraw_ = true;
    // Width x height of the display, for a fullscreen screenshot.
    void displaySize(int& width, int& height) const;
};

} // namespace sky::app
