#pragma once
#include <array>
#include <string>

#include <SDL.h>

#include "platform/Engine.h"

namespace sky::app {

// What the overlay shows besides the engine's own frame timings.
struct OverlayStats {
    double swapMs = 0;        // presenting the frame (waiting for the display included)
    double uiMs = 0;          // drawing the canvases, part of the render time
    double collectMs = 0;     // reading the scene into a frame, part of the render time
    double shadowMs = 0;      // the sun's shadow map, part of the render time
    double worldMs = 0;       // the world's pass (meshes, sky, effects), part of the render time
    int props = 0;            // the city's dressing drawn
    int drawnMeshes = 0;
    int culledMeshes = 0;
    int characters = 0;
    int voices = 0;
    std::string heroState;    // the hero animator's current state
    float heroStateTime = 0;  // its normalized time
    std::string heroAction;   // the pose it is drawn in
    bool heroFound = false;
    std::string glInfo;       // OpenGL version and renderer
    std::string sound;        // whether sound plays
};

// The debug overlay (F1): frames per second, the frame time split into physics, scripts,
// animation and rendering, switches for the physics shapes and the navigation mesh, and the hero's
// animator state. Drawn with Dear ImGui.
class DebugOverlay {
public:
    DebugOverlay() = default;
    DebugOverlay(const DebugOverlay&) = delete;
    DebugOverlay& operator=(const DebugOverlay&) = delete;
    ~DebugOverlay();

    bool create(SDL_Window* window, void* glContext);
    // Gives the overlay the event; true when it keeps it (the pointer is over the overlay).
    bool handle(const SDL_Event& e);
    void draw(const FrameTimings& timings, const OverlayStats& stats);

    bool visible = false;
    bool showPhysics = false;
    bool showNavigation = false;

private:
    void record(const FrameTimings& t);

    bool created_ = false;
    std::array<float, 120> totals_{};
    int next_ = 0;
    double smoothedFps_ = 0;
    Uint64 lastCounter_ = 0;
};

} // namespace sky::app
