/*
 * Builds the human state machine, in which bools choose the lasting states and a trigger plays the
 * hit reaction. Death, surrender and hits can cut in from any state, while the five gaits are
 * linked to each other.
 */
#include "content/HumanAnimator.h"

#include "platform/animation/AnimatorController.h"

namespace content {

std::shared_ptr<sky::AnimatorController> makeHumanAnimator() {
    auto c = std::make_shared<sky::AnimatorController>("Human");
    for (const char* b : {"isIdle", "isDead", "isWalking", "isRunning", "isFiring", "isCrouch", "Arrested"}) c->addBool(b);
    c->addTrigger("Hit");

    c->addState("Idle", 2.0f, true);
    c->addState("Walk", 1.1f, true);
    c->addState("Run", 0.7f, true);
    c->addState("Shoot", 0.5f, true);
    c->addState("Crouch", 1.0f, true);
    c->addState("Surrender", 1.5f, true);
    c->addState("Death", 1.5f);
    c->addState("Hit", 0.4f);

    // Death outranks surrender and surrender outranks a hit. The whenFalse conditions also keep a
    // dead human from surrendering or flinching.
    c->addAnyStateTransition("Death").whenTrue("isDead").withPriority(100);
    c->addAnyStateTransition("Surrender").whenTrue("Arrested").whenFalse("isDead").withPriority(90);
    // allowSelf lets a second hit restart the reaction while the first is still playing.
    c->addAnyStateTransition("Hit").whenTrigger("Hit").whenFalse("isDead").whenFalse("Arrested").allowSelf().withPriority(50);
    // Gaits switch among themselves, so a hit reaction plays out before the gait comes back.
    struct Gait {
        const char* state;
        const char* flag;
    };
    const Gait gaits[] = {{"Idle", "isIdle"}, {"Walk", "isWalking"}, {"Run", "isRunning"}, {"Shoot", "isFiring"}, {"Crouch", "isCrouch"}};
    // Links each gait to the other four, 5 * 4 = 20 transitions, each waiting for the target's
    // flag.
    for (const Gait& from : gaits)
        for (const Gait& to : gaits)
            if (&from != &to) c->addTransition(from.state, to.state).whenTrue(to.flag);
    // After the full reaction it passes through Idle, from where a set flag such as isWalking
    // leads on.
    c->addTransition("Hit", "Idle").atExitTime(1.0f);
    c->addTransition("Surrender", "Idle").whenFalse("Arrested");
    c->setDefaultState("Idle");
    return c;
}

// Built on the first call and then shared, hence const.
std::shared_ptr<const sky::AnimatorController> humanAnimator() {
    static const std::shared_ptr<const sky::AnimatorController> shared = makeHumanAnimator();
    return shared;
}

} // namespace content
