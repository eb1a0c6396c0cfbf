#pragma once
#include "platform/character/DamageRecord.h"

namespace sky::kit {

// Anything that can be hurt. Delivery finds receivers among an entity's components.
class DamageReceiver {
public:
    virtual ~DamageReceiver() = default;
    virtual void takeDamage(const DamageRecord& damage, bool hitReaction = true) = 0;
};

} // namespace sky::kit
