#pragma once
#include "platform/Behaviour.h"
#include "platform/SceneEvent.h"

// Water or a pit: the hero touching it fails the level.
class LevelFailOnCollisionEnter : public sky::Behaviour {
    SKY_COMPONENT(LevelFailOnCollisionEnter, sky::Behaviour)
public:
    sky::SceneEvent LevelFail;

    void onCollisionEnter(const sky::Collision& collision) override;
};
