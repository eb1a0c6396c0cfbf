#pragma once
#include "platform/Behaviour.h"

// Every four seconds puts the enemy back at a fixed local height, so one that sank into the
// ground or rose off it returns to its spawner's plane.
class bugAttackRemover : public sky::Behaviour {
    SKY_COMPONENT(bugAttackRemover, sky::Behaviour)
public:
    static constexpr float kInterval = 4;

    // Local height to restore (relative to the parent); the spawner sets its own.
    float correctValue = 17.3f;

    void start() override;
    void reposion();
};
