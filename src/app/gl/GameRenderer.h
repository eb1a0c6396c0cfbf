#pragma once
#include <memory>

#include "app/gl/DebugOverlay.h"
#include "app/gl/FontAtlas.h"
#include "app/gl/RenderFrame.h"
#include "app/gl/SceneCollector.h"
#include "app/gl/UiPainter.h"
#include "app/gl/UiRenderer.h"
#include "app/gl/WorldRenderer.h"

namespace sky {
class Scene;
}

namespace sky::app {

// The whole picture of a frame: the world as the scene's render data describes it, then the UI
// canvases over it. Needs a current OpenGL 3.3 context.
class GameRenderer {
public:
    bool create();

    // Draws into the bound framebuffer of width x height pixels. `dt` is the real frame delta.
    // Unless `always`, a frame that would show exactly the last drawn picture is not drawn; returns
    // whether it was. A user interface covering the whole screen with an opaque image hides the
    // world, which is then neither drawn nor compared.
    bool draw(Scene& scene, int width, int height, float dt, const SceneCollector::Options& options, bool always = true);

    // Counts of the last frame, for the overlay.
    const OverlayStats& stats() const { return stats_; }
    SceneCollector& collector() { return *collector_; }

private:
    void heroState(Scene& scene);

    FontAtlas font_;
    WorldRenderer world_;
    UiPainter painter_;
    std::unique_ptr<UiRenderer> ui_;
    std::unique_ptr<SceneCollector> collector_;
    RenderFrame frame_;
    OverlayStats stats_;
    uint64_t lastPicture_ = 0;
};

} // namespace sky::app
