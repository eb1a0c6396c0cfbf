/*
 * Builds the zombie's state graph on the first request and hands the same read-only controller to
 * later callers. Two bools choose between standing, walking and biting, while a trigger cuts in
 * with a flinch that ends in Idle, where the bools choose again.
 */
#include "content/ZombieAnimator.h"

#include "platform/animation/AnimatorController.h"

namespace content {

namespace {

std::shared_ptr<sky::AnimatorController> makeZombieAnimator() {
    auto c = std::make_shared<sky::AnimatorController>("Zombie");
    c->addBool("Running");
    c->addBool("Attacking");
    c->addTrigger("hit");
    c->addState("Idle", 2.0f, true);
    // The navigation agent moves the zombie; the states only show it.
    c->addState("Walk", 1.2f, true);
    c->addState("Bite", 1.0f, true).addEvent(0.5f, "bloodSFX");
    c->addState("Flinch", 0.5f);
    c->addTransition("Idle", "Walk").whenTrue("Running");
    c->addTransition("Walk", "Idle").whenFalse("Running");
    for (const char* from : {"Idle", "Walk"}) c->addTransition(from, "Bite").whenTrue("Attacking").withPriority(10);
    // If Running still holds when the bite ends, the zombie passes through Idle on its way to
    // Walk.
    c->addTransition("Bite", "Idle").whenFalse("Attacking");
    c->addAnyStateTransition("Flinch").whenTrigger("hit").withPriority(20);
    c->addTransition("Flinch", "Idle").atExitTime(1.0f);
    return c;
}

} // namespace

std::shared_ptr<const sky::AnimatorController> zombieAnimator() {
    static const std::shared_ptr<const sky::AnimatorController> shared = makeZombieAnimator();
    return shared;
}

} // namespace content
