/*
 * Brings up SDL, the window with its context, the renderer and the optional parts in order of
 * dependence, then carries each frame from events to the screen. Events go to the window's own
 * keys first, then to the overlay, and what is left is queued as game input. Two flags link the
 * steps: redraw_ forces the next frame to be drawn, and drawn_ tells present() whether there is
 * anything to show. Event handling and input need a successful open(), since the input device is
 * created near its end.
 */
#include "app/gl/GameWindow.h"

#include <chrono>

#include "app/gl/GlApi.h"
#include "app/gl/SdlAudioOutput.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/audio/AudioSystem.h"
#include "platform/render/ScreenMetrics.h"
#include "platform/ui/UiSystem.h"

namespace sky::app {

GameWindow::SdlLibrary::~SdlLibrary() {
    // sdl_ is the first member and members are destroyed in reverse order, so this runs after the
    // window and audio are gone. The flag keeps a window that never started SDL from shutting it
    // down.
    if (started) SDL_Quit();
}

GameWindow::GameWindow() = default;

GameWindow::~GameWindow() {
    // The output is global, so it is cleared only while it is still this window's; one installed
    // later by someone else stays.
    if (audio_ && AudioSystem::output() == audio_.get()) AudioSystem::setOutput(nullptr);
}

// Leaves both arguments as they were when the display mode cannot be read, so the requested size
// stands.
void GameWindow::displaySize(int& width, int& height) const {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
        width = mode.w;
        height = mode.h;
    }
}

bool GameWindow::open(const Settings& s) {
    settings_ = s;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        error_ = std::string("SDL cannot start: ") + SDL_GetError();
        return false;
    }
    // Set before anything else can fail, so that an early return below still ends in SDL_Quit.
    sdl_.started = true;
    // A fullscreen screenshot is the picture the display would show: at its own resolution.
    if (s.offscreen && s.fullscreen) displaySize(settings_.width, settings_.height);
    GlWindow::Options w;
    w.title = s.title;
    w.width = settings_.width;
    w.height = settings_.height;
    w.fullscreen = s.fullscreen && !s.offscreen;
    w.vsync = s.vsync;
    w.hidden = s.offscreen;
    if (!window_.open(w)) {
        error_ = window_.error();
        return false;
    }
    // Records what was granted, not what was asked: an interval of 1 or -1 (adaptive) counts as
    // vsync, 0 does not.
    vsync_ = s.vsync && SDL_GL_GetSwapInterval() != 0;
    // For the overlay: a normal start prints nothing.
    glInfo_ = std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // Needs the current context that window_.open() left behind.
    if (!renderer_.create()) {
        error_ = "the renderer's shaders do not build on this OpenGL";
        return false;
    }
    if (s.offscreen && !offscreen_.create(settings_.width, settings_.height)) {
        error_ = "no offscreen framebuffer";
        return false;
    }
    // A missing overlay or sound device is not fatal, unlike the failures above.
    if (!overlay_.create(window_.handle(), window_.context())) log::warn("the debug overlay is not available");
    input_ = std::make_unique<DeviceInput>();
    if (s.audio) {
        audio_ = std::make_shared<SdlAudioOutput>();
        if (audio_->open()) AudioSystem::setOutput(audio_);
        else audio_.reset();
    }
    // Gives the UI its first layout size, which may differ from the requested one.
    resized();
    return true;
}

int GameWindow::width() const { return settings_.offscreen ? offscreen_.width() : window_.drawableWidth(); }
int GameWindow::height() const { return settings_.offscreen ? offscreen_.height() : window_.drawableHeight(); }

void GameWindow::resized() {
    // A minimised window has no pixels; the layout keeps the last real size.
    const int w = width(), h = height();
    // An unchanged size returns here, so calling this on every pump costs little and forces no
    // redraw.
    if (w <= 0 || h <= 0 || (w == ScreenMetrics::width() && h == ScreenMetrics::height())) return;
    UiSystem::setScreenSize(w, h);
    redraw_ = true;
}

void GameWindow::windowEvent(const SDL_Event& e) {
    switch (e.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED: resized(); break;
    // What the window showed may be gone.
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED: redraw_ = true; break;
    // A key or finger held while the window loses focus would never see its release.
    case SDL_WINDOWEVENT_FOCUS_LOST: input_->releaseAll(); break;
    default: break;
    }
}

bool GameWindow::pumpEvents() {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            // The loop goes on after a quit, so the events queued behind it are still handled.
            open = false;
            continue;
        }
        if (e.type == SDL_WINDOWEVENT) {
            windowEvent(e);
            continue;
        }
        // Auto-repeat is left out, or holding F1 would flicker the overlay and holding F11 would
        // keep switching modes.
        if (e.type == SDL_KEYDOWN && !e.key.repeat) {
            const SDL_Keycode k = e.key.keysym.sym;
            if (k == SDLK_F1) {
                overlay_.visible = !overlay_.visible;
                continue;
            }
            if (k == SDLK_F11 || (k == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))) {
                if (!settings_.offscreen) window_.toggleFullscreen();
                resized();
                continue;
            }
        }
        if (overlay_.handle(e)) continue;
        input_->queue(e);
    }
    // Size events are not always sent (a fullscreen switch without a window manager): the layout
    // follows whatever size the window has now.
    resized();
    return open;
}

void GameWindow::applyInput(float dt) { input_->apply(window_.pixelRatio(), width(), height(), dt); }

void GameWindow::renderScene(Scene& scene) {
    // The renderer draws into whatever framebuffer is bound, so the target is chosen first.
    if (settings_.offscreen) offscreen_.bind();
    else OffscreenTarget::bindWindow();
    const SceneCollector::Options options{overlay_.showPhysics, overlay_.showNavigation};
    // Screenshots and the overlay's live figures always draw.
    const bool always = !settings_.skipUnchanged || settings_.offscreen || overlay_.visible || redraw_;
    drawn_ = renderer_.draw(scene, width(), height(), sky::clock().unscaledDeltaTime(), options, always);
    // Cleared only after the draw, which it has just forced; it starts true, so the first frame is
    // drawn as well.
    redraw_ = false;
    OverlayStats stats = renderer_.stats();
    // present() runs after this, so the figure shown belongs to an earlier presented frame.
    stats.swapMs = presentMs_;
    stats.voices = audio_ ? audio_->playingVoices() : 0;
    stats.glInfo = glInfo_;
    stats.sound = audio_ ? "on" : "off (no audio device)";
    overlay_.draw(engine().lastFrameTimings(), stats);
}

void GameWindow::present() {
    // After a swap the back buffer's contents are undefined, so swapping again without drawing
    // could show garbage. presentMs_ keeps its last value.
    if (!drawn_) return;
    const auto start = std::chrono::steady_clock::now();
    // Nothing is displayed offscreen; the flush just submits the commands without waiting for them
    // to finish.
    if (settings_.offscreen) glFlush();
    else window_.swap();
    presentMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

bool GameWindow::writePng(const std::filesystem::path& file) {
    if (settings_.offscreen) offscreen_.bind();
    else {
        OffscreenTarget::bindWindow();
        glReadBuffer(GL_BACK);
    }
    return OffscreenTarget::writePng(file, width(), height());
}

} // namespace sky::app
