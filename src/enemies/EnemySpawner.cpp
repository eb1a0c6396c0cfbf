/*
 * Spawns enemies in timed waves and keeps count of those alive. Each frame that spawning is on,
 * the timer, the wave size and the remaining total decide whether to make one, from the next
 * template in turn or a random one. The shared spawn step checks what it needs, places the enemy
 * at the chosen point, then sets it up as a melee or a human fighter. A death comes back through
 * OnEnemyDeath, which frees a place in the wave and restarts the timer.
 */
#include "enemies/EnemySpawner.h"

#include <algorithm>
#include <limits>
#include <string>

#include "enemies/HumanAI.h"
#include "enemies/bugAttackRemover.h"
#include "level/Level.h"
#include "level/Level_CheckPoint.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/character/BrawlerAi.h"
#include "platform/character/DeathRelay.h"
#include "platform/character/HeroController.h"
#include "platform/character/WaypointArea.h"
#include "state/GameConstants.h"

// Spawned enemies and scene events reach these methods by the quoted names, so a renamed string
// cuts the link.
SKY_METHODS(EnemySpawner) {
    m.add("startSpawn", &EnemySpawner::startSpawn);
    m.add("stopSpawn", &EnemySpawner::stopSpawn);
    m.add("OnEnemyDeath", &EnemySpawner::OnEnemyDeath);
}

namespace {

// Levels up to this index get the height keeper.
constexpr int kLastKeptLevel = 4;

// With neither a hero controller nor a tagged object, distances are measured from the world
// origin.
sky::Vec3 heroPosition(const sky::Scene& scene) {
    if (const auto* hero = sky::kit::HeroController::instance) return hero->transform().position();
    if (const sky::Entity* e = scene.findWithTag("Player")) return e->transform().position();
    return sky::Vec3(0);
}

} // namespace

void EnemySpawner::start() {
    *sp = EnemySpawnPoint;
    if (!currentLevel) currentLevel = entity().getComponent<Level>();
    if (SpawnOnStart) *canspawn = true;
}

void EnemySpawner::update() {
    if (!*canspawn) return;
    *timer += sky::clock().deltaTime();
    if (TotalEnemies < 1 || *EnemyCount >= EnemyWaveSize || *timer <= TimeBeforeSpawn) return;
    // The place is taken before the attempt and given back below if it fails.
    ++*EnemyCount;
    const bool spawned = Spawn_Type == SpawnType::Fixed ? SpawnFixedEnemy() : SpawnRandomEnemy();
    // A spawn that could not happen takes no place in the wave.
    if (!spawned) --*EnemyCount;
    *timer = 0;
}

sky::Transform* EnemySpawner::SortedSpawnPoints() {
    auto& points = *sp;
    // The hero's position is read once, so the whole sort compares against the same point and the
    // order stays consistent.
    const sky::Vec3 hero = heroPosition(scene());
    auto distance = [&](const sky::Ref<sky::Transform>& t) {
        return t ? sky::math::distance(t->position(), hero) : std::numeric_limits<float>::infinity();
    };
    std::sort(points.begin(), points.end(), [&](const auto& a, const auto& b) { return distance(a) < distance(b); });
    // Destroyed points sort last; the farthest live one is chosen.
    for (auto it = points.rbegin(); it != points.rend(); ++it)
        if (*it) return it->get();
    return nullptr;
}

bool EnemySpawner::SpawnFixedEnemy() {
    if (Enemys.empty()) {
        warnOnce("no enemy templates");
        return false;
    }
    // The index moves on before the spawn is tried: three templates give 0, 1, 2, 0, and a missing
    // one is passed over at the next attempt. The clamp keeps a stale index inside the list.
    const size_t index = static_cast<size_t>(std::clamp(*currentEnemyIndex, 0, static_cast<int>(Enemys.size()) - 1));
    *currentEnemyIndex = static_cast<int>(index) + 1;
    if (*currentEnemyIndex >= static_cast<int>(Enemys.size())) *currentEnemyIndex = 0;
    return spawn(Enemys[index].get(), true);
}

