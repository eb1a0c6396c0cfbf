// The in-level game manager: the objective freeze, pause, the complete and fail sequences, the
// revive bought with a rewarded video, interstitials, the rate prompt, the fade and the typing.
#include <gtest/gtest.h>

#include <limits>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "level/GameManager.h"
#include "platform/Engine.h"
#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundSource.h"
#include "platform/character/HeroController.h"
#include "platform/services/ExternalLink.h"
#include "platform/services/LocalAdService.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "state/GameConstants.h"
#include "support/AdTrace.h"
#include "support/TestScene.h"

namespace {

using namespace sky;

// Drives a real GameManager through whole levels in a small hand-built scene, with a local ad
// service and an in-memory trace in place of outside services. SetUp registers the scenes, a load
// runs the builder that wires a fresh manager, and the tests then call its operations, step frames
// and read back dialogs, time scale, preferences and ad calls. Level number and game-over flags
// are static, so they outlive a scene load and are set again around each test. A test must load
// the scene before it touches the manager, and anything that varies the scene must be chosen
// before that.
class GameManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameConstants::LEVELNO = 0;
        GameConstants::isGameOver = true;      // the manager's start must clear both
        GameConstants::isGameStarted = true;
        GameConstants::DemoMissionPlaying = false;
        // The stub launcher reports success without opening anything, so a tap on rate can run to
        // its end inside a test.
        ExternalLink::setLauncher([](const std::vector<std::string>&) { return true; });
        ads = std::make_shared<LocalAdService>();
        AdService::setCurrent(ads);
        Engine& e = engine();
        e.resetAll();
        // The menu needs no content: the tests only check that it became the active scene.
        e.registerScene("MainMenu", 0, [](Scene& s) { s.createEntity("Menu"); });
        e.registerScene("GamePlay", 1, [this](Scene& s) { build(s); });
    }
    // The scene builder captures this fixture and the constants are static, so the engine,
    // launcher, ad service and constants are all put back before the next test starts.
    void TearDown() override {
        engine().resetAll();
        ExternalLink::setLauncher(nullptr);
        AdService::setCurrent(std::make_shared<LocalAdService>());
        GameConstants::LEVELNO = 0;
        GameConstants::DemoMissionPlaying = false;
    }

    // Runs again on each load of GamePlay, so gm and controller then point into the newest scene.
    // A pointer or reference taken from them before a reload must not be used after it.
    void build(Scene& s) {
        ++builds;
        Entity& canvas = UiBuilder::canvas(s, "GameManager");
        auto& music = canvas.addComponent<SoundSource>();
        music.clip = SoundClip::make("Music", 100);
        gm = &canvas.addComponent<GameManager>();
        // The waits the tests bracket: a failure is checked at 1.9 s and 2.1 s around this 2, a
        // completion at 2.9 s and 3.1 s around the 3 below. Changing either value means changing
        // those times too.
        gm->WaitBeforeLF = 2;
        gm->WaitBeforeLC = 3;
        // Dialogs start inactive, so a later shown() that is true proves that something opened
        // them.
        auto dialog = [&](const char* name) {
            Entity& d = s.createEntity(name, &canvas.transform());
            d.setActive(false);
            return &d;
        };
        gm->PlayerControls = &s.createEntity("PlayerControls");
        // Leaving the dialog unset is what makes the manager skip the opening freeze.
        // withObjective is read here, so a test has to clear it before load().
        if (withObjective) gm->ObjectiveDLG = dialog("ObjectiveDLG");
        gm->PauseDLG = dialog("PauseDLG");
        gm->LevelCompleteDLG = dialog("LevelCompleteDLG");
        gm->NextButton = &s.createEntity("NextButton", &gm->LevelCompleteDLG->transform());
        gm->LevelFailDLG = dialog("LevelFailDLG");
        gm->RateUSDLG = dialog("RateUSDLG");
        gm->RevivePanel = dialog("RevivePanel");
        gm->Loading = dialog("Loading");
        auto& fade = UiBuilder::fill(canvas, "FadePanel").addComponent<UiImage>();
        fade.entity().setActive(false);
        gm->FadePanel = &fade;
        auto& line = UiBuilder::text(canvas, "ObjectiveText", {0, 0}, {400, 60}, "");
        // The typing sound sits on the text's own entity, which is where the typing test looks for
        // it.
        line.entity().addComponent<SoundSource>().clip = SoundClip::make("Typing", 0.05f);
        gm->ObjectiveText = &line;
        Entity& hero = s.createEntity("Hero");
        // Nothing hands the hero to the manager here, yet the revive test expects the manager to
        // bring this hero back to life.
        hero.tag = "Player";
        controller = &hero.addComponent<kit::HeroController>();
    }
    // Loads the scene and runs its first frame (the manager's start).
    void load() {
        engine().loadScene("GamePlay");
        // Starts the trace afresh for each load, which lets looped cases compare adCalls() with an
        // exact list instead of one that grows from case to case.
        engine().trace.openInMemory();
        skytest::runFrames(1);
    }
    // Gets past the objective freeze, so game time runs and delays can elapse. It also loads the
    // scene anew, so calling it inside a loop gives each case its own manager.
    void startPlaying() {
        load();
        gm->StartGame();
        skytest::runFrames(1);
    }
    // Runs `action` inside a frame, as a button would (a scene load waits for the frame's end), and
    // the frame after it.
    void duringFrame(std::function<void()> action) {
        // The hook holds a reference to the parameter, so it must be cleared before this function
        // returns. Clearing it before the second frame also keeps the action from running twice.
        engine().pollInput = [&action] { action(); };
        skytest::runFrames(1);
        engine().pollInput = nullptr;
        skytest::runFrames(1);
    }
    // Swaps in an empty store, so unlocks and counts from one looped case don't reach the next.
    // Call it before writing any preference the case depends on.
    static void freshPrefs() { engine().setPreferences(std::make_unique<Preferences>(Preferences::inMemory())); }

    static std::vector<std::string> adCalls() { return skytest::adCalls(); }
    // Looks at the entity's own flag and not at its parents. NextButton can therefore count as
    // shown while the complete dialog that holds it is still hidden. An unset reference counts as
    // not shown.
    bool shown(const Ref<Entity>& e) const { return e && e->activeSelf(); }
    float timeScale() const { return engine().clock.timeScale(); }
    Preferences& prefs() { return engine().prefs(); }
    // build() never sets GamePlaySound; the manager has it only once its start has run, so this is
    // valid only after load().
    SoundSource& music() const { return **gm->GamePlaySound; }

    void dieAndWaitForTheOffer() {
        gm->LevelFailed();
        // Reads the wait from the manager, so with the 2 s set in build() this runs 2.1 s and ends
        // with the offer up and time frozen.
        skytest::runSeconds(gm->WaitBeforeLF + 0.1);
    }
    // The ASSERTs leave only this helper, not the test that called it. The last frame gives the
    // reward time to take effect before the caller checks it.
    void watchTheVideo() {
        gm->ShowRewaredVideo();
        ASSERT_TRUE(ads->showingRewardedVideo());
        ASSERT_TRUE(ads->watchCurrentAdToEnd().ok);
        skytest::runFrames(1);
    }

    // The same object is installed as the current ad service, so a test can finish or close the
    // very ad the manager asked for.
    std::shared_ptr<LocalAdService> ads;
    GameManager* gm = nullptr;
    kit::HeroController* controller = nullptr;
    bool withObjective = true;
    int builds = 0;
};

