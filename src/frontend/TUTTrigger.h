#pragma once
#include "platform/Behaviour.h"

// A place the tutorial sends the player to: the hero standing in its trigger, the first time only,
// lets the current step go on and switches off the marker it belongs to (its parent).
class TUTTrigger : public sky::Behaviour {
    SKY_COMPONENT(TUTTrigger, sky::Behaviour)
public:
    bool Done = false;

    void onTriggerStay(sky::Collider& other) override;
};
