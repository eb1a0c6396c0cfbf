#pragma once
#include <memory>

namespace sky {
class AnimatorController;
}

namespace content {

// The human AI's animator controller: one state per state bool ("isIdle", "isWalking",
// "isRunning", "isFiring", "isCrouch", "Arrested" with the hands up, "isDead") and a hit reaction
// on the trigger "Hit".
std::shared_ptr<sky::AnimatorController> makeHumanAnimator();
std::shared_ptr<const sky::AnimatorController> humanAnimator();

} // namespace content
