/*
 * Plugs show() into BrawlerAi's damage hook, where it passes each record to the feedback
 * components of the struck entity.
 */
#include "combat/AiHitFeedback.h"

#include "combat/OutlineOnHit.h"
#include "combat/ShowDamageText.h"
#include "platform/character/BrawlerAi.h"

void AiHitFeedback::install() {
    if (!sky::kit::BrawlerAi::damageFeedback) sky::kit::BrawlerAi::damageFeedback = &AiHitFeedback::show;
}

void AiHitFeedback::show(sky::kit::BrawlerAi& ai, const sky::kit::DamageRecord& damage) {
    // Either component may be missing; the other still responds.
    if (auto* outline = ai.entity().getComponent<OutlineOnHit>()) outline->ShowOutLine();
    if (auto* text = ai.entity().getComponent<ShowDamageText>()) text->ShowText(damage.damageValue, damage.hitPosition);
}
