#include "combat/GainRage.h"

#include "combat/RageController.h"
#include "state/GameConstants.h"

void GainRage::onStateEnter(sky::Animator&, const sky::StateInfo&) {
    // Never clamped: the bar's second fill shows what lies above full.
    if (!GameConstants::RageMode && GameConstants::RageVal < RageController::kFullRage)
        GameConstants::RageVal += valToGain;
}