// ---- start, pause ----

TEST_F(GameManagerTest, StartFreezesBehindTheObjectiveDialogUntilStartGame) {
    load();
    EXPECT_EQ(GameManager::instance, gm);
    EXPECT_FALSE(GameConstants::isGameOver);
    EXPECT_FALSE(GameConstants::isGameStarted);
    EXPECT_FLOAT_EQ(timeScale(), 0);
    EXPECT_TRUE(shown(gm->ObjectiveDLG));
    EXPECT_FALSE(shown(gm->PlayerControls));
    EXPECT_EQ(gm->GamePlaySound->get(), gm->entity().getComponent<SoundSource>());
    // Frames keep stepping while the time scale is 0, but game time doesn't move. The 0.05 below
    // leaves room for what passed before the freeze.
    skytest::runSeconds(2);
    EXPECT_LT(engine().clock.time(), 0.05) << "frozen";

    gm->StartGame();
    EXPECT_FLOAT_EQ(timeScale(), 1);
    EXPECT_TRUE(GameConstants::isGameStarted);
    EXPECT_FALSE(shown(gm->ObjectiveDLG));
    EXPECT_TRUE(shown(gm->PlayerControls));
    EXPECT_TRUE(music().isPlaying());
}

TEST_F(GameManagerTest, WithoutAnObjectiveDialogPlayStartsAtOnce) {
    withObjective = false;
    load();
    EXPECT_FLOAT_EQ(timeScale(), 1);
    // Time runs, but the level doesn't count as started, because StartGame was not called.
    EXPECT_FALSE(GameConstants::isGameStarted);
}

