#pragma once
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/Transform.h"

// Places the cut-scene camera for the level being played: at TargetPoints[LEVELNO].
class PositonCutSceneCam : public sky::Behaviour {
    SKY_COMPONENT(PositonCutSceneCam, sky::Behaviour)
public:
    // One per level index, 0 to 4.
    std::vector<sky::Ref<sky::Transform>> TargetPoints;

    void SetPosition(sky::Transform* t);

    void awake() override;
};
