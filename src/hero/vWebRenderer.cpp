/*
 * Drives a single line with two points, shared by two kinds of web. DrawWeb and ShowFlyWeb set
 * both ends and switch the line on; update then moves only the start along with the hero and
 * shifts the texture. The flyweb flag decides which start point update follows, and it takes
 * precedence over the swing web.
 */
#include "hero/vWebRenderer.h"

#include "platform/Engine.h"
#include "platform/Entity.h"
#include "platform/Log.h"
#include "platform/physics/PhysicsQueries.h"
#include "platform/render/LineDrawer.h"
#include "platform/render/RenderMaterial.h"

SKY_METHODS(vWebRenderer) {
    m.add("DrawWeb", &vWebRenderer::DrawWeb);
    m.add("HideFlyWeb", &vWebRenderer::HideFlyWeb);
    m.add("OffWebLine", &vWebRenderer::OffWebLine);
}

float vWebRenderer::jitter() { return sky::Engine::get().random.range(-0.01f, 0.05f); }

void vWebRenderer::awake() {
    instance = this;
    if (!line) sky::log::warn("vWebRenderer: no line set; the web is not drawn");
}

void vWebRenderer::onDestroy() {
    // A newer renderer may have taken over the pointer by now, and it must stay registered.
    if (instance == this) instance = nullptr;
}

void vWebRenderer::DrawWeb(int) {
    sky::LineDrawer* l = line.get();
    if (!l || !webShootPoint) return;
    l->setEnabled(true);
    l->setPositionCount(2);
    const sky::Vec3 hand = webShootPoint->position();
    auto up = sky::physics::rayCast(hand, sky::math::kUp, kSwingReach, SwingHookLayer);
    // A miss stores a default hit here, while webTargetposition keeps its old value.
    hit = up.value_or(sky::RayHit{});
    // Nothing above: the web goes to the last anchor (the world origin before the first).
    if (up) webTargetposition = up->point;
    l->setPosition(0, hand);
    l->setPosition(1, webTargetposition);
    l->material().setMainTextureOffset({jitter(), 0});
}

void vWebRenderer::ShowFlyWeb(sky::Vec3 point) {
    HitPoint = point;
    sky::LineDrawer* l = line.get();
    if (!l) return;
    // A line set up with fewer points would refuse them every frame.
    if (l->positionCount() < 2) l->setPositionCount(2);
    // Without a webPoint the start stays where the line last had it.
    if (webPoint) l->setPosition(0, webPoint->position());
    l->setPosition(1, HitPoint);
    l->material().setMainTextureOffset({jitter(), 0});
    flyweb = true;
    l->setEnabled(true);
}

void vWebRenderer::HideFlyWeb() {
    flyweb = false;
    if (line) line->setEnabled(false);
}

// Hides the line only; flyweb stays set until HideFlyWeb clears it.
void vWebRenderer::OffWebLine() {
    if (line && line->enabled()) line->setEnabled(false);
}

void vWebRenderer::update() {
    if (!line) return;
    if (flyweb) followStart(webPoint.get());
    else if (line->enabled()) followStart(webShootPoint.get());
}

// The start follows the hero; the anchor stays where it was set.
void vWebRenderer::followStart(const sky::Transform* start) {
    sky::LineDrawer& l = *line;
    if (start && l.positionCount() > 0) l.setPosition(0, start->position());
    sky::RenderMaterial& m = l.material();
    // The steps add up. Their mean is (-0.01 + 0.05) / 2 = 0.02, so the texture drifts forward by
    // about 1.2 over 60 frames while it flickers.
    m.setMainTextureOffset({m.mainTextureOffset().x + jitter(), 0});
}