TEST_F(GameManagerTest, PauseFreezesAndMutesAndResumeUndoesIt) {
    startPlaying();
    gm->Pause();
    EXPECT_FLOAT_EQ(timeScale(), 0);
    EXPECT_TRUE(shown(gm->PauseDLG));
    EXPECT_TRUE(music().isPaused());
    EXPECT_TRUE(music().mute);
    // Read while paused and compared straight after Resume with no frame between, so the two must
    // be equal. Music restarted from the beginning would not match.
    const float musicAt = music().time();
    gm->Resume();
    EXPECT_FLOAT_EQ(timeScale(), 1);
    EXPECT_FALSE(shown(gm->PauseDLG));
    EXPECT_TRUE(shown(gm->PlayerControls));
    EXPECT_FALSE(music().mute);
    EXPECT_TRUE(music().isPlaying());
    EXPECT_FLOAT_EQ(music().time(), musicAt) << "the music goes on where it paused";
}

// ---- completion ----

TEST_F(GameManagerTest, CompletionUnlocksOnlyTheNextLevelOfTheHighestUnlocked) {
    struct Case {
        const char* name;
        int levelNo;
        std::optional<int> stored;
        std::optional<int> after;
    };
    // The key is written only when the level played equals the stored one and is below the last,
    // 4. A missing or negative value reads as 0: with nothing stored, level 0 writes 1, while
    // level 1 differs from 0 and writes nothing.
    const Case cases[] = {
        {"level 2 of 2 unlocks 3", 2, 2, 3},
        {"level 2 again with 3 stored writes nothing", 2, 3, 3},
        {"the last level never writes the key", 4, 4, 4},
        {"level 3 of 3 unlocks the last", 3, 3, 4},
        {"a fresh install unlocks level 1 after level 0", 0, std::nullopt, 1},
        {"a fresh install does not unlock past a level it never opened", 1, std::nullopt, std::nullopt},
        {"a damaged -5 reads as level 0, which still unlocks level 1", 0, -5, 1},
    };
    for (const Case& c : cases) {
        GameConstants::LEVELNO = c.levelNo;
        freshPrefs();
        startPlaying();
        if (c.stored) prefs().setInt("MaxLevelPref", *c.stored);
        // Drops the trace of the test's own setInt above, which would otherwise be taken for a
        // write by LevelCompleted.
        engine().trace.clearMemory();
        gm->LevelCompleted();
        // The value alone can't show a needless write: storing 3 over 3 looks the same afterwards.
        // The trace tells them apart.
        const bool wrote = std::any_of(engine().trace.memoryLines().begin(), engine().trace.memoryLines().end(),
                                       [](const std::string& l) { return l.find(R"("key":"MaxLevelPref")") != std::string::npos; });
        EXPECT_EQ(wrote, c.after != c.stored) << c.name;
        if (c.after) {
            // The default -7 matches no expected value, so a missing key can't pass for a stored
            // one.
            EXPECT_EQ(prefs().getInt("MaxLevelPref", -7), *c.after) << c.name;
        } else {
            EXPECT_FALSE(prefs().hasKey("MaxLevelPref")) << c.name;
        }
    }
}

