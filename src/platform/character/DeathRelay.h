#pragma once
#include "platform/Behaviour.h"
#include "platform/SceneEvent.h"

namespace sky::kit {

// A death event on an object, for listeners that cannot know which kind of character dies there
// (spawners, objectives). The kit's characters raise the relay on their own entity when they die;
// the scene may also bind any other death event to relayDeath().
class DeathRelay : public Behaviour {
    SKY_COMPONENT(DeathRelay, Behaviour)
public:
    SceneEvent onDead;

    void relayDeath();
    // Raises the relay on `e` when it carries one; returns whether it did.
    static bool relayOn(Entity& e);
};

} // namespace sky::kit
