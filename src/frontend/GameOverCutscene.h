#pragma once
#include "platform/Behaviour.h"
#include "platform/Entity.h"
#include "platform/Ref.h"

// The game-over cut scene's hero figure, chosen by the level each time the scene is shown.
class GameOverCutscene : public sky::Behaviour {
    SKY_COMPONENT(GameOverCutscene, sky::Behaviour)
public:
    sky::Ref<sky::Entity> superman;
    sky::Ref<sky::Entity> wolverine;
    sky::Ref<sky::Entity> voveruVazov;
    sky::Ref<sky::Entity> captAmerica;

    void onEnable() override;
};
