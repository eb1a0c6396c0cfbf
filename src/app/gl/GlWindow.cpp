#include "app/gl/GlWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>

#include "app/gl/GlApi.h"

namespace sky::app {

namespace {

// Shrinks a requested window size, keeping its shape, until it fits the display's usable area
// with room for the window's frame.
void fitToDisplay(int& width, int& height) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    constexpr float kRoom = 0.92f;
    const float k = std::min({1.0f, usable.w * kRoom / static_cast<float>(width), usable.h * kRoom / static_cast<float>(height)});
    width = std::max(1, static_cast<int>(static_cast<float>(width) * k));
    height = std::max(1, static_cast<int>(static_cast<float>(height) * k));
}

} // namespace

GlWindow::~GlWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
}

bool GlWindow::open(const Options& o) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    int width = o.width, height = o.height;
    // A hidden window is never seen: its size is the framebuffer's business.
    if (!o.hidden) fitToDisplay(width, height);
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window_) {
        error_ = std::string("cannot create the window: ") + SDL_GetError();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error_ = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // Adaptive sync first (tears rather than stalls when a frame is late), plain vsync otherwise.
    if (o.vsync) {
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    SDL_SetWindowMinimumSize(window_, 320, 180);
    if (o.fullscreen) setFullscreen(true);
    return true;
}

int GlWindow::drawableWidth() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int GlWindow::drawableHeight() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

float GlWindow::pixelRatio() const {
    int points = 0, h = 0;
    if (!window_) return 1;
    SDL_GetWindowSize(window_, &points, &h);
    return points > 0 ? static_cast<float>(drawableWidth()) / static_cast<float>(points) : 1.0f;
}

int GlWindow::refreshRate() const {
    SDL_DisplayMode mode;
    if (!window_) return 60;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) return 60;
    return mode.refresh_rate;
}

void GlWindow::setFullscreen(bool on) {
    if (!window_ || on == fullscreen_) return;
    if (!on) {
        if (borderless_) {
            SDL_SetWindowBordered(window_, SDL_TRUE);
            SDL_SetWindowSize(window_, windowed_.width, windowed_.height);
            SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
            borderless_ = false;
        } else {
            SDL_SetWindowFullscreen(window_, 0);
        }
        fullscreen_ = false;
        return;
    }
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
    // Desktop fullscreen keeps the display mode, so switching is instant and the picture is drawn
    // at the screen's own resolution.
    if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0 && coversDisplay()) {
        fullscreen_ = true;
        return;
    }
    // SDL now believes the window is as large as the display while the server kept it as it was,
    // so the picture would be drawn for a size the window does not have.
    SDL_SetWindowFullscreen(window_, 0);
    coverDisplayBorderless();
}

void GlWindow::coverDisplayBorderless() {
    SDL_Rect bounds;
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    if (SDL_GetDisplayBounds(display, &bounds) != 0) return;
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, bounds.x, bounds.y);
    SDL_SetWindowSize(window_, bounds.w, bounds.h);
    borderless_ = fullscreen_ = true;
}

bool GlWindow::coversDisplay() const {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &bounds) != 0) return true;
    int w = 0, h = 0;
    serverSize(w, h);
    return w >= bounds.w && h >= bounds.h;
}

void GlWindow::serverSize(int& width, int& height) const {
    width = height = 0;
    if (!window_) return;
    SDL_GetWindowSize(window_, &width, &height);
#if defined(SDL_VIDEO_DRIVER_X11) && defined(SKYLINE_HAS_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window_, &info) && info.subsystem == SDL_SYSWM_X11) {
        XSync(info.info.x11.display, False);
        XWindowAttributes a;
        if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a)) {
            width = a.width;
            height = a.height;
        }
    }
#endif
}

void GlWindow::swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

} // namespace sky::app
