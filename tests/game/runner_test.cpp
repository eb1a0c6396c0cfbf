// The game's AI controller: the runner making for its getaway, turning to fight when caught and
// taking the hero's lock-on, its kill report, the state-change events, and the runner spawner
// creating it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "HumanFixture.h"
#include "combat/LockOn_Target.h"
#include "content/RunnerPrefab.h"
#include "enemies/EnemyAIController.h"
#include "enemies/runnerSpawner.h"
#include "hero/WebBullet.h"
#include "level/Level.h"
#include "platform/Scene.h"
#include "platform/Trace.h"
#include "platform/physics/Collision.h"
#include "platform/character/ProximitySensor.h"
#include "platform/character/WaypointArea.h"

namespace {

using namespace humantest;
using sky::kit::AiState;

// Each test loads its own scene, moves the hero by hand to stage being far, near or caught, and
// then reads the AI's public state. The kill tests follow a death on to the level's counter.
class RunnerTest : public HumanTest {
protected:
    // Bundles the objects of one loaded scene that the tests steer or read. turned counts how
    // often the runner has reported turning on the hero.
    struct Chase {
        EnemyAIController* runner = nullptr;
        sky::kit::HeroController* hero = nullptr;
        LockOn_Target* lock = nullptr;
        Level* level = nullptr;
        sky::Entity* getaway = nullptr;
        int turned = 0;
    };

    // A runner at the origin, its getaway 30 m along +z, the hero (lock-on on, but not choosing
    // targets itself) at `heroAt`, a level tagged "level".
    static Chase chase(const Vec3& heroAt) {
        Chase c;
        load([&](sky::Scene& s) {
            ground(s);
            sky::Entity& l = s.createEntity("Level");
            l.tag = "level";
            c.level = &l.addComponent<Level>();
            // A target far above the one or two kills made here keeps the level from being
            // completed during a test.
            c.level->MaxKills = 100;
            c.hero = &hero(s, heroAt);
            // A kinematic body isn't moved by forces or gravity, so the hero stays where the test
            // puts him.
            c.hero->entity().getComponent<sky::RigidBody>()->setKinematic(true);
            c.lock = &c.hero->entity().addComponent<LockOn_Target>();
            c.lock->LockTarget = false;
            c.getaway = &point(s, "Getaway", {0, 0, 30});
            // The runner isn't handed its getaway. It is expected to find it by the tag "run".
            c.getaway->tag = "run";
            c.runner = content::buildRunner(s, "Runner", {0, 0, 0}).getComponent<EnemyAIController>();
        });
        c.runner->onRunnerDetectPlayer.bindFunction([&turned = c.turned] { ++turned; });
        return c;
    }

