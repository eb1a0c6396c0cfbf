#pragma once
#include <vector>

#include "level/Level.h"
#include "platform/Behaviour.h"
#include "platform/Fresh.h"
#include "platform/Ref.h"

// Holds the gameplay scene's five levels and switches on the one at LEVELNO when the scene starts.
class GameLevels : public sky::Behaviour {
    SKY_COMPONENT(GameLevels, sky::Behaviour)
public:
    // The level forced in test mode, which only the development editor honours.
    int CurrentLevel = 0;
    // Indexed by LEVELNO.
    std::vector<sky::Ref<Level>> Missions;
    bool TestMode = false;
    // Chosen at start; a copy chooses again.
    sky::Fresh<sky::Ref<Level>> currentLevel;

    // Bound to the hero's death: the active level's fail event.
    void PlayerDead(sky::Entity* player);
    // The console's form, without the player.
    void PlayerDead();
    // Bound to the game manager's revive: the active level's OnRevive.
    void PlayerRevived();

    void start() override;
};
