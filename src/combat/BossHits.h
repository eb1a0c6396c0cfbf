#pragma once
// What the boss attacks share: telling the hero's collider and hurting him through his controller.
#include "platform/Entity.h"
#include "platform/character/DamageRecord.h"
#include "platform/character/HeroController.h"
#include "platform/physics/Collider.h"

namespace bosshits {

inline bool isHero(const sky::Collider& c) { return c.entity().compareTag("Player"); }

// With a hit reaction; a collider without the hero's controller above it is skipped.
inline void hurtHero(const sky::Entity& hero, const sky::kit::DamageRecord& damage) {
    if (auto* controller = hero.getComponentInParent<sky::kit::HeroController>()) controller->takeDamage(damage, true);
}
inline void hurtHero(const sky::Collider& c, const sky::kit::DamageRecord& damage) { hurtHero(c.entity(), damage); }

} // namespace bosshits
