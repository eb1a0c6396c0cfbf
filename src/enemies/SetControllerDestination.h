#pragma once
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/Transform.h"

// Walks the hero to a sequence of points, one point per call (scripted scenes call it from their
// events), through the hero input's own move-to steering.
class SetControllerDestination : public sky::Behaviour {
    SKY_COMPONENT(SetControllerDestination, sky::Behaviour)
public:
    // Index of the next point.
    int currentDest = 0;
    std::vector<sky::Ref<sky::Transform>> dest;

    // Sends the hero to the next point; once every point is handed out it does nothing.
    void SetDestination();
};
