#include "enemies/throwAnimManager.h"

#include "enemies/ThrowStones.h"
#include "enemies/VadoJumpAttack.h"
#include "platform/Entity.h"
#include "platform/Scene.h"
#include "platform/animation/Animator.h"
#include "platform/animation/StateInfo.h"

namespace {

// Normalized time over the state's length in seconds, as the throw data was tuned for.
constexpr float kRelease = 0.06f;
// The brute's landing, on the same mixed scale.
constexpr float kLanding = 0.1f;

// The thrower whose state this is. A brawler throws its own stone; only a state with no stone
// handler of its own falls back to the brute (the object tagged "Vado").
ThrowStones* throwerOf(sky::Animator& animator) {
    if (auto* own = animator.entity().getComponent<ThrowStones>()) return own;
    sky::Entity* brute = animator.entity().scene().findWithTag("Vado");
    return brute ? brute->getComponent<ThrowStones>() : nullptr;
}

} // namespace

void throwAnimManager::onStateEnter(sky::Animator& animator, const sky::StateInfo&) {
    if (!isStone) return;
    throwManager = throwerOf(animator);
    if (throwManager) throwManager->pickUpRock();
}

void throwAnimManager::onStateUpdate(sky::Animator&, const sky::StateInfo& info) {
    if (once || !(info.length > 0)) return;
    const float progress = info.normalizedTime / info.length;
    if (isStone && progress > kRelease) {
        ThrowStones::throwNow = true;
        once = true;
    }
    if (isJump && !once && progress > kLanding) {
        once = true;
        if (VadoJumpAttack::instance) VadoJumpAttack::instance->LaunchParticles();
    }
}

void throwAnimManager::onStateExit(sky::Animator&, const sky::StateInfo&) {
    once = false;
    // A landing must not cut short another brute's throw.
    if (isStone) ThrowStones::throwNow = false;
}
