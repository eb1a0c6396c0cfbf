#include "enemies/runnerSpawner.h"

#include "enemies/EnemyAIController.h"
#include "enemies/EnemySpawner.h"
#include "level/Level.h"
#include "platform/Log.h"
#include "platform/Scene.h"

SKY_METHODS(runnerSpawner) {}

void runnerSpawner::start() {
    if (!level) level = entity().getComponent<Level>();
    // A template that is no runner still comes (an enemy is better than none), but not unnoticed.
    if (const sky::Entity* original = runner.get()) {
        const EnemyAIController* ai = original->getComponent<EnemyAIController>();
        if (!ai || !ai->isRunner)
            sky::log::warn("runnerSpawner: " + entity().name + "'s runner " + original->name + " is not in runner mode");
    }
}

void runnerSpawner::update() {
    if (isDone) return;
    if (const Level* l = level.get()) {
        // At or past the count: two kills in one frame must not skip the runner for good.
        if (*l->currentKills >= spawnAfterKill) spawnRunner();
    } else if (const EnemySpawner* watched = enemySpawn.get()) {
        if (*watched->EnemyCount == 0) spawnRunner();
    } else if (!*warned_) {
        *warned_ = true;
        sky::log::warn("runnerSpawner: " + entity().name + " has neither a level nor a spawner to watch");
    }
}

void runnerSpawner::spawnRunner() {
    isDone = true;
    const sky::Entity* original = runner.get();
    if (!original) {
        sky::log::warn("runnerSpawner: " + entity().name + " has no runner to spawn");
        return;
    }
    const sky::Transform& at = spawnPoint ? *spawnPoint.get() : transform();
    scene().instantiate(*original, at.position(), at.rotation());
    OnSpawned.raise();
}
