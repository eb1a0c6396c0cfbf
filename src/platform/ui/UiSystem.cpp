#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/Scene.h"
#include "platform/render/ScreenMetrics.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiGraphic.h"
#include "platform/ui/UiRect.h"

namespace sky {

void UiSystem::setScreenSize(int width, int height) { ScreenMetrics::setSize(width, height); }

Vec2 UiSystem::screenSize() { return ScreenMetrics::size(); }

namespace {

bool underAnotherCanvas(const Entity& e) {
    for (const Transform* t = e.transform().parent(); t; t = t->parent())
        if (t->entity().getComponent<UiCanvas>()) return true;
    return false;
}

void collect(const Entity& e, std::vector<UiGraphic*>& out) {
    if (!e.activeInHierarchy()) return;
    for (UiGraphic* g : e.getComponents<UiGraphic>())
        if (g->visible() && g->rect()) out.push_back(g);
    for (Transform* child : e.transform().children()) collect(child->entity(), out);
}

} // namespace

std::vector<UiGraphic*> UiSystem::drawList(const Scene& scene) {
    std::vector<const UiCanvas*> roots;
    for (auto& e : scene.entities())
        if (e->activeInHierarchy())
            if (auto* c = e->getComponent<UiCanvas>(); c && !underAnotherCanvas(*e)) roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(), [](auto* a, auto* b) { return a->sortOrder < b->sortOrder; });
    std::vector<UiGraphic*> out;
    for (const UiCanvas* c : roots) collect(c->entity(), out);
    return out;
}

std::vector<UiGraphic*> UiSystem::raycastAll(const Scene& scene, Vec2 pixel) {
    std::vector<UiGraphic*> hits;
    const auto list = drawList(scene);
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        UiGraphic* g = *it;
        if (!g->raycastTarget) continue;
        const UiRect* r = g->rect();
        if (!r->screenRect().contains(pixel)) continue;
        if (auto clip = r->clipRect(); clip && !clip->contains(pixel)) continue;
        hits.push_back(g);
    }
    return hits;
}

UiGraphic* UiSystem::raycast(const Scene& scene, Vec2 pixel) {
    auto hits = raycastAll(scene, pixel);
    return hits.empty() ? nullptr : hits.front();
}

} // namespace sky