TEST_F(GameManagerTest, CompleteSequenceShowsTheDialogThenTheInterstitialOnce) {
    startPlaying();
    gm->LevelCompleted();
    EXPECT_TRUE(GameConstants::isGameOver);
    EXPECT_FALSE(shown(gm->PlayerControls));
    EXPECT_TRUE(shown(gm->NextButton));
    skytest::runSeconds(2.9);
    EXPECT_FALSE(shown(gm->LevelCompleteDLG));
    // Comes 2.9 s into the 3 s wait. If it restarted the wait, the dialog would not be up 0.2 s
    // later; if it queued a second sequence, the count and the ad list below would show two.
    gm->LevelCompleted();   // the level repeats its event on every later report
    gm->LevelFailed();
    skytest::runSeconds(0.2);
    EXPECT_TRUE(shown(gm->LevelCompleteDLG));
    EXPECT_FALSE(shown(gm->RateUSDLG));
    EXPECT_FALSE(music().isPlaying());
    EXPECT_EQ(prefs().getInt("levelCount", -1), 1);
    EXPECT_EQ(adCalls(), std::vector<std::string>{"showInterstitial 1"});
    // Longer than the 2 s failure wait, so an offer queued by the ignored failure would have
    // appeared by now.
    skytest::runSeconds(5);
    EXPECT_FALSE(shown(gm->RevivePanel)) << "a failure after completion is ignored";
}

TEST_F(GameManagerTest, CompletingTheLastLevelHidesTheNextButton) {
    GameConstants::LEVELNO = 4;
    startPlaying();
    gm->LevelCompleted();
    EXPECT_FALSE(shown(gm->NextButton));
}

TEST_F(GameManagerTest, RatePromptComesWithEveryThirdCompletionUntilTheTapOnRate) {
    struct Case {
        const char* name;
        std::optional<int> levelCount;
        std::optional<int> rateus;
        bool prompt;
        int countAtDialog;   // while the complete dialog shows
        int countAfter;
    };
    // A stored 2 makes this the third completion: it stays 2 while the complete dialog shows and
    // becomes 0 once the prompt is up. With rateus at -1 there is no prompt to wait for, so the 0
    // is written at once. A stored 5 is already past three and prompts too, and the lowest int
    // counts as 0, giving 1.
    const Case cases[] = {
        {"first completion", std::nullopt, std::nullopt, false, 1, 1},
        {"second", 1, std::nullopt, false, 2, 2},
        {"third", 2, 0, true, 2, 0},
        {"third after rating", 2, -1, false, 0, 0},
        {"a count past the cycle", 5, 0, true, 5, 0},
        {"a damaged negative count starts again from 0", std::numeric_limits<int>::min(), 0, false, 1, 1},
    };
    for (const Case& c : cases) {
        freshPrefs();
        startPlaying();
        if (c.levelCount) prefs().setInt("levelCount", *c.levelCount);
        if (c.rateus) prefs().setInt("rateus", *c.rateus);
        gm->LevelCompleted();
        skytest::runSeconds(3.1);
        EXPECT_TRUE(shown(gm->LevelCompleteDLG)) << c.name;
        EXPECT_FALSE(shown(gm->RateUSDLG)) << c.name;
        EXPECT_EQ(prefs().getInt("levelCount", -1), c.countAtDialog) << c.name << ": reset only once the prompt is up";
        // Taken while only the complete dialog is up. In prompting cases it must be 0, since the
        // interstitial waits for the rate dialog; the others have already shown theirs.
        const size_t adsBefore = adCalls().size();
        skytest::runSeconds(3.1);
        EXPECT_EQ(shown(gm->RateUSDLG), c.prompt) << c.name;
        EXPECT_EQ(prefs().getInt("levelCount", -1), c.countAfter) << c.name;
        EXPECT_EQ(adCalls(), std::vector<std::string>{"showInterstitial 1"}) << c.name;
        if (c.prompt) {
            EXPECT_EQ(adsBefore, 0u) << c.name << ": the interstitial follows the rate dialog";
        }
    }
}

