#pragma once
#include "platform/Behaviour.h"
#include "platform/Entity.h"
#include "platform/Fresh.h"
#include "platform/Ref.h"
#include "platform/SceneEvent.h"
#include "platform/Transform.h"

class EnemySpawner;
class Level;

// Adds one extra enemy (the runner) once the level's kills reach a number, or, with no level,
// once a watched spawner has no live enemies.
class runnerSpawner : public sky::Behaviour {
    SKY_COMPONENT(runnerSpawner, sky::Behaviour)
public:
    // Taken at start from the same object when unset.
    sky::Ref<Level> level;
    // Watched when there is no level.
    sky::Ref<EnemySpawner> enemySpawn;
    int spawnAfterKill = 4;
    bool isDone = false;
    sky::Ref<sky::Transform> spawnPoint;
    // A template carrying an EnemyAIController in runner mode (content::buildRunner).
    sky::Ref<sky::Entity> runner;
    // Raised right after the runner is created.
    sky::SceneEvent OnSpawned;

    void start() override;
    void update() override;

private:
    void spawnRunner();
    sky::Fresh<bool> warned_;
};
