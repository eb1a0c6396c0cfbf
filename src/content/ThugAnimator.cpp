/*
 * Builds the thug's state machine: idle, walk and run driven by "Speed", three attacks, two hit
 * reactions, a webbed state and death. The attacks start from the three movement states, while
 * reactions, webbing and death can interrupt any state, with priorities and conditions deciding
 * between them. thugAnimator shares one controller among its callers.
 */
#include "content/ThugAnimator.h"

#include <string>

#include "combat/GainRage.h"
#include "enemies/WebbedLock.h"
#include "platform/animation/AnimatorController.h"
#include "platform/character/AttackStateHook.h"

namespace content {

namespace {

using sky::AnimatorController;

// Four landed blows, one full combo, fill the hero's rage meter.
constexpr float kRagePerBlow = 25;

// Adds one attack state with its hit window, and a way in from each movement state. `id` serves
// twice: as the "AttackID" that selects the attack and as the reaction the blow causes.
void attack(AnimatorController& c, const std::string& name, float length, int id, int damage, const char* part,
            float from, float to) {
    auto& hook = c.addState(name, length).withTag("Attack").addHook<sky::kit::AttackStateHook>();
    hook.hitStart = from;
    hook.hitEnd = to;
    hook.bodyParts = {part};
    hook.damage = sky::kit::DamageRecord(damage);
    hook.damage.reactionId = id;
    hook.attackName = name;
    for (const char* s : {"Idle", "Walk", "Run"})
        c.addTransition(s, name).whenTrigger("WeakAttack").whenEquals("AttackID", static_cast<float>(id)).withPriority(10);
    // The way out leads to Idle even if the thug is still moving; a high "Speed" then takes him on
    // through Walk to Run.
    c.addTransition(name, "Idle").atExitTime(1.0f);
}

} // namespace

std::shared_ptr<sky::AnimatorController> makeThugAnimator() {
    auto c = std::make_shared<AnimatorController>("Thug");
    c->addFloat("Speed");
    c->addInt("AttackID");
    c->addTrigger("WeakAttack");
    c->addTrigger("StrongAttack");
    c->addInt("ReactionID");
    c->addTrigger("TriggerReaction");
    c->addInt("RecoilID");
    c->addTrigger("TriggerRecoil");
    c->addBool("isDead");
    // The webbed state set by the hero's web projectile.
    c->addBool("Nothing");

    c->addState("Idle", 2.0f, true);
    c->addState("Walk", 1.1f, true);
    c->addState("Run", 0.7f, true);
    // Both directions use the same threshold with strict comparisons, so a speed of exactly 0.2
    // keeps the current state.
    c->addTransition("Idle", "Walk").whenGreater("Speed", 0.2f);
    c->addTransition("Walk", "Idle").whenLess("Speed", 0.2f);
    c->addTransition("Walk", "Run").whenGreater("Speed", 2.5f);
    c->addTransition("Run", "Walk").whenLess("Speed", 2.5f);

    // Slow wind-ups: the hero can see the blow coming.
    attack(*c, "Punch_Hook", 0.9f, 1, 8, "RightHand", 0.45f, 0.65f);
    attack(*c, "Punch_Jab", 0.7f, 2, 6, "LeftHand", 0.4f, 0.6f);
    attack(*c, "Kick_Front", 1.0f, 3, 10, "RightFoot", 0.45f, 0.65f);

    // A blow of the hero's landed: it fills his rage meter a quarter.
    c->addState("Hit", 0.5f).addHook<GainRage>().valToGain = kRagePerBlow;
    c->addState("Hit_Recoil", 0.35f).addHook<GainRage>().valToGain = kRagePerBlow;
    c->addState("Death", 1.5f);
    // Bound by a web: stands stiff, neither walking nor fighting, until "Nothing" is cleared.
    c->addState("Webbed_Stunned", 1.0f, true).addHook<WebbedLock>();
    // Death has the highest priority and no transition out. The other any-state transitions
    // require "isDead" to be false, so none can pull a dead thug back up.
    c->addAnyStateTransition("Death").whenTrue("isDead").withPriority(100);
    c->addAnyStateTransition("Webbed_Stunned").whenTrue("Nothing").whenFalse("isDead").withPriority(60);
    // allowSelf lets a second blow restart the reaction while it is playing. A webbed thug does
    // not enter it, since "Nothing" must be false.
    c->addAnyStateTransition("Hit").whenTrigger("TriggerReaction").whenFalse("isDead").whenFalse("Nothing").allowSelf().withPriority(50);
    c->addAnyStateTransition("Hit_Recoil").whenTrigger("TriggerRecoil").whenFalse("isDead").whenFalse("Nothing").withPriority(49);
    c->addTransition("Hit", "Idle").atExitTime(1.0f);
    c->addTransition("Hit_Recoil", "Idle").atExitTime(1.0f);
    // The only way out for a living thug, as this state has no exit time.
    c->addTransition("Webbed_Stunned", "Idle").whenFalse("Nothing");
    c->setDefaultState("Idle");
    return c;
}

// The controller is built on the first call and kept for the whole run. It is const because every
// thug uses it; call makeThugAnimator for a separate one that can be changed.
std::shared_ptr<const sky::AnimatorController> thugAnimator() {
    static const std::shared_ptr<const sky::AnimatorController> shared = makeThugAnimator();
    return shared;
}

} // namespace content