TEST_F(GameManagerTest, ARatePromptMissedByLeavingBeforeItComesWithTheNextCompletion) {
    struct Case {
        const char* button;
        void (GameManager::*leave)();
    };
    const Case cases[] = {{"Next", &GameManager::Next}, {"Restart", &GameManager::Restart}, {"Home", &GameManager::Home}};
    for (const Case& c : cases) {
        freshPrefs();
        // Next raises the static level number, so each case sets it back to start from the same
        // level.
        GameConstants::LEVELNO = 0;
        startPlaying();
        prefs().setInt("levelCount", 2);
        gm->LevelCompleted();
        // Falls between the complete dialog at 3 s and the rate prompt, which is up by 6.2 s.
        skytest::runSeconds(3.5);
        ASSERT_TRUE(shown(gm->LevelCompleteDLG)) << c.button;
        duringFrame([&] { (gm->*c.leave)(); });
        EXPECT_EQ(prefs().getInt("levelCount", -1), 2) << c.button << " before the prompt keeps the count";

        // Home leaves the menu active and builds no manager, so gm is stale until this load. The
        // preferences are kept on purpose: the stored 2 has to reach the next completion.
        startPlaying();
        gm->LevelCompleted();
        skytest::runSeconds(6.2);
        EXPECT_TRUE(shown(gm->RateUSDLG)) << c.button << ": the prompt comes with the next completion";
        EXPECT_EQ(prefs().getInt("levelCount", -1), 0) << c.button;
    }
}

TEST_F(GameManagerTest, RatingWritesMinusOneAndFlushesAndLaterOnlyCloses) {
    startPlaying();
    // Opens the dialog directly, so both buttons can be tried without playing through three
    // completions.
    gm->RateUSDLG->setActive(true);
    gm->RateUsLater();
    EXPECT_FALSE(shown(gm->RateUSDLG));
    EXPECT_FALSE(prefs().hasKey("rateus"));
    gm->RateUSDLG->setActive(true);
    gm->RateUs();
    EXPECT_FALSE(shown(gm->RateUSDLG));
    // The same -1 that keeps the prompt away in the third-completion cases above.
    EXPECT_EQ(prefs().getInt("rateus"), -1);
    EXPECT_EQ(adCalls(), std::vector<std::string>{"rateUs"});
}

// ---- restart, home, next ----

TEST_F(GameManagerTest, RestartShowsAnInterstitialOnlyWhileTheLevelIsStillOn) {
    startPlaying();
    gm->Pause();
    duringFrame([&] { gm->Restart(); });
    EXPECT_EQ(adCalls(), std::vector<std::string>{"showInterstitial 1"}) << "restart from the pause dialog";
    EXPECT_EQ(builds, 2);
    EXPECT_FLOAT_EQ(timeScale(), 0) << "the reloaded scene's objective dialog";

    // This reload came from Restart and not from load(), so the trace still holds the first
    // interstitial and is started again here. gm is already the rebuilt manager.
    engine().trace.openInMemory();
    gm->StartGame();
    gm->LevelCompleted();
    skytest::runSeconds(3.1);
    ASSERT_TRUE(ads->showingAd());
    // An ad can be closed only after it has been up for 3 s.
    skytest::runSeconds(3.1);
    ASSERT_TRUE(ads->closeCurrentAd().ok);
    // Removes the completion's own interstitial, so anything traced from here on comes from the
    // restart.
    engine().trace.clearMemory();
    duringFrame([&] { gm->Restart(); });
    EXPECT_TRUE(adCalls().empty()) << "restart from the complete dialog";
    EXPECT_EQ(builds, 3);
}

TEST_F(GameManagerTest, RestartOfADemoMissionRemembersIt) {
    startPlaying();
    GameConstants::DemoMissionPlaying = true;
    duringFrame([&] { gm->Restart(); });
    // The stored key carries the demo mission across the reload, while the static flag is down
    // afterwards.
    EXPECT_TRUE(prefs().hasKey("DemoMission"));
    EXPECT_FALSE(GameConstants::DemoMissionPlaying);
}

