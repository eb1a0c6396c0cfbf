#pragma once
#include "platform/Behaviour.h"
#include "platform/Ref.h"

class HumanAI;

// Something a human AI carries (a gun, a hat) that falls off as a loose physical object on the
// first frame its AI is arrested or dead, and stays down.
class AIAttachment : public sky::Behaviour {
    SKY_COMPONENT(AIAttachment, sky::Behaviour)
public:
    // Found at start in the parents when not set.
    sky::Ref<HumanAI> AI;
    bool Attached = true;

    void start() override;
    void update() override;
    void DeAttach();
};
