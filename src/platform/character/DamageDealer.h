#pragma once
#include "platform/character/DamageRecord.h"

namespace sky {
class Collider;
class Entity;
}

namespace sky::kit {

// Hands damage records to the damage receivers of an object.
class DamageDealer {
public:
    // Gives `damage` to every damage receiver among the entity's components, enabled or not.
    // Returns how many received it.
    static int deliver(Entity& target, const DamageRecord& damage, bool hitReaction = true);
    // The entity that answers for a hit on `hit`: itself when it carries a receiver, otherwise the
    // nearest ancestor that does; null when there is none.
    static Entity* receiverOwner(Entity& hit);
    // The same for a collider: its entity, then the entity of its rigid body, then the ancestors.
    static Entity* receiverOwner(Collider& hit);
    static bool hasReceiver(const Entity& e);
};

} // namespace sky::kit