TEST_F(GameManagerTest, HomeGoesToTheMenuWithAnInterstitialMidLevel) {
    startPlaying();
    gm->Pause();
    duringFrame([&] { gm->Home(); });
    EXPECT_EQ(engine().activeSceneName(), "MainMenu");
    // Home was pressed from a pause at scale 0; without this reset the menu would stay frozen.
    EXPECT_FLOAT_EQ(timeScale(), 1);
    EXPECT_EQ(adCalls(), std::vector<std::string>{"showInterstitial 1"});
}

TEST_F(GameManagerTest, NextRaisesTheLevelButNeverPastTheLast) {
    struct Case {
        int from, to;
    };
    // The last pair holds the upper bound: from level 4, Next reloads the same level instead of
    // going to 5.
    for (const Case& c : {Case{0, 1}, Case{2, 3}, Case{3, 4}, Case{4, 4}}) {
        GameConstants::LEVELNO = c.from;
        startPlaying();
        gm->LevelCompleted();
        duringFrame([&] { gm->Next(); });
        EXPECT_EQ(GameConstants::LEVELNO, c.to) << "from " << c.from;
        EXPECT_EQ(engine().activeSceneName(), "GamePlay");
        EXPECT_FALSE(GameConstants::isGameOver) << "the reloaded manager starts the level afresh";
    }
}

// ---- failure and revive ----

TEST_F(GameManagerTest, FirstFailureOffersTheReviveAndDecliningFails) {
    startPlaying();
    gm->LevelFailed();
    skytest::runSeconds(1.9);
    EXPECT_FALSE(shown(gm->RevivePanel));
    skytest::runSeconds(0.2);
    EXPECT_TRUE(shown(gm->RevivePanel));
    EXPECT_FLOAT_EQ(timeScale(), 0);
    EXPECT_FALSE(GameConstants::isGameOver) << "still on during the offer";

    gm->DontRevive();
    EXPECT_FLOAT_EQ(timeScale(), 1);
    EXPECT_FALSE(shown(gm->RevivePanel));
    EXPECT_TRUE(GameConstants::isGameOver);
    // Declining doesn't wait another WaitBeforeLF: the level is over at once and the fail dialog
    // follows within two frames.
    skytest::runFrames(2);
    EXPECT_TRUE(shown(gm->LevelFailDLG));
    EXPECT_TRUE(music().mute);
    EXPECT_EQ(adCalls(), std::vector<std::string>{"showInterstitial 1"});
}

TEST_F(GameManagerTest, WatchedVideoRevivesOnceAndTheNextFailureIsFinal) {
    startPlaying();
    controller->takeDamage(kit::DamageRecord(500));
    ASSERT_TRUE(controller->isDead);
    dieAndWaitForTheOffer();
    watchTheVideo();
    EXPECT_EQ(adCalls(), (std::vector<std::string>{"showRewardedVideo 2", "rewardedVideoCompleted 2"}));
    EXPECT_FLOAT_EQ(timeScale(), 1);
    EXPECT_FALSE(shown(gm->RevivePanel));
    EXPECT_TRUE(*gm->revived);
    EXPECT_FALSE(controller->isDead);
    EXPECT_FLOAT_EQ(controller->currentHealth, 400);
    EXPECT_FALSE(GameConstants::isGameOver);

    skytest::runSeconds(3);   // playing on
    gm->LevelFailed();
    EXPECT_TRUE(GameConstants::isGameOver);
    // With the revive spent there is no offer to wait for, so the wait is 0 and the fail dialog is
    // due within two frames instead of after 2 s.
    EXPECT_FLOAT_EQ(gm->WaitBeforeLF, 0);
    skytest::runFrames(2);
    EXPECT_FALSE(shown(gm->RevivePanel)) << "no second offer";
    EXPECT_TRUE(shown(gm->LevelFailDLG));
    EXPECT_EQ(adCalls().back(), "showInterstitial 1");
}

