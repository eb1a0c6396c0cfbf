/*
 * Turns an animator state's normalized time into a hit window on the MeleeFighter of the same
 * entity. Entry resets the window and reports the attack's start, updates open and close the
 * window, and exit reports the end. With a HeroController on the entity, progress also goes to
 * statics that all instances share.
 */
#include "platform/character/AttackStateHook.h"

#include <cmath>

#include "platform/Entity.h"
#include "platform/animation/Animator.h"
#include "platform/animation/StateInfo.h"
#include "platform/character/HeroController.h"
#include "platform/character/MeleeFighter.h"

namespace sky::kit {

// Only the hero's attacks feed the attack-button gate; a thug's punch must not lock the buttons.
bool AttackStateHook::publishes(const Animator& animator) {
    return animator.attached() && animator.entity().getComponent<HeroController>() != nullptr;
}

void AttackStateHook::onStateEnter(Animator& animator, const StateInfo&) {
    open_ = false;
    openedPass_ = -1;
    if (publishes(animator)) {
        attackProgress = 0;
        attackInputUsed = true;
    }
    if (auto* f = animator.entity().getComponent<MeleeFighter>()) f->attackStarted();
}

void AttackStateHook::onStateUpdate(Animator& animator, const StateInfo& info) {
    const float whole = std::floor(info.normalizedTime);
    const float t = info.normalizedTime - whole;
    if (publishes(animator)) attackProgress = t;
    auto* f = animator.entity().getComponent<MeleeFighter>();
    if (!f) return;
    const int pass = static_cast<int>(whole);
    // Closing comes before opening, and a new pass closes too: with the default window, a loop
    // that jumps from 1.5 to 2.4 never shows a time past hitEnd, yet the old window is closed and
    // a new one opened.
    if (open_ && (t >= hitEnd || pass != openedPass_)) {
        open_ = false;
        f->closeHitWindow();
    }
    // A state that does not loop plays one pass; later passes only hold its last pose.
    if (!info.loop && pass > 0) return;
    // Remembering the pass allows one opening per pass.
    if (!open_ && pass != openedPass_ && t >= hitStart && t < hitEnd) {
        open_ = true;
        openedPass_ = pass;
        DamageRecord record = damage;
        if (record.attackName.empty()) record.attackName = attackName;
        f->openHitWindow(bodyParts, record);
    }
}

void AttackStateHook::onStateExit(Animator& animator, const StateInfo&) {
    open_ = false;
    if (publishes(animator)) {
        attackProgress = 0;
        attackInputUsed = false;
    }
    if (auto* f = animator.entity().getComponent<MeleeFighter>()) f->attackEnded();
}

} // namespace sky::kit
