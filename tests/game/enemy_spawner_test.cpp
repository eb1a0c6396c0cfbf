// Enemy spawners: waves, the spawn point farthest from the hero, fixed and random templates, the
// settings handed to human and melee enemies, death reports, and the one-shot runner spawner.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "HumanFixture.h"
#include "enemies/EnemySpawner.h"
#include "enemies/bugAttackRemover.h"
#include "enemies/runnerSpawner.h"
#include "level/Level.h"
#include "level/Level_CheckPoint.h"
#include "platform/Scene.h"
#include "platform/character/DeathRelay.h"
#include "platform/character/WaypointArea.h"

namespace {

using namespace humantest;
using sky::Vec3;

// Spawned enemies are children of their spawner, so the tests count and inspect them through its
// transform. Most scenes are put together with meleeSpawner, whose bare templates need no AI or
// patrol paths.
class EnemySpawnerTest : public HumanTest {
protected:
    // Entities already marked destroyed are left out, as they can still hang under the spawner.
    // Children come in spawn order, which the tests rely on when they take the last entry as the
    // newest or compare names in sequence.
    static std::vector<sky::Entity*> spawned(const EnemySpawner& s) {
        std::vector<sky::Entity*> out;
        for (sky::Transform* t : s.transform().children())
            if (!t->entity().destroyed()) out.push_back(&t->entity());
        return out;
    }
    // One of the spawner's enemies dies the way enemies report it: a message up its parents.
    static void kill(sky::Entity& enemy) {
        // The message has to go out before the destroy, while the enemy still has the spawner
        // among its parents.
        enemy.sendMessageUpwards("OnEnemyDeath");
        sky::engine().scene()->destroy(enemy);
    }
    // Counts lines that contain the text, not occurrences within a line. The trace must have been
    // opened in memory first, and what happened before that is not counted.
    static int traced(const std::string& needle) {
        int n = 0;
        for (const auto& line : sky::engine().trace.memoryLines()) n += line.find(needle) != std::string::npos;
        return n;
    }
    // A melee spawner of bare templates at the origin, with spawn points along +x.
    static EnemySpawner& meleeSpawner(sky::Scene& s, int templates = 1, int points = 1) {
        // SpawnOnStart is left alone here, so a test either sets it or calls startSpawn itself.
        // Passing 0 templates gives a spawner with nothing to spawn.
        sky::Entity& e = s.createEntity("Spawner");
        auto& sp = e.addComponent<EnemySpawner>();
        sp.MeleeNPC = true;
        for (int i = 0; i < templates; ++i) sp.Enemys.emplace_back(&s.createTemplate("Enemy" + std::to_string(i)));
        // Points stand five apart starting at x = 5, so four of them are at 5, 10, 15 and 20.
        for (int i = 0; i < points; ++i) sp.EnemySpawnPoint.emplace_back(&point(s, "Point" + std::to_string(i), {5.0f + 5 * i, 0, 0}).transform());
        return sp;
    }
};

TEST_F(EnemySpawnerTest, AWaveRefillsASecondAfterEachDeathUntilTheTotalIsUsed) {
    EnemySpawner* sp = nullptr;
    Level* level = nullptr;
    load([&](sky::Scene& s) {
        sp = &meleeSpawner(s);
        sp->EnemyWaveSize = 3;
        sp->TotalEnemies = 5;
        sp->TimeBeforeSpawn = 1;
        sp->SpawnOnStart = true;
        level = &sp->entity().addComponent<Level>();
    });
    // For each row the loop waits, makes the kills, runs one frame and then compares. With a wave
    // of 3 and a total of 5, spawns come at about 1, 2 and 3 s and then stop because the wave is
    // full. One kill brings a refill a second later and leaves 1. Two more kills leave one alive,
    // and a single refill uses up the total, so the last three seconds add nobody.
    struct Step {
        double wait;
        int kills;
        size_t alive;
        int left;
    } steps[] = {
        {0.9, 0, 0, 5}, {0.25, 0, 1, 4}, {1.0, 0, 2, 3}, {1.0, 0, 3, 2}, {2.0, 0, 3, 2},
        {0.0, 1, 2, 2}, {0.9, 0, 2, 2}, {0.2, 0, 3, 1}, {0.0, 2, 1, 1}, {1.1, 0, 2, 0}, {3.0, 0, 2, 0},
    };
    int reported = 0;
    for (const Step& st : steps) {
        seconds(st.wait);
        // The list is taken once before the kills. Asking again after each kill would shift the
        // indices, since destroyed enemies drop out.
        const auto alive = spawned(*sp);
        for (int k = 0; k < st.kills; ++k) kill(*alive[static_cast<size_t>(k)]);
        reported += st.kills;
        frames(1);
        EXPECT_EQ(spawned(*sp).size(), st.alive) << "at " << sky::clock().time();
        EXPECT_EQ(*sp->EnemyCount, static_cast<int>(st.alive));
        EXPECT_EQ(sp->TotalEnemies, st.left);
        // Kills add up over the rows, so a death counted twice or lost would show from that row
        // on.
        EXPECT_EQ(*level->currentKills, reported);
    }
}

TEST_F(EnemySpawnerTest, EnemiesAppearAtTheLivePointFarthestFromTheHero) {
    EnemySpawner* sp = nullptr;
    sky::kit::HeroController* h = nullptr;
    load([&](sky::Scene& s) {
        ground(s);
        sp = &meleeSpawner(s, 1, 4);  // points at x = 5, 10, 15, 20
        sp->EnemySpawnPoint[1]->setRotation(sky::math::fromEuler({0, 90, 0}));
        sp->EnemyWaveSize = 10;
        sp->TotalEnemies = 10;
        sp->TimeBeforeSpawn = 0.1f;
        // From x = 30 the points are 25, 20, 15 and 10 away, so the one at x = 5 is the farthest.
        h = &hero(s, {30, 0, 0});
    });
    frames(1);
    // SpawnOnStart was not set, so spawning begins only with this call.
    sp->startSpawn();
    seconds(0.2);
    ASSERT_EQ(spawned(*sp).size(), 1u);
    EXPECT_EQ(spawned(*sp).back()->transform().position(), Vec3(5, 0, 0));
    h->transform().setPosition({-2, 0, 0});
    // A kinematic body is not moved by physics, so the hero stays where the line above put him.
    h->entity().getComponent<sky::RigidBody>()->setKinematic(true);
    // From x = -2 the distances are 7, 12, 17 and 22. Destroying the point at 20 leaves the one at
    // 15 as the farthest that is still there.
    sky::engine().scene()->destroy(sp->EnemySpawnPoint[3]->entity());
    seconds(0.12);
    ASSERT_EQ(spawned(*sp).size(), 2u);
    sky::Entity* second = spawned(*sp).back();
    EXPECT_EQ(second->transform().position(), Vec3(15, 0, 0)) << "the destroyed farthest point is skipped";
    for (auto& p : *sp->sp) if (p) sky::engine().scene()->destroy(p->entity());
    // Opened only now, so the count covers just the time without points. The 0.3 s span several
    // spawn intervals, yet the message must appear once.
    sky::engine().trace.openInMemory();
    seconds(0.3);
    EXPECT_EQ(spawned(*sp).size(), 2u) << "with no point left nothing spawns";
    EXPECT_EQ(*sp->EnemyCount, 2);
    // Ten minus the two real spawns: attempts that fail must not use up the total.
    EXPECT_EQ(sp->TotalEnemies, 8);
    EXPECT_EQ(traced("cannot spawn: no spawn point left"), 1);
}

TEST_F(EnemySpawnerTest, FixedModeCyclesTheTemplatesAndKeepsHeightsOnTheEarlyLevels) {
    // The first three rows sit around the limit: level indices 0 and 4 get the height keeper, 5
    // does not. The last row is an early level with a height of zero, which also means no keeper.
    struct Case {
        int level;
        float correct;
        bool keeper;
    } cases[] = {{0, 2.5f, true}, {4, 2.5f, true}, {5, 2.5f, false}, {2, 0, false}};
    for (const Case& c : cases) {
        EnemySpawner* sp = nullptr;
        // Set before the scene is loaded, because the spawner starts working as soon as the scene
        // runs.
        GameConstants::LEVELNO = c.level;
        load([&](sky::Scene& s) {
            sp = &meleeSpawner(s, 3);
            sp->Spawn_Type = SpawnType::Fixed;
            sp->EnemyWaveSize = 5;
            sp->TotalEnemies = 5;
            sp->TimeBeforeSpawn = 0.05f;
            sp->correctValues = c.correct;
            sp->SpawnOnStart = true;
        });
        sky::engine().trace.openInMemory();
        // Five spawns at 0.05 s take about a quarter of a second, so the wave is complete well
        // before this wait ends.
        seconds(0.6);
        std::vector<std::string> names;
        for (sky::Entity* e : spawned(*sp)) {
            names.push_back(e->name);
            auto* keeper = e->getComponent<bugAttackRemover>();
            EXPECT_EQ(keeper != nullptr, c.keeper) << "level index " << c.level << ", height " << c.correct;
            if (keeper) {
                EXPECT_FLOAT_EQ(keeper->correctValue, c.correct);
            }
        }
        // Five spawns from three templates wrap around after the third: indices 0, 1, 2, 0, 1.
        EXPECT_EQ(names, (std::vector<std::string>{"Enemy0", "Enemy1", "Enemy2", "Enemy0", "Enemy1"}));
        // The quotes in the search text pin both ends of the message, so level 5 could not match a
        // longer number. One line is expected for each of the five spawns.
        EXPECT_EQ(traced("\"Level no =" + std::to_string(c.level) + "\""), 5);
    }
}

TEST_F(EnemySpawnerTest, RandomModeDrawsEveryTemplateWithoutDebugLinesOrKeepers) {
    EnemySpawner* sp = nullptr;
    load([&](sky::Scene& s) {
        sp = &meleeSpawner(s, 3);
        // With even odds, the chance that 40 draws miss one of three templates is about 3 ×
        // (2/3)^40, or below one in a million, so the random draw does not make the test unstable.
        sp->EnemyWaveSize = 40;
        sp->TotalEnemies = 40;
        sp->TimeBeforeSpawn = 0.01f;
        // A height other than zero, so the missing keepers cannot be put down to the zero-height
        // rule of fixed mode.
        sp->correctValues = 3;
        sp->SpawnOnStart = true;
    });
    sky::engine().trace.openInMemory();
    // Even at one spawn a frame, 40 spawns need 40 / 60 = 0.67 s, which fits into this second.
    seconds(1);
    std::set<std::string> names;
    for (sky::Entity* e : spawned(*sp)) {
        names.insert(e->name);
        EXPECT_EQ(e->getComponent<bugAttackRemover>(), nullptr);
    }
    EXPECT_EQ(spawned(*sp).size(), 40u);
    EXPECT_EQ(names.size(), 3u);
    EXPECT_EQ(traced("Level no ="), 0);
}

TEST_F(EnemySpawnerTest, HumanEnemiesGetARandomPathAndRandomisedCombatSettingsAndStartPatrolling) {
    EnemySpawner* sp = nullptr;
    load([&](sky::Scene& s) {
        ground(s);
        sky::Entity& e = s.createEntity("Spawner");
        sp = &e.addComponent<EnemySpawner>();
        HumanAI& gunman = human(s, "Gunman", {0, 0, 0});
        // The template is an ordinary entity in the scene, so it is switched off to keep it from
        // acting itself. The copies are expected to be active, which means the spawner switches
        // them on.
        gunman.entity().setActive(false);
        sp->Enemys.emplace_back(&gunman.entity());
        for (int i = 0; i < 3; ++i) {
            EnemyPath p;
            // The first points differ only in x (0, 1 and 2), so that coordinate tells later which
            // path an enemy was given.
            p.path = {&point(s, "A", {float(i), 0, 10}).transform(), &point(s, "B", {float(i), 0, 20}).transform()};
            sp->EnemyPaths.push_back(p);
        }
        sp->EnemySpawnPoint.emplace_back(&point(s, "Spawn", {0, 0, 5}).transform());
        sp->EnemyWaveSize = 30;
        sp->TotalEnemies = 30;
        sp->TimeBeforeSpawn = 0.01f;
        sp->SpawnOnStart = true;
    });
    seconds(0.7);
    std::set<float> delays, damages, firstPoints;
    // Both start outside the expected range of 0.6 to 1.2, so the first enemy replaces them.
    float minRate = 10, maxRate = 0;
    ASSERT_EQ(spawned(*sp).size(), 30u);
    for (sky::Entity* e : spawned(*sp)) {
        HumanAI* ai = e->getComponent<HumanAI>();
        ASSERT_NE(ai, nullptr);
        EXPECT_TRUE(e->activeSelf());
        EXPECT_TRUE(ai->started()) << "it starts with the values it was given";
        EXPECT_EQ(ai->Movment.PatrolPath.size(), 2u);
        firstPoints.insert(ai->Movment.PatrolPath[0]->position().x);
        EXPECT_NE(ai->AI_State, HumanAI::State::Idle);
        delays.insert(ai->Combat.FireDelay);
        damages.insert(ai->Combat.DamageToPlayer);
        minRate = std::min(minRate, ai->Combat.FireRate);
        maxRate = std::max(maxRate, ai->Combat.FireRate);
    }
    // Comparing whole sets checks two things at once: no value outside the list was drawn, and
    // each listed value came up among the 30 enemies.
    EXPECT_EQ(delays, (std::set<float>{2, 3}));
    EXPECT_EQ(damages, (std::set<float>{1, 2, 3}));
    EXPECT_EQ(firstPoints.size(), 3u) << "every path is handed out";
    EXPECT_GE(minRate, 0.6f);
    EXPECT_LE(maxRate, 1.2f);
    // The range checks alone would accept a constant rate. These two demand a spread, with one
    // rate in the lower part and one in the upper.
    EXPECT_LT(minRate, 0.8f);
    EXPECT_GT(maxRate, 1.0f);
}

TEST_F(EnemySpawnerTest, MeleeEnemiesGetTheDetectionDistanceAndInFixedModeThePatrolArea) {
    for (SpawnType type : {SpawnType::Fixed, SpawnType::Random}) {
        EnemySpawner* sp = nullptr;
        sky::kit::WaypointArea* area = nullptr;
        load([&](sky::Scene& s) {
            ground(s);
            sp = &meleeSpawner(s);
            sky::Entity& thug = s.createTemplate("Thug");
            thug.setActive(false);
            thug.addComponent<sky::kit::BrawlerAi>();
            // Replaces the bare template that meleeSpawner added, so the single spawn must be the
            // one with the brawler AI.
            sp->Enemys = {&thug};
            area = &s.createEntity("Area").addComponent<sky::kit::WaypointArea>();
            sp->path = area;
            sp->Spawn_Type = type;
            sp->EnemyDetectionDistance = 13;
            sp->EnemyWaveSize = 1;
            sp->TotalEnemies = 1;
            sp->SpawnOnStart = true;
        });
        seconds(1.2);
        ASSERT_EQ(spawned(*sp).size(), 1u);
        sky::Entity* thug = spawned(*sp).front();
        EXPECT_TRUE(thug->activeSelf());
        auto* ai = thug->getComponent<sky::kit::BrawlerAi>();
        EXPECT_FLOAT_EQ(ai->maxDetectDistance, 13);
        // Compares two truth values: in fixed mode the area must be set, and in random mode it
        // must not be, although the spawner has one in both.
        EXPECT_EQ(ai->waypointArea.get() == area, type == SpawnType::Fixed);
    }
}

TEST_F(EnemySpawnerTest, DeathsReachTheLevelAndTheCheckpointAndStillCountWhilePausedOrWithoutALevel) {
    EnemySpawner* sp = nullptr;
    Level* level = nullptr;
    Level_CheckPoint* checkpoint = nullptr;
    sky::kit::DeathRelay* relay = nullptr;
    load([&](sky::Scene& s) {
        sky::Entity& lvl = s.createEntity("Level1");
        level = &lvl.addComponent<Level>();
        // Far above the few kills made here, as is the checkpoint's number below, so neither is
        // completed during the test.
        level->MaxKills = 100;
        sp = &meleeSpawner(s);
        // The level can be reached in two ways, as a parent of the spawner and through
        // currentLevel. A kill must still count once.
        sp->entity().transform().setParent(&lvl.transform());
        sp->currentLevel = level;
        checkpoint = &sp->entity().addComponent<Level_CheckPoint>();
        checkpoint->KillsToComplete = 100;
        relay = &sp->entity().addComponent<sky::kit::DeathRelay>();
        sp->EnemyWaveSize = 3;
        sp->TotalEnemies = 3;
        sp->TimeBeforeSpawn = 0.05f;
        sp->SpawnOnStart = true;
    });
    seconds(0.5);
    ASSERT_EQ(*sp->EnemyCount, 3);
    // Stopped before the first kill, to show that deaths are counted while no spawning goes on.
    sp->stopSpawn();
    kill(*spawned(*sp).front());
    frames(1);
    EXPECT_EQ(*sp->EnemyCount, 2);
    EXPECT_EQ(*level->currentKills, 1);
    EXPECT_EQ(*checkpoint->kills, 1);
    // No enemy is involved here, only the relay on the spawner. Three melee enemies have been
    // spawned by now, so a hook added per spawn would raise the count by three instead of one.
    relay->relayDeath();
    EXPECT_EQ(*level->currentKills, 2) << "the spawner's own relay counts once, not once per melee spawn";
    EXPECT_EQ(*sp->EnemyCount, 1);
    // Without a level the two direct calls take the count from 1 to 0 and then leave it there. The
    // level's own number stays at 2.
    sp->currentLevel = nullptr;
    sp->OnEnemyDeath();
    sp->OnEnemyDeath();
    EXPECT_EQ(*sp->EnemyCount, 0) << "never below zero";
    EXPECT_EQ(*level->currentKills, 2);
    EXPECT_FLOAT_EQ(*sp->timer, 0);
}

TEST_F(EnemySpawnerTest, ASpawnerWithoutTemplatesOrPathsSaysSoAndSpawnsNothing) {
    EnemySpawner* noTemplates = nullptr;
    EnemySpawner* noPaths = nullptr;
    load([&](sky::Scene& s) {
        noTemplates = &meleeSpawner(s, 0);
        noPaths = &meleeSpawner(s);
        // Switches this spawner to human enemies, which need a patrol path, and none is given. It
        // does have a template, so the two spawners fail for different reasons.
        noPaths->MeleeNPC = false;
        for (EnemySpawner* sp : {noTemplates, noPaths}) {
            sp->EnemyWaveSize = 2;
            sp->TotalEnemies = 2;
            sp->SpawnOnStart = true;
        }
    });
    sky::engine().trace.openInMemory();
    // Long enough for repeated attempts, yet each spawner may report its problem only once and
    // must keep its total.
    seconds(3);
    for (EnemySpawner* sp : {noTemplates, noPaths}) {
        EXPECT_TRUE(spawned(*sp).empty());
        EXPECT_EQ(*sp->EnemyCount, 0);
        EXPECT_EQ(sp->TotalEnemies, 2);
    }
    EXPECT_EQ(traced("cannot spawn: no enemy templates"), 1);
    EXPECT_EQ(traced("cannot spawn: no patrol paths"), 1);
}

// ---- runner spawner ----------------------------------------------------------------------------

struct Runner {
    runnerSpawner* rs = nullptr;
    Level* level = nullptr;
    int spawnedEvents = 0;
};

// The template carries the same name as its copy. The expected count of zero before the spawn
// relies on templates not being listed among the scene's entities.
int runners(sky::Scene& s) {
    int n = 0;
    for (auto& e : s.entities()) n += e->name == "Runner" && !e->destroyed();
    return n;
}

TEST_F(EnemySpawnerTest, TheRunnerComesOnceAtTheKillCountEvenWhenTwoKillsLandTogether) {
    // With two kills a frame the count goes from 2 to 4 and never equals 3 when a frame looks at
    // it, so the spawner has to test for at least that many.
    for (int step : {1, 2}) {
        Runner r;
        load([&](sky::Scene& s) {
            sky::Entity& e = s.createEntity("Level");
            r.level = &e.addComponent<Level>();
            // Well above the six kills made, so the level does not end first.
            r.level->MaxKills = 100;
            r.rs = &e.addComponent<runnerSpawner>();
            r.rs->spawnAfterKill = 3;
            r.rs->runner = &s.createTemplate("Runner");
            r.rs->spawnPoint = &point(s, "Getaway", {4, 0, 9}).transform();
            r.rs->spawnPoint->setRotation(sky::math::fromEuler({0, 45, 0}));
        });
        r.rs->OnSpawned.bindFunction([&] { ++r.spawnedEvents; });
        sky::Scene& s = *sky::engine().scene();
        // The frame runs before the new kills, so the check sees only those from earlier rounds.
        // In steps of two that is 0, 2 and 4 kills, and the runner first shows at 4.
        for (int kills = 0; kills < 6; kills += step) {
            frames(1);
            EXPECT_EQ(runners(s), kills >= 3 ? 1 : 0) << kills << " kills, " << step << " a frame";
            for (int k = 0; k < step; ++k) r.level->IncKillCount();
        }
        frames(1);
        // Six kills have landed by now, twice the threshold, and there is still one runner and one
        // event.
        EXPECT_EQ(runners(s), 1);
        EXPECT_EQ(r.spawnedEvents, 1);
        EXPECT_TRUE(r.rs->isDone);
        sky::Entity* runner = s.find("Runner");
        ASSERT_NE(runner, nullptr);
        EXPECT_EQ(runner->transform().position(), Vec3(4, 0, 9));
        // Unlike the enemies of the wave spawner, the runner is not a child of what made it.
        EXPECT_EQ(runner->transform().parent(), nullptr);
    }
}

TEST_F(EnemySpawnerTest, WithoutALevelTheRunnerComesWhenTheWatchedSpawnerHasNoneAlive) {
    Runner r;
    EnemySpawner* sp = nullptr;
    load([&](sky::Scene& s) {
        sp = &meleeSpawner(s);
        r.rs = &s.createEntity("RunnerSpawner").addComponent<runnerSpawner>();
        // The watched spawner never starts, because SpawnOnStart is left unset, so its count of
        // living enemies is zero from the first frame.
        r.rs->enemySpawn = sp;
        r.rs->runner = &s.createTemplate("Runner");
    });
    frames(1);
    EXPECT_EQ(runners(*sky::engine().scene()), 1) << "a spawner that has not spawned yet has none alive";
    EXPECT_EQ(r.rs->transform().position(), sky::engine().scene()->find("Runner")->transform().position())
        << "with no spawn point, at the runner spawner";
}

} // namespace