    static sky::kit::ProximitySensor& sensorOf(EnemyAIController& ai) { return *ai.sensor.get(); }
    static bool hunts(const EnemyAIController& ai, const char* tag) {
        return std::find(ai.tagsToDetect.begin(), ai.tagsToDetect.end(), tag) != ai.tagsToDetect.end();
    }
};

TEST_F(RunnerTest, ARunnerTheHeroNeverCatchesRunsForItsGetawayPastHimAndNeverFights) {
    // The hero stands 3 m beside the runner's way: in its sensor's range, never within 2 m.
    Chase c = chase({3, 0, 10});
    // With the list emptied, "Player" can be in it later only if the controller adds it. That is
    // how hunts() tells a runner that has turned from one that has not.
    c.runner->tagsToDetect = {};
    seconds(0.5);
    EXPECT_EQ(c.runner->currentTarget.get(), &c.getaway->transform());
    EXPECT_EQ(c.runner->currentState, AiState::Chase);
    EXPECT_FALSE(sensorOf(*c.runner).enabled()) << "nothing on the way distracts it";
    seconds(7);
    // The way is 30 m and passes the hero at z = 10, so a z above 24 shows that the runner went by
    // him without stopping.
    EXPECT_GT(c.runner->transform().position().z, 24.0f) << "it reached its getaway";
    EXPECT_TRUE(c.runner->isRunner);
    EXPECT_FALSE(*c.runner->isAttackingPlayer);
    EXPECT_EQ(c.turned, 0);
    EXPECT_EQ(c.lock->target.get(), nullptr);
    EXPECT_FALSE(hunts(*c.runner, "Player"));
}

TEST_F(RunnerTest, CaughtItTurnsToFightAtTheNextSearchOnceAndTakesTheLockOn) {
    Chase c = chase({0, 0, -20});
    c.runner->tagsToDetect = {};
    seconds(1);
    ASSERT_TRUE(c.runner->isRunner);
    // The hero catches up: within 2 m at the next physics step, the switch at the next search.
    c.hero->transform().setPosition(c.runner->transform().position() + Vec3(0, 0, -1.5f));
    // These frames let the physics step notice the hero 1.5 m away. Being caught is noted first,
    // and the switch itself waits for a target search.
    frames(2);
    EXPECT_TRUE(*c.runner->isAttackingPlayer);
    int framesToSwitch = 0;
    // The runner keeps moving until it switches, so the hero is put back within 2 m before each
    // frame or he would fall behind. The cap of 60 frames ends the loop if the switch never comes,
    // and the checks after it then fail.
    while (c.runner->isRunner && framesToSwitch < 60) {
        c.hero->transform().setPosition(c.runner->transform().position() + Vec3(0, 0, -1.5f));
        frames(1);
        ++framesToSwitch;
    }
    EXPECT_FALSE(c.runner->isRunner);
    EXPECT_LE(framesToSwitch, 16) << "up to one target-search interval (0.25 s) later";
    EXPECT_EQ(c.runner->currentTarget.get(), &c.hero->transform());
    EXPECT_TRUE(*c.runner->isFindTarget);
    EXPECT_TRUE(hunts(*c.runner, "Player"));
    EXPECT_EQ(c.turned, 1);
    EXPECT_EQ(c.lock->target.get(), &c.runner->transform());
    EXPECT_TRUE(sensorOf(*c.runner).enabled()) << "a fighter must be able to find the hero again";

    // From now on an ordinary fighter: it comes back for a hero who ran off and returned.
    c.hero->transform().setPosition(c.runner->transform().position() + Vec3(0, 0, -25));
    // At 25 m the hero is out of reach, and a second is enough for the target to be dropped. He
    // then returns to 4 m, outside the 2 m catching distance, so it is the ordinary search that
    // has to find him.
    seconds(1);
    EXPECT_EQ(c.runner->currentTarget.get(), nullptr);
    c.hero->transform().setPosition(c.runner->transform().position() + Vec3(0, 0, -4));
    seconds(1);
    EXPECT_EQ(c.runner->currentTarget.get(), &c.hero->transform());
    EXPECT_EQ(c.turned, 1) << "the switch happens once";
}

TEST_F(RunnerTest, TheRunnerCountsOneKillForTheLevelAndNoneWhenTheWebAlreadyDid) {
    // Both rounds must end at one kill. In the first the beating counts it; in the second the web
    // has counted it already and the later death must add nothing.
    for (bool webbed : {false, true}) {
        SCOPED_TRACE(webbed ? "webbed, then beaten" : "beaten");
        Chase c = chase({0, 0, -20});
        frames(2);
        EXPECT_EQ(c.runner->currentLevel->get(), c.level) << "found at start by its tag";
        if (webbed) {
            auto& web = sky::engine().scene()->createEntity("Web").addComponent<WebBullet>();
            // The web's layer mask is set to the runner's own layer so that the hit is one it acts
            // on.
            web.DamageLayer = sky::LayerMask::of(c.runner->entity().layer);
            sky::Collision hit;
            hit.entity = &c.runner->entity();
            // The collision is filled in by hand and passed to the handler, which avoids having to
            // fly a web into the runner.
            web.onCollisionEnter(hit);
            EXPECT_EQ(*c.level->currentKills, 1) << "the web counts the runner";
        }
        // A hit of 200 is meant to kill at once, which the isDead check confirms.
        c.runner->takeDamage(sky::kit::DamageRecord(200));
        EXPECT_TRUE(c.runner->isDead);
        EXPECT_EQ(*c.level->currentKills, 1);
    }

    // Without a level the report says so and counts nothing.
    Chase lone = chase({0, 0, -20});
    frames(2);
    // Opened after the start, so the count of warnings isn't mixed with lines from loading the
    // scene.
    sky::engine().trace.openInMemory();
    *lone.runner->currentLevel = nullptr;
    // The report is called directly, with no damage dealt, so the one warning can come from
    // nothing but this call.
    lone.runner->deathOfRunner();
    EXPECT_EQ(*lone.level->currentKills, 0);
    int warnings = 0;
    // find() gives npos when the text is absent, so the comparison adds 1 for a matching line and
    // 0 for others.
    for (const auto& line : sky::engine().trace.memoryLines()) warnings += line.find("to count the death of Runner") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

TEST_F(RunnerTest, StateEventsComeWhenTheStateChangesButNotForAStartInIdle) {
    struct Counts {
        int idle = 0, chase = 0, patrol = 0;
    };
    for (bool patrols : {false, true}) {
        SCOPED_TRACE(patrols ? "patrolling" : "idle at start");
        EnemyAIController* ai = nullptr;
        sky::kit::HeroController* h = nullptr;
        load([&](sky::Scene& s) {
            ground(s);
            h = &hero(s, {0, 0, -30});
            h->entity().getComponent<sky::RigidBody>()->setKinematic(true);
            ai = content::buildRunner(s, "Thug", {0, 0, 0}).getComponent<EnemyAIController>();
            // Turns the runner prefab into an ordinary fighter, which idles or patrols until it
            // finds the hero.
            ai->isRunner = false;
            if (patrols) {
                sky::Entity& area = s.createEntity("Area");
                point(s, "W1", {4, 0, 0}).transform().setParent(&area.transform());
                point(s, "W2", {-4, 0, 0}).transform().setParent(&area.transform());
                ai->waypointArea = &area.addComponent<sky::kit::WaypointArea>();
            }
        });
        Counts n;
        // The handlers are bound after the load and count from here. An AI that starts in idle
        // must raise no idle event, while one with waypoints changes to patrol once.
        ai->onIdle.bindFunction([&] { ++n.idle; });
        ai->onChase.bindFunction([&] { ++n.chase; });
        ai->onPatrol.bindFunction([&] { ++n.patrol; });
        seconds(1);
        EXPECT_EQ(n.idle, 0);
        EXPECT_EQ(n.patrol, patrols ? 1 : 0);
        h->transform().setPosition({0, 0, 4});
        seconds(1);
        EXPECT_EQ(ai->currentState, AiState::Chase);
        EXPECT_EQ(n.chase, 1);
        // oldState holds the state as an integer, hence the cast. It must have caught up with the
        // current state, or the same change would be reported again.
        EXPECT_EQ(*ai->oldState, static_cast<int>(AiState::Chase));
        h->transform().setPosition({0, 0, -30});
        seconds(1.5);
        EXPECT_EQ(n.chase, 1);
        // Losing the hero is a real change of state, so now the idle event does come. The
        // patrolling AI returns to its patrol, which makes two patrol events and still no idle
        // one.
        EXPECT_EQ(n.idle, patrols ? 0 : 1);
        EXPECT_EQ(n.patrol, patrols ? 2 : 0);
    }
}

TEST_F(RunnerTest, TheClosestEnemyIsTheNearestOfTheListAndNoneOfAnEmptyOne) {
    Chase c = chase({0, 0, -20});
    sky::Scene& s = *sky::engine().scene();
    std::vector<sky::Ref<sky::Transform>> list;
    EXPECT_EQ(c.runner->GetClosestEnemy(list), nullptr);
    sky::Transform& far = point(s, "Far", {0, 0, 9}).transform();
    sky::Transform& near = point(s, "Near", {3, 0, -2}).transform();
    // Near and Tie are equally far from the origin, where the runner was built: 3 and 2 on the two
    // axes give a squared distance of 13 for both, against 81 for Far. Near comes first in the
    // list and must win.
    sky::Transform& tie = point(s, "Tie", {-3, 0, 2}).transform();
    list = {sky::Ref<sky::Transform>(), &far, &near, &tie};
    EXPECT_EQ(c.runner->GetClosestEnemy(list), &near) << "a missing entry is skipped, the first of equals wins";
}

TEST_F(RunnerTest, TheSpawnerCreatesARunnerFromTheTemplateWhoseDeathIsOneKill) {
    EnemyAIController* original = nullptr;
    Level* level = nullptr;
    load([&](sky::Scene& s) {
        ground(s);
        sky::Entity& l = s.createEntity("Level");
        l.tag = "level";
        level = &l.addComponent<Level>();
        level->MaxKills = 100;
        hero(s, {0, 0, -20}).entity().getComponent<sky::RigidBody>()->setKinematic(true);
        point(s, "Getaway", {0, 0, 30}).tag = "run";
        auto& rs = l.addComponent<runnerSpawner>();
        // One kill is enough to bring out the runner, so the single IncKillCount() below sets off
        // the spawn.
        rs.spawnAfterKill = 1;
        rs.spawnPoint = &point(s, "RunnerStart", {2, 0, 0}).transform();
        sky::Entity& runner = content::buildRunner(s, "Runner", {0, 0, 0}, nullptr, true);
        rs.runner = &runner;
        original = runner.getComponent<EnemyAIController>();
    });
    frames(1);
    level->IncKillCount();
    seconds(1);
    sky::Entity* copy = sky::engine().scene()->find("Runner");
    ASSERT_NE(copy, nullptr);
    auto* ai = copy->getComponent<EnemyAIController>();
    ASSERT_NE(ai, nullptr);
    // The lookup by name must give the new copy and not the template it was made from.
    EXPECT_NE(ai, original);
    EXPECT_TRUE(ai->isRunner);
    EXPECT_EQ(ai->currentState, AiState::Chase);
    EXPECT_GT(copy->transform().position().z, 1.0f) << "off toward its getaway";
    ai->takeDamage(sky::kit::DamageRecord(200));
    // The first kill is the one that triggered the spawn and the second is the copy's death.
    EXPECT_EQ(*level->currentKills, 2) << "the copy's death reaches its own report";
}

TEST_F(RunnerTest, ASpawnerWhoseTemplateIsNoRunnerSaysSo) {
    load([&](sky::Scene& s) {
        sky::Entity& l = s.createEntity("Level");
        l.addComponent<Level>().MaxKills = 100;
        auto& rs = l.addComponent<runnerSpawner>();
        // No kill is made in this test, so the warning has to come when the spawner starts and not
        // when it would spawn.
        rs.spawnAfterKill = 5;
        // This template has no AI component at all, and the spawner must report that in the same
        // way as a runner whose mode is off.
        rs.runner = &s.createTemplate("NotARunner");
    });
    // The trace is opened before the first frame so that a warning given at the start is caught.
    sky::engine().trace.openInMemory();
    frames(1);
    int warnings = 0;
    for (const auto& line : sky::engine().trace.memoryLines()) warnings += line.find("is not in runner mode") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

} // namespace