TEST_F(GameManagerTest, AVideoClosedEarlyPaysNothing) {
    startPlaying();
    dieAndWaitForTheOffer();
    gm->ShowRewaredVideo();
    ASSERT_TRUE(ads->showingRewardedVideo());
    skytest::runSeconds(3.1);   // real time: the close button works after 3 s
    ASSERT_TRUE(ads->closeCurrentAd().ok);
    skytest::runFrames(1);
    // The offer stays open and time stays frozen, so the player can still decline, as the next
    // steps do.
    EXPECT_TRUE(shown(gm->RevivePanel));
    EXPECT_FLOAT_EQ(timeScale(), 0);
    EXPECT_FALSE(*gm->revived);
    gm->DontRevive();
    skytest::runFrames(2);
    EXPECT_TRUE(shown(gm->LevelFailDLG));
}

TEST_F(GameManagerTest, RepeatedFailuresDuringTheOfferMakeOneOffer) {
    startPlaying();
    gm->LevelFailed();
    skytest::runSeconds(1);
    // Arrives 1 s into the 2 s wait. An offer of its own would fall due at 3 s of game time.
    gm->LevelFailReciever(FailReason::Death);   // the hero dies in the water too
    skytest::runSeconds(1.1);
    ASSERT_TRUE(shown(gm->RevivePanel));
    watchTheVideo();
    EXPECT_FALSE(shown(gm->RevivePanel));
    // The revive came at about 2.1 s, so running 3 s more passes the 3 s mark where a second offer
    // would show.
    skytest::runSeconds(3);
    EXPECT_FALSE(shown(gm->RevivePanel)) << "no stacked second offer pops up after the revive";
    EXPECT_FLOAT_EQ(timeScale(), 1);
}

TEST_F(GameManagerTest, AVideoCompletedWithNoOfferRevivesNothing) {
    startPlaying();
    gm->Pause();
    // Called directly with no offer open. Acting on it would set the time scale back to 1 behind
    // the pause dialog and use up the single revive.
    gm->CompleteReward();
    EXPECT_FLOAT_EQ(timeScale(), 0) << "the pause holds";
    EXPECT_FALSE(*gm->revived);
}

TEST_F(GameManagerTest, WinningDuringTheOfferWithdrawsItAndCompletes) {
    startPlaying();
    dieAndWaitForTheOffer();
    ASSERT_FLOAT_EQ(timeScale(), 0);
    // The offer froze time, so completing must unfreeze it first, or the 3 s wait for the complete
    // dialog would never pass.
    gm->LevelCompleted();
    EXPECT_FALSE(shown(gm->RevivePanel));
    EXPECT_FLOAT_EQ(timeScale(), 1);
    skytest::runSeconds(3.1);
    EXPECT_TRUE(shown(gm->LevelCompleteDLG));
}

TEST_F(GameManagerTest, FailReceiverKeepsTheReasonAndRefusesUnknownOnes) {
    startPlaying();
    gm->LevelFailReciever(FailReason::TimeUp);
    EXPECT_EQ(gm->DefaultFailReason, FailReason::TimeUp);
    // The offer counts as open from the moment of the report, although its panel appears only
    // after the wait. The reports below still change the reason during that time.
    EXPECT_TRUE(gm->reviveOfferOpen());
    // Goes by method name with a plain int, so the value may name no reason. Starting from TimeUp
    // makes the fall back to Death visible; 2 is then accepted as CivilianDeath.
    gm->entity().sendMessage("LevelFailReciever", 9);
    EXPECT_EQ(gm->DefaultFailReason, FailReason::Death);
    gm->entity().sendMessage("LevelFailReciever", 2);
    EXPECT_EQ(gm->DefaultFailReason, FailReason::CivilianDeath);
}

// ---- fade, typing, the combo screen ----

TEST_F(GameManagerTest, FadeInRunsForTwiceItsDurationAndStaysShown) {
    startPlaying();
    UiImage& panel = *gm->FadePanel;
    gm->Fade(1, FadeType::In);
    EXPECT_TRUE(panel.entity().activeSelf());
    EXPECT_LT(panel.color.a, 0.05f);
    skytest::runSeconds(1);
    // Alpha rises evenly over twice the duration: 1 s of 2 s gives 0.5, and by 2.1 s it is held at
    // 1.
    EXPECT_NEAR(panel.color.a, 0.5f, 0.03f);
    skytest::runSeconds(1.1);
    EXPECT_FLOAT_EQ(panel.color.a, 1);
    EXPECT_TRUE(panel.entity().activeSelf());
}

