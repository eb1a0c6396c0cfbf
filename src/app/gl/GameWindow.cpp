#include "app/gl/GameWindow.h"

#include <chrono>

#include "app/gl/GlApi.h"
#include "app/gl/SdlAudioOutput.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/audio/AudioSystem.h"
#include "platform/ui/UiSystem.h"

namespace sky::app {

GameWindow::SdlLibrary::~SdlLibrary() {
    if (started) SDL_Quit();
}

GameWindow::GameWindow() = default;

GameWindow::~GameWindow() {
    if (audio_ && AudioSystem::output() == audio_.get()) AudioSystem::setOutput(nullptr);
}

bool GameWindow::open(const Settings& s) {
    settings_ = s;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        error_ = std::string("SDL cannot start: ") + SDL_GetError();
        return false;
    }
    sdl_.started = true;
    GlWindow::Options w;
    w.title = s.title;
    w.width = s.width;
    w.height = s.height;
    w.fullscreen = s.fullscreen && !s.offscreen;
    w.vsync = s.vsync;
    w.hidden = s.offscreen;
    if (!window_.open(w)) {
        error_ = window_.error();
        return false;
    }
    vsync_ = s.vsync && SDL_GL_GetSwapInterval() != 0;
    log::info(std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    if (!renderer_.create()) {
        error_ = "the renderer's shaders do not build on this OpenGL";
        return false;
    }
    if (s.offscreen && !offscreen_.create(s.width, s.height)) {
        error_ = "no offscreen framebuffer";
        return false;
    }
    if (!overlay_.create(window_.handle(), window_.context())) log::warn("the debug overlay is not available");
    input_ = std::make_unique<DeviceInput>();
    if (s.audio) {
        audio_ = std::make_shared<SdlAudioOutput>();
        if (audio_->open()) AudioSystem::setOutput(audio_);
        else audio_.reset();
    }
    resized();
    return true;
}

int GameWindow::width() const { return settings_.offscreen ? offscreen_.width() : window_.drawableWidth(); }
int GameWindow::height() const { return settings_.offscreen ? offscreen_.height() : window_.drawableHeight(); }

void GameWindow::resized() {
    // A minimised window has no pixels; the layout keeps the last real size.
    if (width() > 0 && height() > 0) UiSystem::setScreenSize(width(), height());
}

void GameWindow::windowEvent(const SDL_Event& e) {
    switch (e.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED: resized(); break;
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
            open = false;
            continue;
        }
        if (e.type == SDL_WINDOWEVENT) {
            windowEvent(e);
            continue;
        }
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
    return open;
}

void GameWindow::applyInput(float dt) { input_->apply(window_.pixelRatio(), width(), height(), dt); }

void GameWindow::renderScene(Scene& scene) {
    if (settings_.offscreen) offscreen_.bind();
    else OffscreenTarget::bindWindow();
    const SceneCollector::Options options{overlay_.showPhysics, overlay_.showNavigation};
    renderer_.draw(scene, width(), height(), sky::clock().unscaledDeltaTime(), options);
    OverlayStats stats = renderer_.stats();
    stats.swapMs = presentMs_;
    stats.voices = audio_ ? audio_->playingVoices() : 0;
    overlay_.draw(engine().lastFrameTimings(), stats);
}

void GameWindow::present() {
    const auto start = std::chrono::steady_clock::now();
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
