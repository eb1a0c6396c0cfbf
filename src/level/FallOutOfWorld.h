#pragma once
#include "platform/Behaviour.h"
#include "platform/Fresh.h"
#include "platform/Ref.h"
#include "platform/SceneEvent.h"
#include "platform/Transform.h"

// The level's floor under the world: a hero who drops below `floorHeight` (through a gap, or past
// the play area's walls) is put back at `respawnPoint`, so he is never left falling in the void,
// and `LevelFail` is raised (bound to the level's OnDeath): the fall fails the level, and a
// revive goes on from the respawn point.
class FallOutOfWorld : public sky::Behaviour {
    SKY_COMPONENT(FallOutOfWorld, sky::Behaviour)
public:
    sky::Ref<sky::Transform> player;
    sky::Ref<sky::Transform> respawnPoint;
    float floorHeight = -5;
    sky::SceneEvent LevelFail;
    // Falls caught so far.
    sky::Fresh<int> falls;

    void update() override;
};
