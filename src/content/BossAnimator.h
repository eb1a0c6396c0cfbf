#pragma once
#include <memory>

namespace sky {
class AnimatorController;
}

namespace content {

// A boss's animator: the melee thug's, with the special attacks' states: "SpinAttack" while the
// bool "RoundRobinAttack", "FreezeCast" on "FreezeSpell", "LaserAttack" on "LaserAttack" (entering
// it fires the beam: `AnimateParticle`) and "Enraged" on "Raged" (entering it sets off the blast:
// `RageAnimParticle`).
std::shared_ptr<const sky::AnimatorController> bossAnimator();

} // namespace content
