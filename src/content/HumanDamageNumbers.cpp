/*
 * Compares the human's health with the previous frame's and turns a drop into a number and an
 * outline flash.
 */
#include "content/HumanDamageNumbers.h"

#include <cmath>

#include "combat/OutlineOnHit.h"
#include "combat/ShowDamageText.h"
#include "enemies/HumanAI.h"
#include "platform/Entity.h"

SKY_METHODS(HumanDamageNumbers) {}

void HumanDamageNumbers::update() {
    HumanAI* ai = AI.get();
    if (!ai) return;
    const float health = ai->Health.Health;
    const float before = *lastHealth;
    *lastHealth = health;
    // A negative earlier value counts as no reading yet. Healing shows nothing but is stored, so
    // the next loss is measured from the healed value.
    if (before < 0 || health >= before) return;
    // A fall from 100 to 87.6 shows 12.
    const int shown = static_cast<int>(std::lround(before - health));
    if (auto* text = entity().getComponent<ShowDamageText>())
        text->ShowText(shown, transform().position() + sky::Vec3(0, kNumberHeight, 0));
    if (auto* outline = entity().getComponent<OutlineOnHit>()) outline->ShowOutLine();
}
