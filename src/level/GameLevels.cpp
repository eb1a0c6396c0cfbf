/*
 * Turns all levels off, turns on the one LEVELNO picks, and afterwards passes the hero's death and
 * revival to that level alone.
 */
#include "level/GameLevels.h"

#include <string>

#include "platform/Log.h"
#include "state/GameConstants.h"

SKY_METHODS(GameLevels) {
    // The cast picks the overload without a parameter, since the bare name would be ambiguous.
    m.add("PlayerDead", static_cast<void (GameLevels::*)()>(&GameLevels::PlayerDead));
    m.add("PlayerRevived", &GameLevels::PlayerRevived);
}

void GameLevels::start() {
    for (auto& mission : Missions)
        if (Level* level = mission.get()) level->entity().setActive(false);
    // There is no development editor in this build, so test mode never applies.
    if (TestMode) sky::log::info("GameLevels: test mode applies only inside the editor; playing LEVELNO");
    if (Missions.empty()) {
        sky::log::error("GameLevels: no levels to play");
        return;
    }
    const int last = static_cast<int>(Missions.size()) - 1;
    // With five levels, 7 becomes 4 and -1 becomes 0. The corrected index is written back, so
    // later readers of LEVELNO get the level really being played.
    if (GameConstants::LEVELNO < 0 || GameConstants::LEVELNO > last) {
        sky::log::error("GameLevels: level index " + std::to_string(GameConstants::LEVELNO) +
                        " is out of range; playing level index " + std::to_string(GameConstants::LEVELNO < 0 ? 0 : last));
        GameConstants::LEVELNO = GameConstants::LEVELNO < 0 ? 0 : last;
    }
    *currentLevel = Missions[static_cast<size_t>(GameConstants::LEVELNO)];
    if (Level* level = currentLevel->get()) level->entity().setActive(true);
    else sky::log::error("GameLevels: level index " + std::to_string(GameConstants::LEVELNO) + " has no level");
}

void GameLevels::PlayerDead(sky::Entity* /*player*/) {
    sky::log::debug("Player Death");
    // With an empty level list nothing was ever chosen, and the report is dropped here.
    if (Level* level = currentLevel->get()) level->LevelFailCallBack.raise();
}

void GameLevels::PlayerDead() { PlayerDead(nullptr); }

void GameLevels::PlayerRevived() {
    if (Level* level = currentLevel->get()) level->OnRevive();
}
