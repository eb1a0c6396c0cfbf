#pragma once
#include "platform/Behaviour.h"
#include "platform/Entity.h"
#include "platform/Ref.h"

// Starts the story cut scene when the scene has one, otherwise the objective cut scene.
class CutScenePlayer : public sky::Behaviour {
    SKY_COMPONENT(CutScenePlayer, sky::Behaviour)
public:
    sky::Ref<sky::Entity> StoryCutScene;
    sky::Ref<sky::Entity> ObjectiveCutScene;

    void start() override;
};
