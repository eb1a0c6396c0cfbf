/*
 * Turns the area's configuration into live waypoints and picks the next one to visit. The list is
 * rebuilt on each call, so an index is a position among the waypoints alive at that moment and can
 * shift when one disappears.
 */
#include "platform/character/WaypointArea.h"

#include "platform/Engine.h"
#include "platform/Entity.h"

namespace sky::kit {

SKY_METHODS(WaypointArea) {}

std::vector<Transform*> WaypointArea::points() const {
    std::vector<Transform*> out;
    // A list that was set but whose entries are all gone gives no points; it doesn't fall back to
    // the children.
    if (!waypoints.empty()) {
        for (const Ref<Transform>& w : waypoints)
            if (Transform* t = w.get()) out.push_back(t);
        return out;
    }
    for (Transform* child : transform().children()) out.push_back(child);
    return out;
}

std::vector<Transform*> WaypointArea::subPoints(int waypoint) const {
    const auto all = points();
    if (waypoint < 0 || waypoint >= static_cast<int>(all.size())) return {};
    return all[static_cast<size_t>(waypoint)]->children();
}

bool WaypointArea::hasSubPoints() const {
    for (Transform* w : points())
        if (w->childCount() > 0) return true;
    return false;
}

int WaypointArea::next(int current) const {
    const int n = static_cast<int>(points().size());
    if (n == 0) return -1;
    if (randomOrder && n > 1) {
        if (current < 0 || current >= n) return sky::engine().random.range(0, n);
        // Never the same waypoint twice in a row: the AI would stand still.
        const int pick = sky::engine().random.range(0, n - 1);
        // Drawing from one fewer and stepping over `current` keeps the others equally likely: with
        // 4 waypoints and current 1, picks 0, 1, 2 become 0, 2, 3.
        return pick >= current ? pick + 1 : pick;
    }
    return (current + 1) % n;
}

} // namespace sky::kit
