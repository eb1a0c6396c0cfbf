#include "hero/vWebRenderer.h"

#include "platform/Engine.h"

SKY_METHODS(vWebRenderer) {
    m.add("DrawWeb", &vWebRenderer::DrawWeb);
    m.add("HideFlyWeb", &vWebRenderer::HideFlyWeb);
    m.add("OffWebLine", &vWebRenderer::OffWebLine);
}

void vWebRenderer::DrawWeb(int) {}
void vWebRenderer::ShowFlyWeb(sky::Vec3 h) { HitPoint = h; }
void vWebRenderer::HideFlyWeb() { flyweb = false; }
void vWebRenderer::OffWebLine() {}
void vWebRenderer::awake() { instance = this; }
void vWebRenderer::update() {}
void vWebRenderer::onDestroy() {
    if (instance == this) instance = nullptr;
}
float vWebRenderer::jitter() { return sky::Engine::get().random.range(-0.01f, 0.05f); }
