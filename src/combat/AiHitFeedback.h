#pragma once

namespace sky::kit {
class BrawlerAi;
struct DamageRecord;
}

// Shows every hit on an enemy driven by the kit's melee AI: the rim flash and the damage number of
// the enemy's OutlineOnHit and ShowDamageText, through the kit's damage hook.
class AiHitFeedback {
public:
    AiHitFeedback() = delete;
    // Sets the kit's hook unless something has set it already; the feedback behaviours call it
    // when they wake.
    static void install();
    static void show(sky::kit::BrawlerAi& ai, const sky::kit::DamageRecord& damage);
};
