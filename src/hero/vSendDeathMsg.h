#pragma once
#include <string>

#include "platform/Behaviour.h"

// On an enemy: tells its spawner and any objective listener above it about its death, by a
// message sent up the parent chain (this object first).
//
// Scene wiring: the enemy's death event to SendDeathMSG.
class vSendDeathMsg : public sky::Behaviour {
    SKY_COMPONENT(vSendDeathMsg, sky::Behaviour)
public:
    std::string MSG = "OnEnemyDeath";

    void SendDeathMSG();
};
