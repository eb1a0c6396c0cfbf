// Level missions: counting, the checkpoint chain, the countdown, level selection and the small
// trigger scripts around a level.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "level/ActionDone_OnTrigger.h"
#include "level/CheckpointParticleOff.h"
#include "level/EnvironmentManager.h"
#include "level/GameLevels.h"
#include "level/Level.h"
#include "level/LevelFailOnCollisionEnter.h"
#include "level/Level_CheckPoint.h"
#include "level/Navigator.h"
#include "platform/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiText.h"
#include "state/GameConstants.h"
#include "support/TestScene.h"

namespace {

using namespace sky;

// Builds small scenes in code, drives the level scripts by direct calls or by running simulated
// frames, and compares event counts, flags and trace lines with expected values. LevelTest holds
// the shared state: it clears the game's global flags before a test and keeps the hero pointer and
// the counters that the level callbacks raise. Its buildLevel only assembles objects and must run
// inside a scene builder, while loadLevel also loads the scene and runs the first frame, so
// start-up work is done when it returns. countLines searches the in-memory trace, which a test has
// to open before the behaviour it counts.
int countLines(const std::string& needle) {
    int n = 0;
    for (const auto& line : engine().trace.memoryLines())
        if (line.find(needle) != std::string::npos) ++n;
    return n;
}

class LevelTest : public ::testing::Test {
protected:
    // These values are static and outlive a scene, so they would leak from one test into the next.
    // A leftover isGameStarted, for example, would let a countdown run before the test starts it.
    void SetUp() override {
        Layers::reset();
        GameConstants::LEVELNO = 0;
        GameConstants::isGameOver = false;
        GameConstants::isGameStarted = false;
        Navigator::playerTargetDestination = nullptr;
    }
    void TearDown() override {
        engine().resetAll();
        Layers::reset();
        GameConstants::LEVELNO = 0;
    }

    // A level with `checkPoints` trigger checkpoints in a row along +z, counting its events. The
    // hero stands at the origin, the spawn point elsewhere.
    Level& buildLevel(Scene& s, int checkPoints, const std::function<void(Level&)>& configure = {}) {
        // Reassigned on every build, so it points at the hero of the latest scene. It stays null
        // in tests that build their scene without this method.
        hero = &s.createEntity("Hero");
        Entity& e = s.createEntity("Level1");
        auto& level = e.addComponent<Level>();
        level.Player = &hero->transform();
        Entity& spawn = s.createEntity("Spawn", &e.transform());
        // Position and yaw both differ from the hero's own start, so a level that failed to move
        // or turn the hero would be noticed.
        spawn.transform().setPosition({5, 0, -3});
        spawn.transform().setEulerAngles({0, 90, 0});
        level.PlayerSpawnPoint = &spawn.transform();
        for (int i = 0; i < checkPoints; ++i) {
            Entity& cp = s.createEntity("CheckPoint" + std::to_string(i + 1), &e.transform());
            // The first checkpoint stands at z = 10, the second at z = 20 and so on, far enough
            // apart that a walker placed on one does not touch the next.
            cp.transform().setPosition({0, 0, 10.0f * (i + 1)});
            cp.addComponent<BoxCollider>(Vec3(2)).setTrigger(true);
            cp.addComponent<Level_CheckPoint>();
            // Checkpoints start switched off, so one found active later was opened by the level.
            cp.setActive(false);
            level.LevelCheckPoint.emplace_back(&cp);
        }
        level.LevelCompleteCallBack.bindFunction([this] { ++completes; });
        level.LevelFailCallBack.bindFunction([this] { ++fails; });
        // Runs after the defaults above, so a test can override them, and before the first frame,
        // so the level starts with the test's settings.
        if (configure) configure(level);
        return level;
    }
    Level& loadLevel(int checkPoints, const std::function<void(Level&)>& configure = {}) {
        Level* level = nullptr;
        skytest::loadScene([&](Scene& s) { level = &buildLevel(s, checkPoints, configure); });
        skytest::runFrames(1);
        return *level;
    }
    // The index counts from zero while the entity names count from one: index 0 is "CheckPoint1".
    // It must lie inside the chain, as nothing here checks it.
    static Level_CheckPoint& checkPoint(Level& level, int i) {
        return *level.LevelCheckPoint[static_cast<size_t>(i)]->getComponent<Level_CheckPoint>();
    }

