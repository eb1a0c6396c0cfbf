#include "state/GameConstants.h"

#include "platform/Engine.h"

#include <limits>

int GameConstants::GAME_CASH() {
    // Negative cash is a damaged save, not a debt.
    currentCash = sky::engine().prefs().getIntInRange(CashPref, 0, std::numeric_limits<int>::max(), currentCash);
    return currentCash;
}

void GameConstants::GAME_CASH(int value) {
    currentCash = value;
    sky::engine().prefs().setInt(CashPref, value);
}
