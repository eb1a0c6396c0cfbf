/*
 * Tells whether an entity is dead by asking the components that carry a death flag in turn; an
 * entity with none of them counts as alive.
 */
#include "platform/character/Vitals.h"

#include "platform/Entity.h"
#include "platform/character/BrawlerAi.h"
#include "platform/character/HealthPool.h"
#include "platform/character/HeroController.h"

namespace sky::kit {

bool Vitals::isDead(const Entity& e) {
    if (auto* h = e.getComponent<HeroController>(); h && h->isDead) return true;
    if (auto* a = e.getComponent<BrawlerAi>(); a && a->isDead) return true;
    if (auto* p = e.getComponent<HealthPool>(); p && p->isDead) return true;
    return false;
}

} // namespace sky::kit
