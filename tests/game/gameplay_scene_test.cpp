// The real "GamePlay" scene: its levels are wired to the game manager and the hero's death.
#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "level/GameLevels.h"
#include "level/GameManager.h"
#include "level/Level.h"
#include "level/Navigator.h"
#include "platform/Engine.h"
#include "platform/character/HeroController.h"
#include "platform/physics/Layers.h"
#include "platform/services/LocalAdService.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiText.h"
#include "state/GameConstants.h"
#include "support/TestScene.h"
#include "GamePlayFixture.h"

namespace {

using namespace sky;

// Loads the real GamePlay scene and plays its levels through the game manager, then checks which
// panels are shown and what state the game is in. A test calls play() first, which picks the
// level, gets past the objective dialog and fills gm. It then causes an event such as a kill, a
// death or a time-out, and runs simulated time past the manager's own delay before it looks at the
// result.
class GamePlaySceneTest : public GamePlayFixture {
protected:
    // levelNo counts from 0 and must be in LEVELNO before the scene loads. The frame after the
    // load lets the manager set its instance and open the objective dialog. A failed ASSERT leaves
    // only this method, so the calling test would still go on.
    void play(int levelNo) {
        GameConstants::LEVELNO = levelNo;
        engine().loadScene("GamePlay");
        engine().trace.openInMemory();
        skytest::runFrames(1);
        gm = GameManager::instance;
        ASSERT_NE(gm, nullptr);
        ASSERT_TRUE(gm->ObjectiveDLG->activeSelf());
        gm->StartGame();
        skytest::runFrames(1);
    }
    // Counts from 1 like the entity names, so play(0) goes with level(1). The lookups are not
    // checked for null, so the level must exist in the loaded scene.
    Level& level(int n) const {
        return *engine().scene()->findAny("GameLevels/Level" + std::to_string(n))->getComponent<Level>();
    }
    // False means either that the entity is inactive or that nothing has this path.
    bool shown(const char* path) const {
        Entity* e = engine().scene()->findAny(path);
        return e && e->activeInHierarchy();
    }
    GameManager* gm = nullptr;
};

TEST_F(GamePlaySceneTest, SplashComesFirstAndTheMenusPlayButtonsLoadTheGame) {
    EXPECT_EQ(engine().sceneNameAt(0), "Splash");
    EXPECT_EQ(engine().sceneNameAt(1), "GamePlay");
    EXPECT_EQ(engine().sceneNameAt(2), "MainMenu");
    engine().loadScene(2);
    // Clicks from inside the engine's input poll, during a frame. The hook is cleared afterwards
    // so that later frames do not click again.
    const auto clickNow = [](const char* path) {
        engine().pollInput = [path] { UiInput::current()->click(*engine().scene()->find(path)); };
        skytest::runFrames(1);
        engine().pollInput = nullptr;
    };
    ASSERT_NE(engine().scene()->find("MM/PlayButton"), nullptr);
    clickNow("MM/PlayButton");
    LocalAdService::installed()->watchCurrentAdToEnd();
    skytest::runFrames(1);
    clickNow("LevelSelection/Carousel/PlayLevelButton");
    EXPECT_EQ(engine().activeSceneName(), "GamePlay");
}

TEST_F(GamePlaySceneTest, EachLevelIndexPlaysItsOwnLevelWithTheHeroAtItsSpawn) {
    for (int n = 0; n < 5; ++n) {
        play(n);
        // After play(2), for example, only Level3 may be shown.
        for (int i = 1; i <= 5; ++i) EXPECT_EQ(shown(("GameLevels/Level" + std::to_string(i)).c_str()), i == n + 1);
        Level& l = level(n + 1);
        EXPECT_NEAR(math::distance(l.Player->position(), l.PlayerSpawnPoint->position()), 0, 0.1f) << n;
    }
}

TEST_F(GamePlaySceneTest, KillReportsCompleteTheFirstLevelThroughTheManager) {
    play(0);
    EXPECT_EQ(Navigator::playerTargetDestination.get(), level(1).LevelCheckPoint[0].get()) << "the arrow leads on";
    for (int i = 0; i < 3; ++i) engine().scene()->findAny("Level1")->sendMessage("IncKillCount");
    EXPECT_TRUE(GameConstants::isGameOver);
    // The game is over at once, but the dialog waits for WaitBeforeLC; the extra 0.1 s steps past
    // that moment.
    skytest::runSeconds(gm->WaitBeforeLC + 0.1);
    EXPECT_TRUE(shown("GameManager/LevelCompleteDLG"));
}

TEST_F(GamePlaySceneTest, HeroDeathOffersTheReviveAndTheKitRevivesTheHero) {
    play(1);
    auto* hero = kit::HeroController::instance;
    ASSERT_NE(hero, nullptr);
    hero->takeDamage(kit::DamageRecord(1000));
    skytest::runSeconds(gm->WaitBeforeLF + 0.1);
    EXPECT_TRUE(shown("GameManager/RevivePanel"));
    gm->ShowRewaredVideo();
    LocalAdService::installed()->watchCurrentAdToEnd();
    EXPECT_FALSE(hero->isDead);
    EXPECT_FLOAT_EQ(hero->currentHealth, 400);
    // The revive has been used, so this death leads to the fail dialog within two frames, without
    // the WaitBeforeLF delay.
    hero->takeDamage(kit::DamageRecord(1000));
    skytest::runFrames(2);
    EXPECT_TRUE(shown("GameManager/LevelFailDLG"));
}

TEST_F(GamePlaySceneTest, RooftopsFailWhenTheNinetySecondsRunOut) {
    play(3);
    EXPECT_TRUE(shown("ObjectiveHUD/TimerPanel"));
    skytest::runSeconds(89);
    EXPECT_FALSE(gm->reviveOfferOpen());
    // 89 s and 1.1 s make 90.1 s, just past the limit. The offer counts as open from here, while
    // its panel appears only after WaitBeforeLF.
    skytest::runSeconds(1.1);
    EXPECT_TRUE(gm->reviveOfferOpen());
    EXPECT_EQ(gm->DefaultFailReason, FailReason::TimeUp);
}

TEST_F(GamePlaySceneTest, ARevivedTimeOutGetsTheNinetySecondsBackAndTheNextTimeOutIsFinal) {
    play(3);
    // Moves currentTask to 1 before the time runs out, so the check after the revive has progress
    // to find.
    engine().scene()->findAny("Level4/CheckPoint1")->sendMessage("CheckPointComplete");
    skytest::runSeconds(90.1 + gm->WaitBeforeLF);
    ASSERT_TRUE(shown("GameManager/RevivePanel"));
    auto* countdown = engine().scene()->findAny("ObjectiveHUD/TimerPanel/TimerText")->getComponent<UiText>();
    EXPECT_EQ(countdown->text(), "0 : 0");
    gm->ShowRewaredVideo();
    LocalAdService::installed()->watchCurrentAdToEnd();
    skytest::runFrames(1);
    EXPECT_EQ(countdown->text(), "1 : 30");
    EXPECT_EQ(*level(4).currentTask, 1) << "the rooftop reached stays reached";
    // The clock restarted at 90 s, so 89 s leave "0 : 1", and the 1.2 s that follow carry it past
    // zero.
    skytest::runSeconds(89);
    EXPECT_EQ(countdown->text(), "0 : 1");
    EXPECT_FALSE(GameConstants::isGameOver);
    skytest::runSeconds(1.2);
    EXPECT_TRUE(shown("GameManager/LevelFailDLG")) << "the second time-out ends the level";
    EXPECT_FALSE(shown("GameManager/RevivePanel"));
}

TEST_F(GamePlaySceneTest, HarbourWaterFailsTheLevel) {
    play(4);
    Transform& hero = *level(5).Player;
    // Starts the hero 3 units up and lets it drop; two seconds leave time for the fall and for the
    // level to react.
    hero.setPosition({0, 3, 12});
    skytest::runSeconds(2);
    EXPECT_TRUE(gm->reviveOfferOpen());
}

} // namespace
