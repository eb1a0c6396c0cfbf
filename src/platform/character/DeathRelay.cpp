/*
 * Lets a death reach listeners through one event whatever died: relayOn raises every relay found
 * on an entity and reports whether there was one.
 */
#include "platform/character/DeathRelay.h"

#include "platform/Entity.h"

namespace sky::kit {

SKY_METHODS(DeathRelay) { m.add("RelayDeath", &DeathRelay::relayDeath); }

void DeathRelay::relayDeath() { onDead.raise(); }

bool DeathRelay::relayOn(Entity& e) {
    bool any = false;
    for (DeathRelay* r : e.getComponents<DeathRelay>()) {
        r->relayDeath();
        any = true;
    }
    return any;
}

} // namespace sky::kit
