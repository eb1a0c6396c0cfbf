#include "state/GameConstants.h"

#include "platform/Engine.h"

int GameConstants::GAME_CASH() {
    currentCash = sky::engine().prefs().getInt(CashPref, currentCash);
    return currentCash;
}

void GameConstants::GAME_CASH(int value) {
    currentCash = value;
    sky::engine().prefs().setInt(CashPref, value);
}
