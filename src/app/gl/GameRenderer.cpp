/*
 * Turns the scene into frame data and queued UI, hashes both into one number, and touches the
 * framebuffer only when that number changed or the caller insists. The UI is prepared before the
 * world because it decides whether the world shows at all, yet it is flushed last so that it lands
 * on top. create() must run before draw(), which uses the UI renderer and collector it makes.
 */
#include "app/gl/GameRenderer.h"

#include <chrono>

#include "app/gl/FrameHash.h"
#include "platform/Engine.h"
#include "platform/Entity.h"
#include "platform/Scene.h"
#include "platform/animation/Animator.h"

namespace sky::app {

bool GameRenderer::create() {
    font_.load();
    bool ok = world_.create(font_);
    // The call stands left of && so the painter is created even when the world failed.
    ok = painter_.create(font_) && ok;
    ui_ = std::make_unique<UiRenderer>(painter_);
    collector_ = std::make_unique<SceneCollector>(world_.meshes(), world_.textures(), font_);
    return ok;
}

bool GameRenderer::draw(Scene& scene, int width, int height, float dt, const SceneCollector::Options& options, bool always) {
    // Game time, not wall time, moves the sky and the characters' breathing: a frozen game is a
    // still picture.
    using Clock = std::chrono::steady_clock;
    const auto collectStart = Clock::now();
    collector_->collect(scene, frame_, dt, sky::clock().time(), options);
    stats_.collectMs = std::chrono::duration<double, std::milli>(Clock::now() - collectStart).count();
    auto uiStart = Clock::now();
    ui_->draw(scene, width, height);
    double uiMs = std::chrono::duration<double, std::milli>(Clock::now() - uiStart).count();
    const bool worldShows = !painter_.coversScreen();
    // With the world hidden, a fixed seed replaces its hash, so movement behind a full-screen menu
    // causes no redraw.
    const uint64_t picture = painter_.hash(worldShows ? FrameHash::of(frame_) : FrameHash::kSeed);
    stats_.drawnMeshes = collector_->drawnMeshes();
    stats_.culledMeshes = collector_->culledMeshes();
    stats_.characters = collector_->characters();
    stats_.props = collector_->dresser().drawnProps();
    heroState(scene);
    // A skipped frame has fresh counts and collectMs, while the other timings stay those of the
    // last drawn frame.
    if (!always && picture == lastPicture_) return false;
    lastPicture_ = picture;
    stats_.shadowMs = stats_.worldMs = 0;
    if (worldShows) {
        world_.draw(frame_, width, height);
        stats_.shadowMs = world_.shadowMs;
        stats_.worldMs = world_.worldMs;
    }
    uiStart = Clock::now();
    painter_.flush();
    // Preparation plus flush, without the world between them: 0.4 ms and 0.3 ms give 0.7.
    stats_.uiMs = uiMs + std::chrono::duration<double, std::milli>(Clock::now() - uiStart).count();
    return true;
}

void GameRenderer::heroState(Scene& scene) {
    stats_.heroFound = false;
    for (Entity* e : scene.findAllWithTag("Player"))
        if (const Animator* a = e->getComponent<Animator>()) {
            stats_.heroFound = true;
            stats_.heroState = std::string(a->currentState().name());
            stats_.heroStateTime = a->currentState().normalizedTime;
            stats_.heroAction = collector_->heroAction();
            return;
        }
}

} // namespace sky::app
