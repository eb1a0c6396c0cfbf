#include "content/BrawlerAnimator.h"

#include <string>
#include <vector>

#include "combat/GainRage.h"
#include "enemies/EnemyAttackBehavior.h"
#include "enemies/throwAnimManager.h"
#include "platform/animation/AnimatorController.h"

namespace content {

namespace {

using sky::AnimatorController;

// Four landed blows, one full combo, fill the hero's rage meter.
constexpr float kRagePerBlow = 25;
using sky::Vec3;

// States from which the brawler may start an attack or pick a stone up.
const std::vector<std::string> kStanding{"Idle", "WalkForward", "WalkBack"};

void parameters(AnimatorController& c) {
    c.addInt("locomotion");
    c.addTrigger("isAttacking");
    c.addInt("AttackID");
    c.addTrigger("pickUpObj");
    c.addBool("isDead");
    c.addInt("ReactionID");
    c.addTrigger("isReacting");
    c.addInt("RecoilID");
    c.addTrigger("TriggerRecoil");
    c.addTrigger("ResetState");
    // The webbed state set by the hero's web projectile.
    c.addBool("Nothing");
}

void locomotion(AnimatorController& c) {
    c.addState("Idle", 2.0f, true);
    c.addState("WalkForward", 1.0f, true).withRootMotion({0, 0, 1.6f});
    c.addState("WalkBack", 1.1f, true).withRootMotion({0, 0, -1.2f});
    const struct {
        const char* state;
        int value;
    } paces[] = {{"Idle", 0}, {"WalkForward", 1}, {"WalkBack", -1}};
    for (const auto& from : paces)
        for (const auto& to : paces)
            if (from.value != to.value)
                c.addTransition(from.state, to.state).whenEquals("locomotion", static_cast<float>(to.value));
}

// An attack state entered from standing or walking on "isAttacking" with its id; a small lunge
// carries the blow onto a hero who stands at the edge of the brawler's reach.
sky::AnimatorState& attack(AnimatorController& c, const std::string& name, float length, int id, Vec3 lunge) {
    auto& state = c.addState(name, length).withTag("Attack").withRootMotion(lunge);
    for (const std::string& s : kStanding)
        c.addTransition(s, name).whenTrigger("isAttacking").whenEquals("AttackID", static_cast<float>(id)).withPriority(10);
    c.addTransition(name, "Idle").atExitTime(1.0f);
    return state;
}

void hits(sky::AnimatorState& state, int damage, int reaction, std::vector<int> limbs, float reach) {
    auto& hook = state.addHook<EnemyAttackBehavior>();
    hook.damage = sky::kit::DamageRecord(damage);
    hook.damage.reactionId = reaction;
    hook.BodyColliders.ColliderToOn = std::move(limbs);
    hook.AttackDistance = reach;
}

void attacks(AnimatorController& c) {
    hits(attack(c, "PunchRight", 0.9f, 0, {0, 0, 0.5f}), 8, 1, {1}, 1.0f);
    hits(attack(c, "PunchLeft", 0.8f, 1, {0, 0, 0.5f}), 6, 2, {0}, 1.0f);
    attack(c, "ThrowStone", 1.2f, 10, {0, 0, 0}).addHook<throwAnimManager>();
    // A leap across the three or four metres the jump choice keeps from the hero.
    // Every limb lands on its own: 5 each, 15 for the whole leap.
    hits(attack(c, "JumpAttack", 1.4f, 11, {0, 0, 2.5f}), 5, 3, {0, 1, 2}, 1.2f);

    c.addState("PickUp_Crouch", 0.8f);
    for (const std::string& s : kStanding) c.addTransition(s, "PickUp_Crouch").whenTrigger("pickUpObj").withPriority(20);
    c.addTransition("PickUp_Crouch", "Idle").atExitTime(1.0f);
}

void reactions(AnimatorController& c) {
    // A blow of the hero's landed: it fills his rage meter a quarter.
    c.addState("HitReaction", 0.5f).addHook<GainRage>().valToGain = kRagePerBlow;
    c.addState("HitRecoil", 0.4f).addHook<GainRage>().valToGain = kRagePerBlow;
    c.addState("Death", 1.5f);
    c.addState("Webbed_Stunned", 1.0f, true);
    c.addAnyStateTransition("Death").whenTrue("isDead").withPriority(100);
    c.addAnyStateTransition("Webbed_Stunned").whenTrue("Nothing").whenFalse("isDead").withPriority(60);
    c.addAnyStateTransition("HitReaction").whenTrigger("isReacting").whenFalse("isDead").whenFalse("Nothing").allowSelf().withPriority(50);
    c.addAnyStateTransition("HitRecoil").whenTrigger("TriggerRecoil").whenFalse("isDead").whenFalse("Nothing").allowSelf().withPriority(49);
    // "ResetState" comes with every hit: it ends the reaction at its end, not at once.
    for (const char* s : {"HitReaction", "HitRecoil"}) {
        c.addTransition(s, "Idle").whenTrigger("ResetState").atExitTime(1.0f).withPriority(1);
        c.addTransition(s, "Idle").atExitTime(1.0f);
    }
    c.addTransition("Webbed_Stunned", "Idle").whenFalse("Nothing");
}

} // namespace

std::shared_ptr<sky::AnimatorController> makeBrawlerAnimator() {
    auto c = std::make_shared<AnimatorController>("Brawler");
    parameters(*c);
    locomotion(*c);
    attacks(*c);
    reactions(*c);
    c->setDefaultState("Idle");
    return c;
}

std::shared_ptr<const sky::AnimatorController> brawlerAnimator() {
    static const std::shared_ptr<const sky::AnimatorController> shared = makeBrawlerAnimator();
    return shared;
}

} // namespace content
