/*
 * Plays the arranged combo one press at a time. start copies the stored digits into moveList,
 * ActionBtnPress sends the move at moveCounter to the animator, and fixedUpdate resets the combo
 * when the presses stop. A press does not advance moveCounter itself, so a second press before the
 * position moves on sends the same move again.
 */
#include "combat/GenericMoveManager.h"

#include <algorithm>

#include "combat/ComboArrangement.h"
#include "platform/Engine.h"
#include "platform/Entity.h"
#include "platform/Log.h"
#include "state/GameConstants.h"

SKY_METHODS(GenericMoveManager) {
    m.add("ActionBtnPress", &GenericMoveManager::ActionBtnPress);
    m.add("resetMove", &GenericMoveManager::resetMove);
    m.add("Cooldown", &GenericMoveManager::Cooldown);
}

namespace {

constexpr float kResetAfter = 1.0f;
constexpr float kCooldown = 2.0f;

bool readable(const std::string& arrangement, size_t slots) {
    if (arrangement.size() < slots) return false;
    // Only the leading digits are checked: "12349" is readable for 4 slots.
    return std::all_of(arrangement.begin(), arrangement.begin() + static_cast<long>(slots),
                       [](char c) { return c >= '0' + ComboArrangement::kFirstMove && c <= '0' + ComboArrangement::kLastMove; });
}

} // namespace

void GenericMoveManager::start() {
    loadArrangement();
    anim = entity().getComponent<sky::Animator>();
    // The position is static and outlives the component, so a new one must clear what the last one
    // left.
    moveCounter = 0;
}

void GenericMoveManager::loadArrangement() {
    sky::Preferences& prefs = sky::engine().prefs();
    const std::string& key = GameConstants::ComboArrangementPref;
    // The first run saves the default, so later readers of the key find a value.
    if (!prefs.hasKey(key)) {
        prefs.setString(key, kDefaultArrangement);
        prefs.flush();
    }
    std::string arrangement = prefs.getString(key);
    if (!readable(arrangement, moveList.size())) {
        // Only an edit outside the game gets here; the stored value is left as it is.
        sky::log::warn("GenericMoveManager: stored \"" + key + "\" is \"" + arrangement + "\", not " +
                       std::to_string(moveList.size()) + " move digits (1 to 6); playing the default combo \"" +
                       kDefaultArrangement + "\"");
        arrangement = kDefaultArrangement;
    }
    const size_t slots = std::min(moveList.size(), arrangement.size());
    // With 5 slots the default "1234" sets the first four and leaves the fifth entry of moveList
    // as it was.
    for (size_t i = 0; i < slots; ++i) moveList[i] = arrangement[i] - '0';
}

void GenericMoveManager::ActionBtnPress() {
    isTimerStart = true;
    timer = 0;
    isActionButtonPressed = true;
    if (moveList.empty()) return;
    // The attack states count up to 4 whatever the slot count: wrap anything past the end.
    if (moveCounter < 0 || moveCounter >= static_cast<int>(moveList.size())) moveCounter = 0;
    currentMoveId = moveList[static_cast<size_t>(moveCounter)];
    if (anim) anim->setInt("id", currentMoveId);
}

void GenericMoveManager::fixedUpdate() {
    if (isTimerStart) timer += sky::clock().deltaTime();
    // resetMove zeroes the timer and stops it, so an idle combo is reset once and not on every
    // later step.
    if (timer > kResetAfter) resetMove();
}

void GenericMoveManager::resetMove() {
    moveCounter = 0;
    isActionButtonPressed = false;
    if (anim) anim->setInt("id", 0);
    timer = 0;
    isTimerStart = false;
    if (anim) anim->setTrigger("RageStart");
}

sky::Routine GenericMoveManager::Cooldown() {
    co_await sky::wait::seconds(kCooldown);
    resetMove();
}
