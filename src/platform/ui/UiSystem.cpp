/*
 * One walk over the active entities under the root canvases serves the draw list, the hit tests
 * and the layer queries. Because hit tests read the draw list backwards, what is drawn last is hit
 * first. Nothing is cached here: each query walks the scene again, so results reflect the
 * hierarchy at the time of the call. Screen size is simply passed to and from `ScreenMetrics`.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/Scene.h"
#include "platform/render/ScreenMetrics.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiCanvases.h"
#include "platform/ui/UiGraphic.h"
#include "platform/ui/UiLayer.h"
#include "platform/ui/UiRect.h"

namespace sky {

void UiSystem::setScreenSize(int width, int height) { ScreenMetrics::setSize(width, height); }

Vec2 UiSystem::screenSize() { return ScreenMetrics::size(); }

namespace {

// The search starts at the parent, so the entity's own canvas does not count. A nested canvas is
// reached through its root's walk; taken as a root too, it would be visited twice.
bool underAnotherCanvas(const Entity& e) {
    for (const Transform* t = e.transform().parent(); t; t = t->parent())
        if (t->entity().getComponent<UiCanvas>()) return true;
    return false;
}

// Active entities under the canvases in draw order: root canvases by sort order, each depth first.
template <class Visit>
void walkInDrawOrder(const Scene& scene, Visit visit) {
    std::vector<const UiCanvas*> roots;
    auto* canvases = scene.findSystem<UiCanvases>();
    for (const UiCanvas* c : canvases ? canvases->alive() : std::vector<UiCanvas*>{}) {
        const Entity& e = c->entity();
        // The entity's first canvas stands for it, as its lookup would find.
        if (e.activeInHierarchy() && e.getComponent<UiCanvas>() == c && !underAnotherCanvas(e)) roots.push_back(c);
    }
    // Equal orders keep the scene's order of the entities.
    std::sort(roots.begin(), roots.end(), [](auto* a, auto* b) {
        // `std::sort` does not keep equal elements in place, so creation order has to be compared
        // explicitly. Sort orders 5, 0, 5 with creation indices 1, 2, 3 are walked as 2, 1, 3.
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        return a->entity().creationIndex() < b->entity().creationIndex();
    });
    // The lambda receives itself as `self` in order to recurse. An inactive entity ends its whole
    // branch, and a parent is visited before its children, which puts the children on top.
    auto walk = [&](auto& self, const Entity& e) -> void {
        if (!e.activeInHierarchy()) return;
        visit(e);
        for (Transform* child : e.transform().children()) self(self, child->entity());
    };
    for (const UiCanvas* c : roots) walk(walk, c->entity());
}

} // namespace

std::vector<UiGraphic*> UiSystem::drawList(const Scene& scene) {
    std::vector<UiGraphic*> out;
    // An entity can add several graphics. Those without a rectangle are dropped here, which is
    // what lets `raycastAll()` use `rect()` without a null check.
    walkInDrawOrder(scene, [&](const Entity& e) {
        for (UiGraphic* g : e.getComponents<UiGraphic>())
            if (g->visible() && g->rect()) out.push_back(g);
    });
    return out;
}

std::vector<UiLayer*> UiSystem::layers(const Scene& scene) {
    std::vector<UiLayer*> out;
    walkInDrawOrder(scene, [&](const Entity& e) {
        if (auto* l = e.getComponent<UiLayer>()) out.push_back(l);
    });
    return out;
}

UiLayer* UiSystem::topLayer(const Scene& scene) {
    UiLayer* top = nullptr;
    // Each layer replaces the one before, so the last in draw order remains; null when there is
    // none.
    walkInDrawOrder(scene, [&](const Entity& e) {
        if (auto* l = e.getComponent<UiLayer>()) top = l;
    });
    return top;
}

UiLayer* UiSystem::layerOf(const Entity& e) {
    // The entity itself is tried first, then its ancestors. Unlike the walks above, this does not
    // ask whether the layer is active.
    for (const Transform* t = &e.transform(); t; t = t->parent())
        if (auto* l = t->entity().getComponent<UiLayer>()) return l;
    return nullptr;
}

std::vector<UiGraphic*> UiSystem::raycastAll(const Scene& scene, Vec2 pixel) {
    std::vector<UiGraphic*> hits;
    const auto list = drawList(scene);
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        UiGraphic* g = *it;
        if (!g->raycastTarget) continue;
        const UiRect* r = g->rect();
        if (!r->screenRect().contains(pixel)) continue;
        // A graphic without a clip rectangle counts in full; otherwise the pixel must lie inside
        // both rectangles, so a part that is clipped away takes no hit.
        if (auto clip = r->clipRect(); clip && !clip->contains(pixel)) continue;
        hits.push_back(g);
    }
    return hits;
}

UiGraphic* UiSystem::raycast(const Scene& scene, Vec2 pixel) {
    // Hits come top-most first, so the front one is the answer.
    auto hits = raycastAll(scene, pixel);
    return hits.empty() ? nullptr : hits.front();
}

} // namespace sky
