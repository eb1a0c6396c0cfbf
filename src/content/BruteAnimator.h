#pragma once
#include <memory>

namespace sky {
class AnimatorController;
}

namespace content {

// The brute's animator: the brawler's states and parameters, the bool "Running" of its navigation
// movement, and its jump attack (id 11) marked for the landing (`throwAnimManager` with `isJump`).
std::shared_ptr<const sky::AnimatorController> bruteAnimator();

} // namespace content
