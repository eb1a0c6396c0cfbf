#pragma once
#include <memory>

namespace sky {
class AnimatorController;
}

namespace content {

// The slow zombie's animator: "Idle", "Walk" while bool "Running", "Bite" while bool "Attacking"
// (a one-second loop whose event at half way calls `bloodSFX`), and a short "Flinch" on the
// trigger "hit".
std::shared_ptr<const sky::AnimatorController> zombieAnimator();

} // namespace content
