#pragma once
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Ref.h"

namespace sky::kit {

// Where a melee AI patrols: a list of waypoints (the area's children unless set), each with its
// own sub-points (the waypoint's children) to wander between before moving on.
class WaypointArea : public Behaviour {
    SKY_COMPONENT(WaypointArea, Behaviour)
public:
    std::vector<Ref<Transform>> waypoints;
    // Visit the waypoints in random order (the engine's seeded generator) instead of in turn.
    bool randomOrder = false;
    // Seconds spent at each waypoint and at each sub-point.
    float waitAtWaypoint = 1.5f;
    float waitAtSubPoint = 0.8f;

    std::vector<Transform*> points() const;
    std::vector<Transform*> subPoints(int waypoint) const;
    bool hasSubPoints() const;
    // The waypoint to visit after `current` (-1: the first).
    int next(int current) const;
};

} // namespace sky::kit
