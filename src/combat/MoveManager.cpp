#include "combat/MoveManager.h"

#include "combat/GenericMoveManager.h"
#include "platform/animation/StateInfo.h"

namespace {

// The window compares normalized time with the state's length in seconds, as the move data was
// tuned for: the first 60 % of a one-second state, 30 % of a half-second one.
constexpr float kAdvanceWindow = 0.6f;
constexpr int kLastSlot = 3;

} // namespace

void MoveManager::onStateUpdate(sky::Animator&, const sky::StateInfo& info) {
    if (!(info.length > 0) || info.normalizedTime / info.length >= kAdvanceWindow) return;
    int& position = GenericMoveManager::moveCounter;
    if (once && position > kLastSlot) position = 0;
    if (GenericMoveManager::isActionButtonPressed && !once) {
        if (position <= kLastSlot) ++position;
        once = true;
    }
}

void MoveManager::onStateExit(sky::Animator&, const sky::StateInfo&) { once = false; }
