#pragma once
#include <memory>

namespace sky {
class AnimatorController;
}

namespace content {

// The street brawler's animator controller: standing and walking forward or back by
// "locomotion" (root motion carries it), punches by "AttackID" 0 and 1, the stone throw (10) and
// the jump attack (11) on "isAttacking", the pick-up, hit reactions and recoils, death, and the
// webbed state of the bool "Nothing". Limb indexes of its attacks: 0 left fist, 1 right fist,
// 2 right foot (the order of buildBrawler's limbs).
std::shared_ptr<sky::AnimatorController> makeBrawlerAnimator();
std::shared_ptr<const sky::AnimatorController> brawlerAnimator();

} // namespace content