    Entity* hero = nullptr;
    // Loading another level does not clear these counters. A test that loads several in a loop has
    // to reset them itself or count in a local variable.
    int completes = 0;
    int fails = 0;
};

TEST_F(LevelTest, EveryReportAfterTheMissionHoldsCompletesAgain) {
    struct Case {
        const char* name;
        LevelMissionType mission;
        int maxKills, maxArrests;
        std::string reports;             // k = kill, a = arrest
        std::vector<int> completesAfter;  // complete events so far, after each report
    };
    // The expected numbers are running totals. With quotas of 2 kills and 1 arrest, "kakak" stands
    // at 1/0, 1/1, then 2/1, where the first event comes; the two reports after it raise one more
    // each, giving 0, 0, 1, 2, 3. A quota of zero still needs a report of the right kind: in "aak"
    // the arrests do nothing and the first kill completes.
    const Case cases[] = {
        {"kill 3: the third kill completes, the fourth again", LevelMissionType::Kill, 3, 0, "kkkk", {0, 0, 1, 2}},
        {"kill: arrests never complete", LevelMissionType::Kill, 0, 0, "aak", {0, 0, 1}},
        {"capture ignores kills even with no kill quota", LevelMissionType::Capture, 0, 2, "kkaak", {0, 0, 0, 1, 1}},
        {"kill and capture needs both", LevelMissionType::Kill_Capture, 2, 1, "kakak", {0, 0, 1, 2, 3}},
        {"checkpoint-based waits for its objective", LevelMissionType::CheckPointBased, 0, 0, "ka", {0, 0}},
    };
    for (const Case& c : cases) {
        completes = 0;
        // The checkpoint-based case gets one checkpoint that is never reached, so its objective
        // stays open while the kill and the arrest come in.
        Level& level = loadLevel(c.mission == LevelMissionType::CheckPointBased ? 1 : 0, [&](Level& l) {
            l.MissionType = c.mission;
            l.MaxKills = c.maxKills;
            l.MaxArrests = c.maxArrests;
        });
        std::vector<int> seen;
        for (char r : c.reports) {
            if (r == 'k') level.IncKillCount();
            else level.IncArrestCount();
            // Noted after every report and not just at the end, so an event that comes too early
            // shows up at its own position.
            seen.push_back(completes);
        }
        EXPECT_EQ(seen, c.completesAfter) << c.name;
    }
}

TEST_F(LevelTest, StartPlacesTheHeroAndOpensOnlyTheFirstCheckPoint) {
    for (NavigatorStatus nav : {NavigatorStatus::Available, NavigatorStatus::Notavailable}) {
        Level& level = loadLevel(3, [&](Level& l) { l.Navigation = nav; });
        EXPECT_EQ(hero->transform().position(), Vec3(5, 0, -3));
        EXPECT_NEAR(hero->transform().eulerAngles().y, 90, 0.01f);
        EXPECT_TRUE(level.LevelCheckPoint[0]->activeSelf());
        EXPECT_FALSE(level.LevelCheckPoint[1]->activeSelf());
        EXPECT_FALSE(level.LevelCheckPoint[2]->activeSelf());
        EXPECT_EQ(*level.currentTask, 0);
        // The pass with navigation runs first, so the null expected in the second pass also shows
        // that the first scene's target does not linger.
        Entity* expected = nav == NavigatorStatus::Available ? level.LevelCheckPoint[0].get() : nullptr;
        EXPECT_EQ(Navigator::playerTargetDestination.get(), expected);
        EXPECT_TRUE(level.ObjectiveComplete) << "only checkpoint-based levels wait for their chain";
    }
}

// The quotas keep their defaults, so the mission already holds without a kill and the first
// checkpoint's report completes the level. The chain moves on all the same: the second checkpoint
// opens and becomes the arrow's target.
TEST_F(LevelTest, AnyCheckPointCompletesAKillLevelWithNoQuotas) {
    Level& level = loadLevel(2, [](Level& l) {
        l.MissionType = LevelMissionType::Kill;
        l.Navigation = NavigatorStatus::Available;
    });
    checkPoint(level, 0).CheckPointComplete();
    // The level hears of a completed checkpoint only after that checkpoint's wait, so frames are
    // run before the level is read.
    skytest::runFrames(2);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(*level.currentTask, 1);
    EXPECT_FALSE(level.LevelCheckPoint[0]->activeSelf());
    EXPECT_TRUE(level.LevelCheckPoint[1]->activeSelf());
    EXPECT_EQ(Navigator::playerTargetDestination.get(), level.LevelCheckPoint[1].get());
}

TEST_F(LevelTest, CheckPointBasedLevelCompletesWhenTheLastReportArrives) {
    Level& level = loadLevel(2, [](Level& l) {
        l.MissionType = LevelMissionType::CheckPointBased;
        l.Navigation = NavigatorStatus::Available;
    });
    EXPECT_FALSE(level.ObjectiveComplete);
    checkPoint(level, 0).CheckPointComplete();
    skytest::runFrames(2);
    // The first report advances the chain but leaves the objective open, so no event comes yet.
    // The second finds no further checkpoint, sets ObjectiveComplete and raises the event.
    EXPECT_EQ(completes, 0);
    checkPoint(level, 1).CheckPointComplete();
    skytest::runFrames(2);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(level.ObjectiveComplete);
    EXPECT_EQ(*level.currentTask, 1) << "the index stays on the last checkpoint";
    EXPECT_FALSE(level.LevelCheckPoint[1]->activeSelf());
    EXPECT_FALSE(Navigator::playerTargetDestination) << "the arrow is cleared after the last checkpoint";
}

TEST_F(LevelTest, EmptyChainIsValid) {
    Level& level = loadLevel(0, [](Level& l) { l.MissionType = LevelMissionType::Kill; });
    EXPECT_EQ(*level.currentTask, 0);
    level.OnCheckPointComplete();   // nothing reports in a well-built scene; it must still be safe
    // The report still checks the mission when there is no checkpoint to move to, and a kill level
    // with default quotas passes that check.
    EXPECT_EQ(completes, 1);
}

TEST_F(LevelTest, CheckPointReachedByTheHeroReportsAfterItsWaitOnlyOnce) {
    Entity* walker = nullptr;
    int ownEvents = 0, starts = 0, ends = 0;
    Level* level = nullptr;
    skytest::loadScene([&](Scene& s) {
        // buildLevel is used directly because the checkpoint's callbacks and wait must be set
        // before the first frame, in which the start event is raised.
        level = &buildLevel(s, 2, [](Level& l) { l.MissionType = LevelMissionType::CheckPointBased; });
        Level_CheckPoint& first = *level->LevelCheckPoint[0]->getComponent<Level_CheckPoint>();
        first.WaitBeforeCompletion = 3;
        first.OnCheckPointComplete.bindFunction([&] { ++ownEvents; });
        first.OnCheckPointSTART.bindFunction([&] { ++starts; });
        first.OnCheckPointEND.bindFunction([&] { ++ends; });
        walker = &s.createEntity("Walker");
        walker->tag = "Player";
        walker->transform().setPosition({0, 0, -20});
        // A kinematic body is not moved by gravity or contacts, so the walker stays exactly where
        // the test puts it.
        walker->addComponent<RigidBody>().setKinematic(true);
        walker->addComponent<CapsuleCollider>(0.4f, 1.8f);
    });
    skytest::runFrames(1);
    EXPECT_EQ(starts, 1);
    walker->transform().setPosition({0, 0, 10});
    skytest::runSeconds(0.5);
    // The status changes on entry, well before the 3 s wait is over. The level's index moves only
    // when the wait ends.
    EXPECT_EQ(*checkPoint(*level, 0).Status, CheckPointStatus::Completed);
    // Out and in again during the wait.
    walker->transform().setPosition({0, 0, -20});
    // The walker is out from 0.5 s to 1.0 s. Had the second entry restarted the wait, the report
    // would come at about 4.0 s; the checks at 2.5 s and 3.1 s show that it still comes 3 s after
    // the first entry.
    skytest::runSeconds(0.5);
    walker->transform().setPosition({0, 0, 10});
    skytest::runSeconds(1.5);
    EXPECT_EQ(*level->currentTask, 0) << "2.5 s into a 3 s wait";
    skytest::runSeconds(0.6);
    EXPECT_EQ(*level->currentTask, 1);
    EXPECT_EQ(ownEvents, 1);
    EXPECT_EQ(ends, 1);
    // Longer than a whole further wait, so a second report set off by the re-entry would have
    // arrived by now.
    skytest::runSeconds(4);
    EXPECT_EQ(ownEvents, 1) << "a completed checkpoint ignores further completion requests";
    EXPECT_EQ(*level->currentTask, 1);
}

TEST_F(LevelTest, CheckPointTriggerNeedsATagContainingPlayer) {
    struct Case {
        const char* tag;
        bool completes;
    };
    // The tag has to contain "Player" with that exact case: "PlayerClone" passes, "player" does
    // not.
    const Case cases[] = {{"Player", true}, {"PlayerClone", true}, {"Untagged", false}, {"player", false}};
    for (const Case& c : cases) {
        Entity* walker = nullptr;
        Level* level = nullptr;
        skytest::loadScene([&](Scene& s) {
            level = &buildLevel(s, 1);
            walker = &s.createEntity("Walker");
            walker->tag = c.tag;
            // The walker already stands where the checkpoint will open, so this also covers a
            // trigger that is switched on around a body, not just one that is walked into.
            walker->transform().setPosition({0, 0, 10});
            walker->addComponent<RigidBody>().setKinematic(true);
            walker->addComponent<CapsuleCollider>(0.4f, 1.8f);
        });
        skytest::runFrames(3);
        EXPECT_EQ(*checkPoint(*level, 0).Status == CheckPointStatus::Completed, c.completes) << c.tag;
    }
}

TEST_F(LevelTest, CheckPointOnlyCompletesOnItsOwnReason) {
    struct Case {
        Reason on;
        int killsQuota, arrestsQuota;
        std::string reports;   // k = kill, a = arrest
        int completesAt;       // index of the report that completes, -1 for never
    };
    // completesAt is a zero-based index. With 1 kill and 2 arrests wanted, "kaa" has its kill at
    // index 0 and its second arrest at index 2, so it completes at 2. The last two reasons ignore
    // both counters, even with quotas of zero.
    const Case cases[] = {
        {Reason::Kill, 2, 0, "aakk", 3},
        {Reason::Capture, 0, 1, "kka", 2},
        {Reason::Kill_Capture, 1, 2, "kaa", 2},
        {Reason::Kill_Capture, 1, 1, "aak", 2},
        {Reason::CheckPointCompleted, 0, 0, "kaka", -1},
        {Reason::Objective, 0, 0, "ka", -1},
    };
    for (const Case& c : cases) {
        Level& level = loadLevel(1);
        Level_CheckPoint& cp = checkPoint(level, 0);
        cp.CompleteOn = c.on;
        cp.KillsToComplete = c.killsQuota;
        cp.ArrestToComplete = c.arrestsQuota;
        int completedAt = -1;
        for (size_t i = 0; i < c.reports.size(); ++i) {
            if (c.reports[i] == 'k') cp.KillInCheckPoint();
            else cp.ArrestInCheckPoint();
            // The status stays Completed for the reports that follow, so only the first index at
            // which it is seen is kept.
            if (completedAt < 0 && *cp.Status == CheckPointStatus::Completed) completedAt = static_cast<int>(i);
        }
        EXPECT_EQ(completedAt, c.completesAt) << "reason " << static_cast<int>(c.on) << " reports " << c.reports;
    }
}

TEST_F(LevelTest, CountdownRunsOnlyWhilePlayingAndStopsAtZero) {
    UiText* clock = nullptr;
    Entity* panel = nullptr;
    int timeUps = 0;
    Level* level = nullptr;
    skytest::loadScene([&](Scene& s) {
        level = &buildLevel(s, 0, [&](Level& l) {
            l.LevelTimerType = TimerType::TimeBased;
            l.LevelTime = 90;
            l.LevelTimeUpCallBack.bindFunction([&] { ++timeUps; });
        });
        Entity& canvas = UiBuilder::canvas(s, "HUD");
        panel = &UiBuilder::element(canvas, "TimerPanel", {0, 0}, {100, 40});
        clock = &UiBuilder::text(*panel, "TimerText", {0, 0}, {100, 40}, "");
        // The panel starts hidden to show that a timed level switches it on. The level is given
        // the panel, not the text, and has to find the text inside it.
        panel->setActive(false);
        level->TimerTxt = panel;
    });
    skytest::runFrames(1);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(level->TimerValText->get(), clock);
    skytest::runSeconds(2);
    EXPECT_FLOAT_EQ(*level->currentTime, 0) << "the objective dialog is still up";

    GameConstants::isGameStarted = true;
    skytest::runFrames(1);
    // currentTime counts elapsed seconds upwards, while the text shows what is left: 90 s reads "1
    // : 30", and about 25 s later the remaining 65 s read "1 : 5".
    EXPECT_EQ(clock->text(), "1 : 30");
    skytest::runSeconds(25);
    EXPECT_EQ(clock->text(), "1 : 5") << "unpadded";
    engine().clock.setTimeScale(0);
    const float frozenAt = *level->currentTime;
    skytest::runSeconds(5);
    EXPECT_FLOAT_EQ(*level->currentTime, frozenAt) << "a paused game pauses the countdown";
    engine().clock.setTimeScale(1);
    // About 65 s are left, so this runs just past the end, and the text must stop at zero instead
    // of going negative.
    skytest::runSeconds(66);
    EXPECT_TRUE(*level->TimeUp);
    EXPECT_EQ(clock->text(), "0 : 0");
    EXPECT_EQ(timeUps, 1);
    EXPECT_EQ(fails, 0) << "running out of time alone does not fail the level";
    const float stoppedAt = *level->currentTime;
    skytest::runSeconds(2);
    EXPECT_FLOAT_EQ(*level->currentTime, stoppedAt) << "the countdown never restarts";
    EXPECT_EQ(timeUps, 1);
}

TEST_F(LevelTest, CountdownStopsOnGameOverAndOnTimeUp) {
    for (bool byGameOver : {true, false}) {
        Level& level = loadLevel(0, [](Level& l) {
            l.LevelTimerType = TimerType::TimeBased;
            l.LevelTime = 10;
        });
        GameConstants::isGameStarted = true;
        skytest::runSeconds(1);
        if (byGameOver) GameConstants::isGameOver = true;
        else level.OnTimeUp();
        const float at = *level.currentTime;
        skytest::runSeconds(1);
        EXPECT_FLOAT_EQ(*level.currentTime, at) << (byGameOver ? "game over" : "OnTimeUp");
        // Left set, this flag would keep the second pass's countdown from moving at all, and the
        // comparison would hold without OnTimeUp having any effect.
        GameConstants::isGameOver = false;
    }
}

TEST_F(LevelTest, ARevivePutsARunOutCountdownBackToItsFullTimeAndLeavesOthersAlone) {
    struct Case {
        const char* name;
        TimerType timer;
        double playedSeconds;
        float timeAfterRevive;   // currentTime right after OnRevive
        int timeUpsAfterAnotherRun;
    };
    // With 10 s on the clock, 11 s of play run it out, the revive sets it back to 0 and 11 s more
    // run it out again: two events. After 4 s the revive changes nothing, and 4 + 11 s pass the
    // limit once.
    const Case cases[] = {
        {"ran out", TimerType::TimeBased, 11, 0, 2},
        {"still running", TimerType::TimeBased, 4, 4, 1},
        {"no countdown", TimerType::NoTime, 11, 0, 0},
    };
    for (const Case& c : cases) {
        int timeUps = 0;
        Level& level = loadLevel(0, [&](Level& l) {
            l.LevelTimerType = c.timer;
            l.LevelTime = 10;
            l.LevelTimeUpCallBack.bindFunction([&] { ++timeUps; });
        });
        GameConstants::isGameStarted = true;
        skytest::runSeconds(c.playedSeconds);
        level.OnRevive();
        EXPECT_NEAR(*level.currentTime, c.timeAfterRevive, 0.02) << c.name;
        EXPECT_FALSE(c.timer == TimerType::TimeBased && *level.TimeUp) << c.name << ": the countdown runs again";
        skytest::runSeconds(11);
        EXPECT_EQ(timeUps, c.timeUpsAfterAnotherRun) << c.name << ": a second run-out is reported too";
        // The next loadLevel runs a frame; with the game still marked as started, that frame would
        // already count towards the new level's time.
        GameConstants::isGameStarted = false;
    }
}

TEST_F(LevelTest, FailOperationsAllRaiseTheFailEvent) {
    Level& level = loadLevel(0);
    level.OnLevelFailed();
    level.OnTaskFailed();
    level.OnDeath();
    EXPECT_EQ(fails, 3);
    level.OnLevelComplete();
    EXPECT_EQ(completes, 1) << "unconditionally";
    // The operations are looked up by string, so renaming one would fail here at run time and not
    // when compiling.
    for (const char* op : {"OnLevelFailed", "OnTaskFailed", "OnDeath"}) EXPECT_TRUE(level.entity().sendMessage(op));
    EXPECT_EQ(fails, 6) << "the console reaches them by name";
}

// ---- level selection ----

class GameLevelsTest : public LevelTest {
protected:
    // LEVELNO is set before the scene is loaded because the selection happens in the first frame.
    // With withHole the third entry of Missions is null, although its entity still exists.
    void load(int levelNo, bool withHole = false) {
        GameConstants::LEVELNO = levelNo;
        skytest::loadScene([&](Scene& s) {
            Entity& root = s.createEntity("GameLevels");
            levels = &root.addComponent<GameLevels>();
            for (int i = 0; i < 5; ++i) {
                Entity& e = s.createEntity("Level" + std::to_string(i + 1), &root.transform());
                auto& l = e.addComponent<Level>();
                l.LevelFailCallBack.bindFunction([this, i] { failedLevels.push_back(i); });
                levels->Missions.emplace_back(withHole && i == 2 ? nullptr : &l);
            }
        });
        // Opened before the first frame so that messages from the level selection are caught.
        engine().trace.openInMemory();
        skytest::runFrames(1);
    }
    // Returns all active indices and not just the first, so a second level left on fails the
    // comparison. Null entries are skipped.
    std::vector<int> activeLevels() const {
        std::vector<int> out;
        for (size_t i = 0; i < levels->Missions.size(); ++i)
            if (Level* l = levels->Missions[i].get(); l && l->entity().activeSelf()) out.push_back(static_cast<int>(i));
        return out;
    }
    GameLevels* levels = nullptr;
    std::vector<int> failedLevels;
};

TEST_F(GameLevelsTest, SwitchesOnOnlyTheLevelAtLevelNo) {
    for (int n : {0, 3, 4}) {
        load(n);
        EXPECT_EQ(activeLevels(), std::vector<int>{n});
        EXPECT_EQ(levels->currentLevel->get(), levels->Missions[static_cast<size_t>(n)].get());
    }
}

TEST_F(GameLevelsTest, OutOfRangeLevelNoPlaysTheNearestLevelAndSaysSo) {
    struct Case {
        int levelNo, played;
    };
    // Five levels give the valid indices 0 to 4, so 7 becomes 4 and -2 becomes 0. The corrected
    // number is also written back to LEVELNO.
    for (const Case& c : {Case{7, 4}, Case{-2, 0}}) {
        load(c.levelNo);
        EXPECT_EQ(activeLevels(), std::vector<int>{c.played}) << c.levelNo;
        EXPECT_EQ(GameConstants::LEVELNO, c.played);
        EXPECT_EQ(countLines("out of range"), 1);
    }
}

TEST_F(GameLevelsTest, AMissingLevelIsReportedAndNothingPlays) {
    load(2, true);
    EXPECT_TRUE(activeLevels().empty());
    EXPECT_EQ(countLines("has no level"), 1);
    // With no current level the call must be harmless and raise no level's fail event; no
    // neighbouring level takes the place of the missing one.
    levels->PlayerDead(nullptr);
    EXPECT_TRUE(failedLevels.empty());
}

TEST_F(GameLevelsTest, PlayerDeathFailsTheActiveLevel) {
    load(1);
    // hero is null here, as load does not call buildLevel; the active level fails without needing
    // the player object.
    levels->PlayerDead(hero);
    EXPECT_EQ(failedLevels, std::vector<int>{1});
    EXPECT_EQ(countLines(R"("type":"log","message":"Player Death")"), 1);
    EXPECT_TRUE(levels->entity().sendMessage("PlayerDead"));
    EXPECT_EQ(failedLevels, (std::vector<int>{1, 1}));
}

// ---- environment ----

TEST_F(LevelTest, EnvironmentKeepsTheCurrentLevelsObjectEvenWhenShared) {
    struct Case {
        int levelNo;
        std::vector<bool> active;   // A, B, C
    };
    // Entries: A, B, B, C, A.
    const Case cases[] = {{0, {true, false, false}}, {1, {false, true, false}}, {2, {false, true, false}},
                          {3, {false, false, true}}, {9, {true, true, true}}};
    for (const Case& c : cases) {
        GameConstants::LEVELNO = c.levelNo;
        std::vector<Entity*> envs;
        skytest::loadScene([&](Scene& s) {
            auto& manager = s.createEntity("Environment").addComponent<EnvironmentManager>();
            for (const char* n : {"A", "B", "C"}) envs.push_back(&s.createEntity(n));
            for (int i : {0, 1, 1, 2, 0}) manager.EnvForLevel.emplace_back(envs[static_cast<size_t>(i)]);
        });
        skytest::runFrames(1);
        std::vector<bool> active;
        for (Entity* e : envs) active.push_back(e->activeSelf());
        EXPECT_EQ(active, c.active) << "level " << c.levelNo;
    }
}

// ---- trigger scripts ----

Entity& dropOnto(Scene& s, const std::string& name, const std::string& tag, Vec3 at) {
    Entity& e = s.createEntity(name);
    e.tag = tag;
    e.transform().setPosition(at);
    // Left non-kinematic so that gravity makes the body fall and a real collision happens.
    e.addComponent<RigidBody>().setMass(2);
    e.addComponent<BoxCollider>(Vec3(1));
    return e;
}

TEST_F(LevelTest, WaterFailsTheLevelOnlyForThePlayer) {
    int fallsIn = 0;
    skytest::loadScene([&](Scene& s) {
        Entity& water = s.createEntity("Water");
        water.transform().setPosition({0, -0.5f, 0});
        water.addComponent<BoxCollider>(Vec3(40, 1, 40));
        water.addComponent<LevelFailOnCollisionEnter>().LevelFail.bindFunction([&] { ++fallsIn; });
        // The crate and the hero land 10 units apart and do not touch, so the two logged lines are
        // one landing each; only the hero's raises the event.
        dropOnto(s, "Crate", "Untagged", {-5, 1.5f, 0});
        dropOnto(s, "Hero", "Player", {5, 1.5f, 0});
    });
    engine().trace.openInMemory();
    skytest::runSeconds(2);
    EXPECT_EQ(fallsIn, 1);
    EXPECT_EQ(countLines(R"("message":"Level-Fail On Drown")"), 2) << "every collision is logged";
}

TEST_F(LevelTest, CheckPointMarkerSwitchesOffForExactlyThePlayerTag) {
    // This marker compares the whole tag, unlike the checkpoint trigger, which also accepts
    // "PlayerClone".
    for (const char* tag : {"Player", "PlayerClone"}) {
        Entity* marker = nullptr;
        skytest::loadScene([&](Scene& s) {
            marker = &s.createEntity("Marker");
            marker->addComponent<BoxCollider>(Vec3(4)).setTrigger(true);
            marker->addComponent<CheckpointParticleOff>();
            Entity& w = s.createEntity("Walker");
            w.tag = tag;
            w.addComponent<RigidBody>().setKinematic(true);
            w.addComponent<CapsuleCollider>(0.4f, 1.8f);
        });
        skytest::runFrames(3);
        const bool exact = std::string(tag) == "Player";
        EXPECT_EQ(marker->activeSelf(), !exact) << tag;
        EXPECT_EQ(*marker->getComponent<CheckpointParticleOff>()->once, exact) << tag;
    }
}

TEST_F(LevelTest, ActionTriggerFiresOnceForTheRightVisitorAndGoesASecondLater) {
    struct Case {
        const char* name;
        bool checkLayer;
        bool onEnemyLayer;
        const char* tag;
        bool fires;
    };
    // With checkLayer on, both the layer and the tag must match: the last two cases each satisfy
    // one of them and do not fire. With it off, neither matters.
    const Case cases[] = {
        {"anything, unchecked", false, false, "Untagged", true},
        {"an enemy on the enemy layer", true, true, "Enemy", true},
        {"an enemy on another layer", true, false, "Enemy", false},
        {"an untagged body on the enemy layer", true, true, "Untagged", false},
    };
    for (const Case& c : cases) {
        Layers::reset();
        Layers::setName(9, "Enemy");
        Entity* zone = nullptr;
        Entity* visitor = nullptr;
        int fired = 0;
        skytest::loadScene([&](Scene& s) {
            zone = &s.createEntity("Getaway");
            zone->addComponent<BoxCollider>(Vec3(4)).setTrigger(true);
            auto& action = zone->addComponent<ActionDone_OnTrigger>();
            action.checkLayer = c.checkLayer;
            action.onTrigger.bindFunction([&] { ++fired; });
            visitor = &s.createEntity("Runner");
            visitor->tag = c.tag;
            visitor->layer = c.onEnemyLayer ? 9 : 0;
            visitor->transform().setPosition({0, 0, -10});
            visitor->addComponent<RigidBody>().setKinematic(true);
            visitor->addComponent<CapsuleCollider>(0.4f, 1.8f);
        });
        // The visitor spends these frames outside, so the move in the loop is a real entry.
        skytest::runFrames(2);
        for (int pass = 0; pass < 2; ++pass) {   // in, out, in again
            visitor->transform().setPosition({0, 0, 0});
            skytest::runFrames(3);
            visitor->transform().setPosition({0, 0, -10});
            skytest::runFrames(3);
        }
        EXPECT_EQ(fired, c.fires ? 1 : 0) << c.name;
        if (!c.fires) continue;
        // The zone outlives both passes, so the single event comes from the action firing once and
        // not from the zone having vanished before the second entry.
        EXPECT_NE(engine().scene()->find("Getaway"), nullptr) << c.name;
        skytest::runSeconds(1.0);
        EXPECT_EQ(engine().scene()->find("Getaway"), nullptr) << c.name << ": gone a second after";
    }
}

TEST_F(LevelTest, ActionTriggerCanBeRemovedAtOnce) {
    skytest::loadScene([&](Scene& s) { s.createEntity("Trigger").addComponent<ActionDone_OnTrigger>(); });
    Entity* e = engine().scene()->find("Trigger");
    ASSERT_TRUE(e->sendMessage("remove_autoTrigger"));
    // A frame passes before the lookup, so removal at the end of the frame counts as well, while
    // the one-second delay of a fired trigger would not.
    skytest::runFrames(1);
    EXPECT_EQ(engine().scene()->find("Trigger"), nullptr);
}

} // namespace
