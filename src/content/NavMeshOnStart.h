#pragma once
#include "platform/Behaviour.h"

// Bakes the scene's navigation mesh again at start, after the environment manager beside it has
// left only the current level's environment on: the levels' environments share one place, so a
// mesh of all of them would carve every level's paths around the others' buildings.
class NavMeshOnStart : public sky::Behaviour {
    SKY_COMPONENT(NavMeshOnStart, sky::Behaviour)
public:
    void start() override;
};
