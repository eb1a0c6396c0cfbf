/*
 * Extends the brawler's controller with a running flag and a landing hook on the jump, built on
 * the first call and shared afterwards.
 */
#include "content/BruteAnimator.h"

#include "content/BrawlerAnimator.h"
#include "enemies/throwAnimManager.h"
#include "platform/animation/AnimatorController.h"

namespace content {

std::shared_ptr<const sky::AnimatorController> bruteAnimator() {
    static const std::shared_ptr<const sky::AnimatorController> shared = [] {
        // Take a fresh controller here: brawlerAnimator() returns the one brawlers share, which
        // must not gain these additions.
        std::shared_ptr<sky::AnimatorController> c = makeBrawlerAnimator();
        c->addBool("Running");
        if (sky::AnimatorState* jump = c->findState("JumpAttack")) {
            auto& landing = jump->addHook<throwAnimManager>();
            landing.isStone = false;
            landing.isJump = true;
        }
        return std::shared_ptr<const sky::AnimatorController>(std::move(c));
    }();
    return shared;
}

} // namespace content
