#pragma once
#include <string>

#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Transform.h"

namespace sky::kit {

// One hit: how much, from whom, where, and which reaction it asks for.
struct DamageRecord {
    int damageValue = 15;
    Ref<Transform> sender;
    Vec3 hitPosition{0};
    int reactionId = 0;
    int recoilId = 0;
    int staminaBlockCost = 5;
    float staminaRecoveryDelay = 1;
    bool ignoreDefense = false;
    bool activeRagdoll = false;
    std::string attackName;

    DamageRecord() = default;
    // Keeps every other field at its default.
    explicit DamageRecord(int amount) : damageValue(amount) {}
};

} // namespace sky::kit