bool EnemySpawner::SpawnRandomEnemy() {
    if (Enemys.empty()) {
        warnOnce("no enemy templates");
        return false;
    }
    const int index = sky::engine().random.range(0, static_cast<int>(Enemys.size()));
    return spawn(Enemys[static_cast<size_t>(index)].get(), false);
}

bool EnemySpawner::spawn(sky::Entity* original, bool fixedMode) {
    if (!original) {
        warnOnce("a missing enemy template");
        return false;
    }
    // Tested before anything is created, because setUpHuman picks from EnemyPaths and needs at
    // least one entry.
    if (!MeleeNPC && EnemyPaths.empty()) {
        warnOnce("no patrol paths for its human enemies");
        return false;
    }
    sky::Transform* at = SortedSpawnPoints();
    if (!at) {
        warnOnce("no spawn point left");
        return false;
    }
    sky::Entity& enemy = scene().instantiate(*original, at->position(), at->rotation(), &transform());
    if (fixedMode) {
        sky::log::debug("Level no =" + std::to_string(GameConstants::LEVELNO));
        if (GameConstants::LEVELNO <= kLastKeptLevel && correctValues != 0)
            enemy.addComponent<bugAttackRemover>().correctValue = correctValues;
    }
    if (MeleeNPC) setUpMelee(enemy, fixedMode);
    else setUpHuman(enemy);
    // Reached after a successful spawn; the early returns above leave the total untouched.
    --TotalEnemies;
    return true;
}

void EnemySpawner::setUpMelee(sky::Entity& enemy, bool fixedMode) {
    enemy.setActive(true);
    if (auto* ai = enemy.getComponent<sky::kit::BrawlerAi>()) {
        if (fixedMode && path) ai->waypointArea = path.get();
        ai->maxDetectDistance = EnemyDetectionDistance;
    }
    listenToOwnRelay();
}

// A relay on the spawner's own object reports a death once: one listener however many spawns.
void EnemySpawner::listenToOwnRelay() {
    if (*relayBound_) return;
    if (auto* relay = entity().getComponent<sky::kit::DeathRelay>()) {
        relay->onDead.bind(*this, &EnemySpawner::OnEnemyDeath);
        *relayBound_ = true;
    }
}

void EnemySpawner::setUpHuman(sky::Entity& enemy) {
    HumanAI* ai = enemy.getComponent<HumanAI>();
    sky::Random& random = sky::engine().random;
    const EnemyPath& chosen = EnemyPaths[static_cast<size_t>(random.range(0, static_cast<int>(EnemyPaths.size())))];
    // A template without a HumanAI is still switched on and still counts towards the wave and the
    // total.
    if (ai) {
        ai->Movment.PatrolPath = chosen.path;
        ai->AI_State = HumanAI::State::Patrol;
        ai->Combat.FireDelay = static_cast<float>(random.range(2, 4));
        ai->Combat.FireRate = random.range(kMinFireRate, kMaxFireRate);
        ai->Combat.DamageToPlayer = static_cast<float>(random.range(1, 4));
    } else {
        sky::log::warn("EnemySpawner: " + entity().name + " spawned " + enemy.name + ", which has no HumanAI");
    }
    // Switched on last, once the path, the state and the fire values are in place.
    enemy.setActive(true);
}

void EnemySpawner::OnEnemyDeath() {
    *timer = 0;
    // The guard stops the count at 0, so an extra report cannot open more places than the wave
    // has. The kill is passed on either way.
    if (*EnemyCount > 0) --*EnemyCount;
    if (Level* level = currentLevel.get()) level->IncKillCount();
    if (auto* checkpoint = entity().getComponent<Level_CheckPoint>()) checkpoint->KillInCheckPoint();
}

void EnemySpawner::warnOnce(const std::string& why) {
    // One flag serves all reasons: after the first warning, a different cause stays silent too.
    if (*warned_) return;
    *warned_ = true;
    sky::log::warn("EnemySpawner: " + entity().name + " cannot spawn: " + why);
}
