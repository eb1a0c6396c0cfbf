#pragma once
#include <memory>

namespace sky {
class AnimatorController;
}

namespace content {

// The melee thug's animator controller: idle, walk and run by "Speed", three attacks by
// "AttackID" on "WeakAttack", hit reactions, death, and the webbed state of the bool "Nothing".
std::shared_ptr<sky::AnimatorController> makeThugAnimator();
std::shared_ptr<const sky::AnimatorController> thugAnimator();

} // namespace content
