#pragma once
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Entity.h"
#include "platform/Fresh.h"
#include "platform/Ref.h"
#include "platform/Transform.h"

class Level;
namespace sky::kit {
class WaypointArea;
}

// Persisted in scene data: the numbers are fixed.
enum class SpawnType : int { Random = 0, Fixed = 1 };

// The points of one patrol path, in order.
struct EnemyPath {
    std::vector<sky::Ref<sky::Transform>> path;
};

// Feeds a fight: keeps at most a wave of its enemies alive, spawns the next one a fixed time after
// the last spawn or death at the spawn point farthest from the hero, and stops when its total is
// used up. Spawned enemies are its children, so their "OnEnemyDeath" message reaches it; each
// death is reported to the level (and to the spawner's checkpoint, if it is one).
class EnemySpawner : public sky::Behaviour {
    SKY_COMPONENT(EnemySpawner, sky::Behaviour)
public:
    static constexpr float kMinFireRate = 0.6f;
    static constexpr float kMaxFireRate = 1.2f;

    bool SpawnOnStart = false;
    // Taken at start from the spawner's own object when unset.
    sky::Ref<Level> currentLevel;
    SpawnType Spawn_Type = SpawnType::Random;
    // Templates driven by the kit's melee AI; otherwise they carry a HumanAI.
    bool MeleeNPC = false;
    // Spawns left.
    int TotalEnemies = 0;
    int EnemyWaveSize = 0;
    // This spawner's enemies alive now.
    sky::Fresh<int> EnemyCount;
    // The melee enemies' detection distance.
    float EnemyDetectionDistance = 20;
    float TimeBeforeSpawn = 1;
    std::vector<sky::Ref<sky::Entity>> Enemys;
    std::vector<sky::Ref<sky::Transform>> EnemySpawnPoint;
    std::vector<EnemyPath> EnemyPaths;
    // The melee enemies' patrol area, in fixed mode.
    sky::Ref<sky::kit::WaypointArea> path;
    // When not 0, enemies spawned in fixed mode on levels up to index 4 keep this local height.
    float correctValues = 0;
    sky::Fresh<bool> canspawn;
    sky::Fresh<std::vector<sky::Ref<sky::Transform>>> sp;
    sky::Fresh<float> timer;
    sky::Fresh<int> currentEnemyIndex;

    void start() override;
    void update() override;

    void startSpawn() { *canspawn = true; }
    void stopSpawn() { *canspawn = false; }
    void OnEnemyDeath();
    // One spawn each; false (with a warning) when the spawner cannot produce one.
    bool SpawnFixedEnemy();
    bool SpawnRandomEnemy();
    // The live spawn point farthest from the hero, or null when none is left.
    sky::Transform* SortedSpawnPoints();

private:
    bool spawn(sky::Entity* original, bool fixedMode);
    void setUpMelee(sky::Entity& enemy, bool fixedMode);
    void setUpHuman(sky::Entity& enemy);
    void listenToOwnRelay();
    void warnOnce(const std::string& why);

    sky::Fresh<bool> relayBound_;
    sky::Fresh<bool> warned_;
};
