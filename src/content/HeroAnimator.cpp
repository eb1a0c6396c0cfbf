#include "content/HeroAnimator.h"

#include <string>
#include <vector>

#include "combat/LoseRage.h"
#include "combat/MoveManager.h"
#include "combat/ResetAttack.h"
#include "content/HeroSwingWiring.h"
#include "content/HideRageOnExit.h"
#include "content/StopRootMotionOnExit.h"
#include "content/SwingStates.h"
#include "hero/ChangeCamStateOnEnd.h"
#include "hero/ChangeCamStateOnStart.h"
#include "hero/FlyRootMotion.h"
#include "hero/UseAnimIK.h"
#include "platform/animation/AnimatorController.h"
#include "platform/character/AttackStateHook.h"

namespace content {

namespace {

using sky::AnimatorController;
using sky::Vec3;
using sky::kit::AttackStateHook;

// States the hero stands or moves in on the ground: where jumps, attacks and climbs start.
const std::vector<std::string> kGroundStates{"Idle", "Walk", "Run", "Land"};
// Every state a climb may start from (a zip or a swing ends on a wall too).
const std::vector<std::string> kClimbEntries = [] {
    std::vector<std::string> s{"Idle", "Walk", "Run", "Land", "Jump", "Fall", "WebShoot", "ZipShoot", "ZipFly"};
    s.insert(s.end(), swingStateNames().begin(), swingStateNames().end());
    return s;
}();

// Where a rage set may start: on the ground, in any blow or in a hit reaction.
const std::vector<std::string> kRageEntries{"Idle", "Walk", "Run", "Land", "Punch_Jab", "Punch_Cross", "Kick_Round",
                                            "Attack2_Uppercut", "Combo1_PunchRight", "Combo2_PunchLeft", "Combo3_KickRight",
                                            "Combo4_KickLeft", "Combo5_Uppercut", "Combo6_SpinKick", "Heavy_Kick", "Hit",
                                            "Hit_Recoil"};

void parameters(AnimatorController& c) {
    // Kept by the character kit.
    c.addBool("IsGrounded", true);
    c.addFloat("GroundDistance");
    c.addFloat("InputMagnitude");
    c.addFloat("VerticalVelocity");
    c.addBool("isDead");
    c.addTrigger("Jump");
    c.addInt("AttackID");
    c.addTrigger("WeakAttack");
    c.addTrigger("StrongAttack");
    c.addInt("ReactionID");
    c.addTrigger("TriggerReaction");
    c.addInt("RecoilID");
    c.addTrigger("TriggerRecoil");
    c.addBool("IsAiming");
    c.addTrigger("Shoot");
    c.addTrigger("Reload");
    // Shared by the game's scripts.
    c.addBool("Swing");
    c.addBool("isClimbing");
    c.addBool("isFlying");
    c.addBool("FallingFromSwing");
    c.addBool("OnFlip");
    c.addBool("IsJumping");
    c.addBool("RageCombo");
    c.addTrigger("WebShoot");
    c.addTrigger("WebShootFly");
    c.addTrigger("doSwing");
    c.addTrigger("Button1");
    c.addTrigger("Button2");
    c.addTrigger("RageStart");
    c.addTrigger("DiveLeft");
    c.addTrigger("DiveRight");
    c.addInt("id");
    c.addInt("ClimbOutID");
    c.addInt("Rage_ID");
    c.addFloat("ClimbInput");
    c.addFloat("MoveSet_ID");
    c.addFloat("RageVal");
}

void locomotion(AnimatorController& c) {
    c.addState("Idle", 2.0f, true);
    c.addState("Walk", 1.0f, true);
    c.addState("Run", 0.7f, true);
    c.addTransition("Idle", "Walk").whenGreater("InputMagnitude", 0.05f);
    c.addTransition("Walk", "Idle").whenLess("InputMagnitude", 0.05f);
    c.addTransition("Walk", "Run").whenGreater("InputMagnitude", 0.7f);
    c.addTransition("Run", "Walk").whenLess("InputMagnitude", 0.7f);

    c.addState("Jump", 0.45f);
    c.addState("Fall", 0.8f, true);
    c.addState("Land", 0.25f);
    for (const std::string& s : kGroundStates) {
        c.addTransition(s, "Jump").whenTrigger("Jump").withPriority(20);
        // Walking off a ledge.
        c.addTransition(s, "Fall").whenFalse("IsGrounded").whenGreater("GroundDistance", 0.5f).withPriority(5);
    }
    c.addTransition("Jump", "Land").whenTrue("IsGrounded").atExitTime(0.3f);
    c.addTransition("Jump", "Fall").whenFalse("IsGrounded").atExitTime(1.0f);
    c.addTransition("Fall", "Land").whenTrue("IsGrounded");
    c.addTransition("Land", "Walk").whenGreater("InputMagnitude", 0.05f).atExitTime(0.5f);
    c.addTransition("Land", "Idle").atExitTime(1.0f);
}

AttackStateHook& attack(AnimatorController& c, const std::string& name, float length, int damage, int reaction,
                        std::vector<std::string> parts, float from = 0.3f, float to = 0.6f) {
    auto& state = c.addState(name, length).withTag("Attack");
    auto& hook = state.addHook<AttackStateHook>();
    hook.hitStart = from;
    hook.hitEnd = to;
    hook.bodyParts = std::move(parts);
    hook.damage = sky::kit::DamageRecord(damage);
    hook.damage.reactionId = reaction;
    hook.attackName = name;
    c.addTransition(name, "Idle").atExitTime(1.0f);
    return hook;
}

// One rage move set: a roar (the presentation starts: "Show"), a blow, and the finisher that
// spends the meter and ends the set ("Hide" near its end). "RageStart" with "RageCombo" set and
// the set's "Rage_ID" starts it; the sets cannot be knocked out of by hits (see reactions).
void rageSet(AnimatorController& c, int n, const std::string& blow, const std::string& finisher, std::vector<std::string> blowParts,
             std::vector<std::string> finisherParts) {
    const std::string roar = "Rage" + std::to_string(n) + "_Roar";
    auto& start = c.addState(roar, 0.6f).withTag("Rage");
    start.addHook<ResetAttack>();
    start.addHook<HideRageOnExit>();
    start.addEvent(0.05f, "Show");
    // Not from the rage states themselves: the combo's reset fires "RageStart" too, which must not
    // start the set over.
    for (const std::string& from : kRageEntries)
        c.addTransition(from, roar)
            .whenTrigger("RageStart")
            .whenTrue("RageCombo")
            .whenEquals("Rage_ID", static_cast<float>(n))
            .whenFalse("isDead")
            .withPriority(30);
    attack(c, blow, 1.0f, 40, 20 + n, std::move(blowParts), 0.15f, 0.85f);
    c.findState(blow)->addHook<HideRageOnExit>();
    attack(c, finisher, 0.9f, 40, 20 + n, std::move(finisherParts), 0.3f, 0.7f);
    auto& last = *c.findState(finisher);
    last.addHook<LoseRage>();
    last.addHook<ResetAttack>();
    last.addHook<HideRageOnExit>();
    last.addEvent(0.95f, "Hide");
    c.addTransition(roar, blow).atExitTime(1.0f).withPriority(2);
    c.addTransition(blow, finisher).atExitTime(1.0f).withPriority(2);
}

void rageMoves(AnimatorController& c) {
    rageSet(c, 1, "Rage1_Flurry", "Rage1_Slam", {"RightHand", "LeftHand"}, {"RightHand", "LeftHand", "RightFoot"});
    rageSet(c, 2, "Rage2_SpinKick", "Rage2_Uppercut", {"RightFoot", "LeftFoot"}, {"RightHand", "LeftHand"});
}

void melee(AnimatorController& c) {
    // The kit's own chain, used while no combo move is chosen ("id" 0): jab, cross, kick.
    attack(c, "Punch_Jab", 0.55f, 20, 1, {"RightHand"});
    attack(c, "Punch_Cross", 0.6f, 20, 2, {"LeftHand"});
    attack(c, "Kick_Round", 0.75f, 30, 3, {"RightFoot"}, 0.35f, 0.65f);
    for (const std::string& s : kGroundStates)
        c.addTransition(s, "Punch_Jab").whenTrigger("WeakAttack").whenEquals("id", 0).whenTrue("IsGrounded").withPriority(10);
    // Ahead of each attack's way back to idle, so a queued blow follows on.
    c.addTransition("Punch_Jab", "Punch_Cross").whenTrigger("WeakAttack").whenEquals("id", 0).atExitTime(0.5f).withPriority(1);
    c.addTransition("Punch_Cross", "Kick_Round").whenTrigger("WeakAttack").whenEquals("id", 0).atExitTime(0.5f).withPriority(1);
    c.addTransition("Kick_Round", "Punch_Jab").whenTrigger("WeakAttack").whenEquals("id", 0).atExitTime(0.6f).withPriority(1);

    // Attack2: "Button2" with its weak attack and no combo move chosen plays an uppercut.
    attack(c, "Attack2_Uppercut", 0.7f, 25, 5, {"RightHand", "LeftHand"}, 0.3f, 0.6f);
    for (const std::string& s : kGroundStates)
        c.addTransition(s, "Attack2_Uppercut").whenTrigger("WeakAttack").whenTrigger("Button2").whenEquals("id", 0).withPriority(11);

    // The game's combo moves 1..6, chosen by "id" before each weak attack; each advances the
    // combo position.
    struct Move {
        const char* name;
        float length;
        int damage;
        std::vector<std::string> parts;
    };
    const Move moves[] = {{"Combo1_PunchRight", 0.6f, 20, {"RightHand"}},
                          {"Combo2_PunchLeft", 0.6f, 20, {"LeftHand"}},
                          {"Combo3_KickRight", 0.75f, 25, {"RightFoot"}},
                          {"Combo4_KickLeft", 0.75f, 25, {"LeftFoot"}},
                          {"Combo5_Uppercut", 0.8f, 30, {"RightHand", "LeftHand"}},
                          {"Combo6_SpinKick", 0.9f, 30, {"RightFoot", "LeftFoot"}}};
    int id = 1;
    for (const Move& m : moves) {
        attack(c, m.name, m.length, m.damage, id, m.parts);
        auto& move = *c.findState(m.name);
        move.addHook<MoveManager>();
        // A press of Attack2 that a combo move took must not play the uppercut later.
        move.addHook<ResetAttack>();
        c.addAnyStateTransition(m.name)
            .whenTrigger("WeakAttack")
            .whenEquals("id", static_cast<float>(id))
            .whenTrue("IsGrounded")
            .whenFalse("isDead")
            .whenFalse("RageCombo")
            .allowSelf()
            .withPriority(10);
        ++id;
    }

    attack(c, "Heavy_Kick", 0.9f, 35, 4, {"RightFoot", "LeftFoot"}, 0.4f, 0.7f);
    for (const std::string& s : kGroundStates) c.addTransition(s, "Heavy_Kick").whenTrigger("StrongAttack").withPriority(10);
    rageMoves(c);
}

void reactions(AnimatorController& c) {
    c.addState("Hit", 0.45f);
    c.addState("Hit_Recoil", 0.35f);
    c.addState("Death", 1.5f);
    c.addAnyStateTransition("Death").whenTrue("isDead").withPriority(100);
    // A rage set plays through the blows it takes.
    c.addAnyStateTransition("Hit").whenTrigger("TriggerReaction").whenFalse("isDead").whenFalse("isClimbing").whenFalse("RageCombo").withPriority(50);
    c.addAnyStateTransition("Hit_Recoil").whenTrigger("TriggerRecoil").whenFalse("isDead").whenFalse("RageCombo").withPriority(49);
    c.addTransition("Hit", "Idle").atExitTime(1.0f);
    c.addTransition("Hit_Recoil", "Idle").atExitTime(1.0f);

    // The roll carries the hero: a dive out of a laser's way.
    c.addState("RollLeft", 0.7f).withRootMotion({-5, 0, 0}).addHook<FlyRootMotion>().Action = RootAction::Enable_Disable;
    c.addState("RollRight", 0.7f).withRootMotion({5, 0, 0}).addHook<FlyRootMotion>().Action = RootAction::Enable_Disable;
    c.addAnyStateTransition("RollLeft").whenTrigger("DiveLeft").whenFalse("isDead").withPriority(40);
    c.addAnyStateTransition("RollRight").whenTrigger("DiveRight").whenFalse("isDead").withPriority(40);
    c.addTransition("RollLeft", "Idle").atExitTime(1.0f);
    c.addTransition("RollRight", "Idle").atExitTime(1.0f);
}

void camera(sky::AnimatorState& state, const char* onStart, const char* onEnd = nullptr) {
    if (onStart) state.addHook<ChangeCamStateOnStart>().state = onStart;
    if (onEnd) state.addHook<ChangeCamStateOnEnd>().state = onEnd;
}

void webAndSwing(AnimatorController& c) {
    // The web ball at an enemy: the arm thrown toward the target, the ball leaving at 0.6 s.
    c.addState("WebShoot", 0.8f);
    c.addAnyStateTransition("WebShoot").whenTrigger("WebShoot").whenFalse("isDead").whenFalse("isFlying").withPriority(15);
    c.addTransition("WebShoot", "Idle").atExitTime(1.0f);

    // The zip: the web goes up from the raised hand (the line shows at 1 s), the pull starts at
    // 2 s and the hero flies until the web shooter lets go.
    auto& shoot = c.addState("ZipShoot", 2.0f);
    shoot.addHook<UseAnimIK>();
    auto& fly = c.addState("ZipFly", 1.0f, true);
    camera(fly, "Zip");
    c.addAnyStateTransition("ZipShoot").whenTrigger("WebShootFly").whenFalse("isDead").withPriority(35);
    c.addTransition("ZipShoot", "ZipFly").whenTrue("isFlying").atExitTime(1.0f);
    c.addTransition("ZipShoot", "Fall").whenFalse("isFlying").withPriority(1);
    c.addTransition("ZipFly", "Fall").whenFalse("isFlying").withPriority(1);

    addSwingStates(c);
}

void climbing(AnimatorController& c) {
    // The climb manager moves the hero by the magnitude of these states' root motion.
    c.addState("ClimbIdle", 1.0f, true);
    c.addState("ClimbUp", 0.8f, true).withRootMotion({0, 1.2f, 0});
    c.addState("ClimbDown", 0.8f, true).withRootMotion({0, -1.2f, 0});
    // Over the top (the climb manager turns root motion on): 2.1 m straight up, so the feet clear
    // the edge before they pass over the roof (the ground check would take a roof just under
    // the feet for the foot of the wall), then 1.1 m on, crouched and sinking a little, onto the
    // roof. Both move up or down: a state without vertical motion would keep the rise going.
    c.addState("ClimbOutTop", 0.8f).withRootMotion({0, 2.6f, 0});
    auto& onto = c.addState("MantleCrouch", 0.6f).withRootMotion({0, -0.3f, 1.8f});
    onto.addHook<StopRootMotionOnExit>();
    camera(onto, nullptr, "Default");
    auto& drop = c.addState("ClimbDropBottom", 0.5f);
    camera(drop, nullptr, "Default");
    // The climb button let go of the wall.
    auto& letGo = c.addState("LetGoFall", 0.3f);
    camera(letGo, "Default");
    for (const std::string& s : kClimbEntries) c.addTransition(s, "ClimbIdle").whenTrue("isClimbing").withPriority(45);
    c.addTransition("ClimbIdle", "ClimbUp").whenGreater("ClimbInput", 0.1f);
    c.addTransition("ClimbIdle", "ClimbDown").whenLess("ClimbInput", -0.1f);
    c.addTransition("ClimbUp", "ClimbIdle").whenLess("ClimbInput", 0.1f);
    c.addTransition("ClimbDown", "ClimbIdle").whenGreater("ClimbInput", -0.1f);
    for (const char* s : {"ClimbIdle", "ClimbUp", "ClimbDown"}) {
        c.addTransition(s, "ClimbOutTop").whenFalse("isClimbing").whenEquals("ClimbOutID", 1).withPriority(3);
        c.addTransition(s, "ClimbDropBottom").whenFalse("isClimbing").whenEquals("ClimbOutID", 2).withPriority(2);
        c.addTransition(s, "LetGoFall").whenFalse("isClimbing").withPriority(1);
    }
    c.addTransition("ClimbOutTop", "MantleCrouch").atExitTime(1.0f);
    c.addTransition("MantleCrouch", "Idle").atExitTime(1.0f);
    c.addTransition("ClimbDropBottom", "Idle").atExitTime(1.0f);
    c.addTransition("LetGoFall", "Fall").atExitTime(1.0f);
}

void shooting(AnimatorController& c) {
    c.addState("Aim", 1.0f, true);
    c.addState("Aim_Shoot", 0.25f);
    c.addState("Aim_Reload", 1.2f);
    for (const std::string& s : kGroundStates) c.addTransition(s, "Aim").whenTrue("IsAiming").withPriority(8);
    c.addTransition("Aim", "Idle").whenFalse("IsAiming");
    c.addTransition("Aim", "Aim_Shoot").whenTrigger("Shoot");
    c.addTransition("Aim", "Aim_Reload").whenTrigger("Reload");
    c.addTransition("Aim_Shoot", "Aim").atExitTime(1.0f);
    c.addTransition("Aim_Reload", "Aim").atExitTime(1.0f);
}

} // namespace

std::shared_ptr<sky::AnimatorController> makeHeroAnimator() {
    auto c = std::make_shared<AnimatorController>("Hero");
    parameters(*c);
    locomotion(*c);
    melee(*c);
    addMeleePropHooks(*c);
    reactions(*c);
    webAndSwing(*c);
    climbing(*c);
    shooting(*c);
    c->setDefaultState("Idle");
    return c;
}

std::shared_ptr<const sky::AnimatorController> heroAnimator() {
    static const std::shared_ptr<const sky::AnimatorController> shared = makeHeroAnimator();
    return shared;
}

} // namespace content
