/*
 * Extends the thug's controller with four special states and hands out one shared, read-only
 * result. Three states answer a trigger and play through once; the spin is held by a bool.
 */
#include "content/BossAnimator.h"

#include "effects/AnimateParticle.h"
#include "combat/RageAnimParticle.h"
#include "content/ThugAnimator.h"
#include "platform/animation/AnimatorController.h"

namespace content {

namespace {

// Above the thug's attacks and hit reactions, below its death and the web stun.
constexpr int kSpecialPriority = 55;

// Reachable from any state unless dead; returns to Idle after the full length, for example 4
// seconds for "LaserAttack".
void special(sky::AnimatorController& c, const char* state, const char* trigger, float length) {
    c.addState(state, length);
    c.addAnyStateTransition(state).whenTrigger(trigger).whenFalse("isDead").withPriority(kSpecialPriority);
    c.addTransition(state, "Idle").atExitTime(1.0f);
}

std::shared_ptr<sky::AnimatorController> makeBossAnimator() {
    std::shared_ptr<sky::AnimatorController> c = makeThugAnimator();
    c->addBool("RoundRobinAttack");
    for (const char* t : {"LaserAttack", "FreezeSpell", "Raged"}) c->addTrigger(t);
    c->addState("SpinAttack", 0.6f, true);
    // At 56 it outranks the other specials' 55 when both are ready.
    c->addAnyStateTransition("SpinAttack").whenTrue("RoundRobinAttack").whenFalse("isDead").withPriority(kSpecialPriority + 1);
    // Bound to the bool rather than an exit time, so the spin lasts as long as the attack does.
    c->addTransition("SpinAttack", "Idle").whenFalse("RoundRobinAttack");
    special(*c, "FreezeCast", "FreezeSpell", 1.2f);
    special(*c, "LaserAttack", "LaserAttack", 4.0f);
    c->findState("LaserAttack")->addHook<AnimateParticle>();
    special(*c, "Enraged", "Raged", 1.5f);
    c->findState("Enraged")->addHook<RageAnimParticle>();
    return c;
}

} // namespace

std::shared_ptr<const sky::AnimatorController> bossAnimator() {
    // Built on the first call and kept for the rest of the run.
    static const std::shared_ptr<const sky::AnimatorController> shared = makeBossAnimator();
    return shared;
}

} // namespace content
