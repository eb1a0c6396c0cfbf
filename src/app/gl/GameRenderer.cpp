#include "app/gl/GameRenderer.h"

#include <chrono>

#include "platform/Engine.h"
#include "platform/Entity.h"
#include "platform/Scene.h"
#include "platform/animation/Animator.h"

namespace sky::app {

bool GameRenderer::create() {
    font_.load();
    bool ok = world_.create(font_);
    ok = painter_.create(font_) && ok;
    ui_ = std::make_unique<UiRenderer>(painter_);
    collector_ = std::make_unique<SceneCollector>(world_.meshes(), world_.textures(), font_);
    return ok;
}

void GameRenderer::draw(Scene& scene, int width, int height, float dt, const SceneCollector::Options& options) {
    collector_->collect(scene, frame_, dt, sky::clock().unscaledTime(), options);
    world_.draw(frame_, width, height);
    const auto uiStart = std::chrono::steady_clock::now();
    ui_->draw(scene, width, height);
    stats_.uiMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - uiStart).count();
    stats_.drawnMeshes = collector_->drawnMeshes();
    stats_.culledMeshes = collector_->culledMeshes();
    stats_.characters = collector_->characters();
    heroState(scene);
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
