#pragma once
#include "platform/Behaviour.h"
#include "platform/Entity.h"
#include "platform/Ref.h"

// Switches `activateThis` (and every object under it) on once more than `delay` seconds of scaled
// time have passed, and keeps it on every frame after that.
class activateWithDelay : public sky::Behaviour {
    SKY_COMPONENT(activateWithDelay, sky::Behaviour)
public:
    sky::Ref<sky::Entity> activateThis;
    float delay = 2;
    // Seconds counted so far.
    float delayTime = 0;

    void update() override;
};
