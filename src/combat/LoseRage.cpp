/*
 * On entering a state in rage mode, takes valToLose off the rage meter and resets the animator's
 * rage parameters; otherwise it only logs.
 */
#include "combat/LoseRage.h"

#include <string>

#include "platform/Log.h"
#include "platform/animation/Animator.h"
#include "state/GameConstants.h"

void LoseRage::onStateEnter(sky::Animator& animator, const sky::StateInfo&) {
    sky::log::debug(std::string("LOse Rage , RAge mode :") + (GameConstants::RageMode ? "True" : "False"));
    if (!GameConstants::RageMode) return;
    // A meter at zero or below is left alone, but the animator is still reset.
    if (GameConstants::RageVal > 0) GameConstants::RageVal -= valToLose;
    animator.setInt("Rage_ID", 0);
    animator.setBool("RageCombo", false);
}
