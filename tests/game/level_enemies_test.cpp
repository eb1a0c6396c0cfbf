// The human enemies placed in the real "GamePlay" and "Sandbox" scenes: each level walks on a
// navigation mesh of its own environment, and arrests and deaths reach the level's counters,
// a spawned human's death through its spawner.
#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "enemies/EnemyAIController.h"
#include "enemies/EnemySpawner.h"
#include "enemies/HumanAI.h"
#include "level/GameManager.h"
#include "level/Level.h"
#include "platform/Engine.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Layers.h"
#include "platform/services/LocalAdService.h"
#include "state/GameConstants.h"
#include "support/TestScene.h"
#include "GamePlayFixture.h"

namespace {

using namespace sky;

class LevelEnemiesTest : public GamePlayFixture {
protected:
    static void play(int levelNo) { startLevel(levelNo, 1); }
    static Level& level(int n) { return *find("GameLevels/Level" + std::to_string(n)).getComponent<Level>(); }
    static HumanAI& human(const std::string& path) { return *find(path).getComponent<HumanAI>(); }
    // Recast fills no solids: the ground inside a building is an island of its own, so "walkable"
    // here means reached from the hero's start.
    static bool reachable(const Vec3& from, const Vec3& to) {
        bool complete = false;
        const std::vector<Vec3> path = engine().scene()->system<Navigation>().findPath(from, to, &complete);
        return complete && !path.empty() && math::distance(path.back(), to) < 0.5f;
    }
};

TEST_F(LevelEnemiesTest, EachLevelWalksOnTheMeshOfItsOwnEnvironment) {
    // Where the city's TowerA, the docks' Warehouse and the rooftops' Block1 stand on the ground.
    const Vec3 tower{-14, 0, 30}, warehouse{12, 0, 0}, block{-5, 0, 30};
    struct Case {
        int level;
        bool tower, warehouse, block;
    };
    const Case cases[] = {{0, false, true, true}, {1, false, true, true}, {2, true, false, true}, {3, true, true, false},
                          {4, true, true, true}};
    for (const Case& c : cases) {
        play(c.level);
        ASSERT_TRUE(engine().scene()->system<Navigation>().hasMesh()) << c.level;
        const Vec3 spawn = level(c.level + 1).PlayerSpawnPoint->position();
        EXPECT_EQ(reachable(spawn, tower), c.tower) << c.level;
        EXPECT_EQ(reachable(spawn, warehouse), c.warehouse) << c.level;
        EXPECT_EQ(reachable(spawn, block), c.block) << c.level;
    }
}

TEST_F(LevelEnemiesTest, WebbedRobbersCompleteTheCaptureLevel) {
    play(1);
    for (const char* name : {"Robber1", "Robber2"}) {
        EXPECT_EQ(GameConstants::isGameOver, false);
        human(std::string("GameLevels/Level2/") + name).ApplyDamage(20);
        // A second web on one who already surrendered is no second arrest.
        human(std::string("GameLevels/Level2/") + name).ApplyDamage(20);
    }
    EXPECT_EQ(*level(2).currentArrests, 2);
    EXPECT_TRUE(GameConstants::isGameOver);
}

TEST_F(LevelEnemiesTest, PlacedGunmenAndTheBossCountKillsAndTheArrestOnTheDocks) {
    play(2);
    Level& docks = level(3);
    human("GameLevels/Level3/Boss").ApplyDamage(20);
    EXPECT_EQ(*docks.currentArrests, 1);
    human("GameLevels/Level3/Gunman1").ApplyDamage(20);
    skytest::runFrames(1);
    EXPECT_EQ(*docks.currentKills, 1);
    EXPECT_FALSE(GameConstants::isGameOver);
    // The first kill let the runner out; the second is not yet the mission.
    Entity* runner = nullptr;
    for (EnemyAIController* ai : engine().scene()->findObjectsOfType<EnemyAIController>())
        if (ai->entity().name == "Runner" && !ai->entity().isTemplate()) runner = &ai->entity();
    ASSERT_NE(runner, nullptr);
    EXPECT_TRUE(runner->getComponent<EnemyAIController>()->isRunner);
    human("GameLevels/Level3/Gunman3").ApplyDamage(20);
    skytest::runFrames(1);
    EXPECT_EQ(*docks.currentKills, 2);
    EXPECT_FALSE(GameConstants::isGameOver);
    // The runner beaten is the third.
    runner->getComponent<EnemyAIController>()->die();
    skytest::runFrames(1);
    EXPECT_EQ(*docks.currentKills, 3);
    EXPECT_TRUE(GameConstants::isGameOver);
}

TEST_F(LevelEnemiesTest, ASpawnedGunmansDeathReachesItsSpawnerAndCountsOneKill) {
    play(1);
    auto& spawner = *find("GameLevels/Level2/GunmanSpawner").getComponent<EnemySpawner>();
    skytest::runSeconds(2.2);
    ASSERT_EQ(*spawner.EnemyCount, 1);
    HumanAI* spawned = nullptr;
    for (Transform* child : spawner.transform().children())
        if (auto* ai = child->entity().getComponent<HumanAI>()) spawned = ai;
    ASSERT_NE(spawned, nullptr);
    spawned->ApplyDamage(1000);
    skytest::runFrames(2);
    EXPECT_EQ(*spawner.EnemyCount, 0);
    EXPECT_EQ(*level(2).currentKills, 1);
    EXPECT_EQ(spawner.TotalEnemies, 3);
}

TEST_F(LevelEnemiesTest, TheSandboxSpawnerSendsCiviliansAndGunmenAWaveAtATime) {
    engine().loadScene("Sandbox");
    auto& spawner = *engine().scene()->find("HumanSpawner")->getComponent<EnemySpawner>();
    EXPECT_EQ(spawner.Enemys.size(), 2u);
    skytest::runSeconds(12);
    EXPECT_EQ(*spawner.EnemyCount, 2);
    EXPECT_EQ(spawner.TotalEnemies, 4);
    EXPECT_TRUE(engine().scene()->system<Navigation>().hasMesh());
}

} // namespace
