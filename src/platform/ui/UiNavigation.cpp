/*
 * Picks the control that should get focus, and leaves setting it to the caller. Candidates are
 * gathered from the layer's hierarchy at each call, so a control added, hidden or disabled since
 * the last key is taken into account.
 */
#include "platform/ui/UiNavigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Entity.h"
#include "platform/ui/UiLayer.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSelectable.h"
#include "platform/ui/UiSystem.h"

namespace sky {

namespace {

// Sideways distance counts this many times the distance along the direction.
constexpr float kSidewaysWeight = 2.0f;

// Requiring a UiRect here lets centreOf use it without a null test on controls from tabOrder.
bool belongsTo(const UiSelectable& s, const UiLayer& layer) {
    return s.usable() && s.entity().getComponent<UiRect>() && UiSystem::layerOf(s.entity()) == &layer;
}

Vec2 centreOf(const UiSelectable& s) { return s.entity().getComponent<UiRect>()->screenCentre(); }

} // namespace

std::vector<UiSelectable*> UiNavigation::tabOrder(const UiLayer& layer) {
    std::vector<UiSelectable*> out;
    for (UiSelectable* s : layer.entity().getComponentsInChildren<UiSelectable>())
        if (belongsTo(*s, layer)) out.push_back(s);
    return out;
}

UiSelectable* UiNavigation::firstFocus(const UiLayer& layer) {
    if (UiSelectable* s = layer.firstSelected.get(); s && belongsTo(*s, layer)) return s;
    auto order = tabOrder(layer);
    return order.empty() ? nullptr : order.front();
}

UiSelectable* UiNavigation::next(const UiLayer& layer, const UiSelectable* from, bool backwards) {
    auto order = tabOrder(layer);
    if (order.empty()) return nullptr;
    auto it = std::find(order.begin(), order.end(), from);
    // `from` is null or no longer in the order, so start from one end.
    if (it == order.end()) return backwards ? order.back() : order.front();
    const auto n = static_cast<long>(order.size());
    // Adding n - 1 steps back without going negative: with four controls, back from index 0 gives
    // (0 + 3) % 4 = 3.
    const long i = ((it - order.begin()) + (backwards ? n - 1 : 1)) % n;
    return order[static_cast<size_t>(i)];
}

UiSelectable* UiNavigation::neighbour(const UiLayer& layer, const UiSelectable& from, ScreenDirection direction) {
    const Vec2 way = toVector(direction);
    const Vec2 origin = centreOf(from);
    UiSelectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (UiSelectable* s : tabOrder(layer)) {
        if (s == &from) continue;
        const Vec2 d = centreOf(*s) - origin;
        const float along = glm::dot(d, way);
        // Leaves out controls behind the origin or practically level with it.
        if (along <= 0.5f) continue;
        const float sideways = std::abs(d.x * way.y - d.y * way.x);
        // Going right, a control 100 along and 10 aside scores 120 and beats one 60 along and 40
        // aside, which scores 140. On a tie the earlier in Tab order stays.
        const float score = along + kSidewaysWeight * sideways;
        if (score < bestScore) {
            bestScore = score;
            best = s;
        }
    }
    return best;
}

bool UiNavigation::arrowKey(std::string_view key, ScreenDirection& direction) {
    if (key == "up") direction = ScreenDirection::Up;
    else if (key == "down") direction = ScreenDirection::Down;
    else if (key == "left") direction = ScreenDirection::Left;
    else if (key == "right") direction = ScreenDirection::Right;
    else return false;
    return true;
}

} // namespace sky
