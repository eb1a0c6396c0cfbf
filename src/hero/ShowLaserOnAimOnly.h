#pragma once
#include "platform/Behaviour.h"
#include "platform/Ref.h"

namespace sky {
class Entity;
namespace kit {
class GunHandler;
}
}

// On a ranged weapon: its laser sight shows only while the hero's shooter manager aims.
class ShowLaserOnAimOnly : public sky::Behaviour {
    SKY_COMPONENT(ShowLaserOnAimOnly, sky::Behaviour)
public:
    sky::Ref<sky::Entity> laser;
    // The hero's; found at start (in this object's parents, else the scene's hero) when unset.
    sky::Ref<sky::kit::GunHandler> shooterManager;

    void start() override;
    void update() override;
};
