#pragma once
#include "platform/Behaviour.h"
#include "platform/Entity.h"
#include "platform/Ref.h"

class HumanAI;

// The floating health bar over a human AI's head: the frame turns to the camera and the bar's
// local x scale follows the health. It goes for good when the AI dies.
class AI_Health : public sky::Behaviour {
    SKY_COMPONENT(AI_Health, sky::Behaviour)
public:
    // Taken at start from the same object when not set.
    sky::Ref<HumanAI> AI;
    sky::Ref<sky::Entity> HealthBG;
    sky::Ref<sky::Entity> HealthBar;

    void start() override;
    void update() override;
};