TEST_F(GameManagerTest, FadeOutHidesThePanelOnceItIsFaintEnough) {
    startPlaying();
    UiImage& panel = *gm->FadePanel;
    gm->Fade(1);   // Auto fades out over 2 s, hidden below alpha 0.4: after 1.2 s
    EXPECT_FLOAT_EQ(panel.color.a, 1);
    // Alpha falls by 0.5 a second: 0.45 at 1.1 s still shows, 0.35 at 1.3 s is under the 0.4 limit
    // and hides the panel.
    skytest::runSeconds(1.1);
    EXPECT_TRUE(panel.entity().activeSelf());
    skytest::runSeconds(0.2);
    EXPECT_FALSE(panel.entity().activeSelf());
}

TEST_F(GameManagerTest, FadeOfNoDurationEndsAtOnceWithFiniteColours) {
    startPlaying();
    UiImage& panel = *gm->FadePanel;
    // A fade of length 0 has no span to divide the elapsed time by, which could leave alpha as
    // NaN. Both directions must land on their end state instead.
    gm->Fade(0, FadeType::In);
    skytest::runFrames(3);
    EXPECT_FLOAT_EQ(panel.color.a, 1);
    gm->Fade(0, FadeType::Out);
    skytest::runFrames(2);
    EXPECT_FALSE(panel.entity().activeSelf());
    EXPECT_TRUE(std::isfinite(panel.color.a));
}

TEST_F(GameManagerTest, ObjectiveIsTypedTwoFramesALetterOnlyForDemoMissions) {
    startPlaying();
    UiText& line = *gm->ObjectiveText;
    gm->SetObjectiveString("Kill 3");
    EXPECT_EQ(line.text(), "Kill 3") << "at once without the demo key";

    prefs().setInt("DemoMission", 1);
    gm->SetObjectiveString("Go");
    // The first letter appears within the call and each further one takes two frames, so "Go" is
    // complete after 2.
    EXPECT_EQ(line.text(), "G");
    EXPECT_TRUE(line.entity().getComponent<SoundSource>()->isPlaying());
    skytest::runFrames(2);
    EXPECT_EQ(line.text(), "Go");
    gm->SetObjectiveString("Arrest 2");
    skytest::runFrames(3);
    gm->SetObjectiveString("Run");
    // "Run" needs 4 frames after its R. Had the typing of "Arrest 2" gone on beside it, its
    // letters would have mixed into the text.
    skytest::runFrames(6);
    EXPECT_EQ(line.text(), "Run") << "a new objective replaces the one being typed";
}

TEST_F(GameManagerTest, ComboScreenFreezesAndMutes) {
    startPlaying();
    gm->ComboScreenPress();
    EXPECT_FLOAT_EQ(timeScale(), 0);
    EXPECT_TRUE(*gm->directGameply);
    EXPECT_TRUE(music().mute);
    EXPECT_TRUE(music().isPaused());
}

TEST_F(GameManagerTest, EveryOperationIsReachableByName) {
    load();
    // Scene events and sendMessage find operations by these strings, so the spelling here, odd or
    // not, has to match the registered name exactly. The loop only looks them up and calls none.
    for (const char* op : {"StartGame", "HideObjective", "SetObjectiveString", "Pause", "Resume", "Restart", "Home",
                           "Next", "RateUs", "RateUsLater", "ComboScreenPress", "LevelCompleted", "LevelFailed",
                           "LevelFailReciever", "ShowRewaredVideo", "DontRevive", "Fade", "MuteAllAudio",
                           "UnMuteAllAudio", "HideControlls", "ShowControlls", "ClearCanvas", "CompleteReward"})
        EXPECT_NE(gm->methods().find(op), nullptr) << op;
}

} // namespace
