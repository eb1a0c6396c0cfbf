// The gameplay scene's opening cut scenes and objectives: the first start plays the level's
// opening before the objective dialog, the skip button ends it, a returning player goes straight
// to the dialog, and the objective sentences and kill line follow the level once play starts.
#include <gtest/gtest.h>

#include <string>

#include "frontend/CutSceneManager.h"
#include "frontend/TUTManager.h"
#include "level/GameLevels.h"
#include "level/Level.h"
#include "level/LevelObjective.h"
#include "platform/render/ViewCamera.h"
#include "platform/ui/UiText.h"
#include "GamePlayFixture.h"

namespace {

using namespace sky;

// Cases that want the opening go through firstStart. Those that call loadLevel directly count on
// the Cutscene key being set already, so the level starts at its dialog.
class CutSceneSceneTest : public GamePlayFixture {
protected:
    // The key has to go before the load, because the play-once scene reads it while starting and
    // writes it back to 1 at once. Without the delete, a second load would skip the opening.
    static void firstStart(int levelNo) {
        engine().prefs().deleteKey("Cutscene");
        loadLevel(levelNo);
    }
    // Looks at the whole parent chain, so an object that is on under a switched-off parent counts
    // as hidden.
    static bool shown(const std::string& path) { return find(path).activeInHierarchy(); }
    static Level& activeLevel() {
        // The level belongs to the scene loaded last, so fetch it again after each load.
        Level* l = engine().scene()->findAny("GameLevels")->getComponent<GameLevels>()->currentLevel->get();
        EXPECT_NE(l, nullptr);
        return *l;
    }
};

TEST_F(CutSceneSceneTest, FirstStartPlaysTheOpeningThenBriefsTheMission) {
    firstStart(0);
    EXPECT_TRUE(shown("CutSceneUI"));
    EXPECT_TRUE(shown("Level1/OpeningCutScene/Shot1Cam"));
    EXPECT_FALSE(shown("ObjectiveDLG"));
    EXPECT_FALSE(shown("PlayerControls"));
    EXPECT_FALSE(shown("ObjectiveHUD")) << "the arrow waits for play";
    EXPECT_FALSE(shown("Hero")) << "off stage, out of the enemies' reach";
    EXPECT_FLOAT_EQ(sky::clock().timeScale(), 1) << "the shots play in running time";
    // Already 1 while the first shot is still on screen: the opening counts as seen from its
    // start, not from its end.
    EXPECT_EQ(engine().prefs().getInt("Cutscene", 0), 1);
    skytest::runSeconds(1.5);
    const std::string subtitle = find("CutSceneUI/CutSceneText").getComponent<UiText>()->text();
    EXPECT_FALSE(subtitle.empty());
    // This makes 15.5 s since the load, by which time the shots have run out and the dialog has
    // stopped the clock.
    skytest::runSeconds(14);
    EXPECT_FALSE(shown("CutSceneUI"));
    EXPECT_FALSE(find("Level1/OpeningCutScene").activeSelf()) << "switched off when over";
    EXPECT_TRUE(shown("ObjectiveHUD"));
    EXPECT_TRUE(shown("Hero"));
    EXPECT_TRUE(shown("ObjectiveDLG"));
    EXPECT_FALSE(shown("PlayerControls"));
    EXPECT_FLOAT_EQ(sky::clock().timeScale(), 0);
}

TEST_F(CutSceneSceneTest, SkipButtonEndsTheOpeningMidShot) {
    firstStart(2);
    skytest::runSeconds(2);
    ASSERT_TRUE(shown("CutSceneUI"));
    tap("CutSceneUI/SkipButton");
    EXPECT_FALSE(shown("CutSceneUI"));
    // Switching the object off also stops its shot timers. A skipped scene left active runs them
    // out and finishes a second time.
    EXPECT_FALSE(shown("Level3/OpeningCutScene"));
    EXPECT_TRUE(shown("ObjectiveDLG"));
    EXPECT_FLOAT_EQ(sky::clock().timeScale(), 0);
    // Nothing of the cut scene comes back once play starts.
    GameManager::instance->StartGame();
    // The wait comes after StartGame because the clock stands still while the dialog is up, and a
    // leftover timer would never get to show itself.
    skytest::runSeconds(15);
    EXPECT_FALSE(shown("CutSceneUI"));
    EXPECT_FLOAT_EQ(sky::clock().timeScale(), 1);
}

TEST_F(CutSceneSceneTest, ReturningPlayerGoesStraightToTheDialog) {
    loadLevel(1);
    EXPECT_FALSE(shown("CutSceneUI"));
    EXPECT_FALSE(find("Level2/OpeningCutScene").activeSelf());
    EXPECT_TRUE(shown("ObjectiveDLG"));
    EXPECT_FLOAT_EQ(sky::clock().timeScale(), 0);
}

TEST_F(CutSceneSceneTest, EveryLevelHasAnOpeningWithCamerasAndSubtitles) {
    for (int levelNo = 0; levelNo < 5; ++levelNo) {
        SCOPED_TRACE(levelNo);
        firstStart(levelNo);
        Level& level = activeLevel();
        ASSERT_EQ(level.cutsceneList.size(), 1u);
        auto* cs = level.cutsceneList[0]->getComponent<CutSceneManager>();
        ASSERT_NE(cs, nullptr);
        EXPECT_TRUE(cs->PlayOnlyOnce);
        EXPECT_GE(cs->SceneStates.size(), 3u);
        for (const CutSceneState& shot : cs->SceneStates) {
            ASSERT_TRUE(shot.vCam);
            EXPECT_NE(shot.vCam->getComponent<ViewCamera>(), nullptr);
            ASSERT_FALSE(shot.texts.empty());
            EXPECT_FALSE(shot.texts[0].sText.empty());
            // Typed and read within the shot.
            EXPECT_LT(shot.texts[0].TimeBeforeShow + CutSceneManager::kLetterDelay * shot.texts[0].sText.size() +
                          shot.texts[0].TimeToShow,
                      shot.StateTime);
        }
        EXPECT_TRUE(shown("CutSceneCamera"));
    }
}

TEST_F(CutSceneSceneTest, ObjectiveSentencesAndKillLineFollowTheLevel) {
    loadLevel(0);
    tap("ObjectiveDLG/StartButton");
    ASSERT_TRUE(shown("PlayerControls/ObjectivePanel"));
    auto* sentence = find("ObjectivePanel/ObjectiveLine").getComponent<UiText>();
    skytest::runSeconds(0.2);
    EXPECT_FALSE(sentence->text().empty());
    Level& level = activeLevel();
    ASSERT_GT(level.MaxKills, 0);
    auto* kills = find("KillLine/KillText").getComponent<UiText>();
    EXPECT_EQ(kills->text(), "Kill " + std::to_string(level.MaxKills) + " Thugs");
    level.IncKillCount();
    skytest::runSeconds(2.2);
    // The line shows the kills still to make, while MaxKills stays the total: with 3 it goes from
    // 3 to 2.
    EXPECT_EQ(kills->text(), "Kill " + std::to_string(level.MaxKills - 1) + " Thugs");
    EXPECT_TRUE(shown("MSGPanel"));
    auto* objective = find("LevelObjective").getComponent<LevelObjective>();
    EXPECT_EQ(objective->Objectives.size(), 3u);
}

TEST_F(CutSceneSceneTest, TheFirstRunsTutorialGoesBeforeTheObjectiveSentences) {
    engine().prefs().deleteKey("TUTDone");
    loadLevel(0);
    tap("ObjectiveDLG/StartButton");
    auto* tut = find("Tutorial").getComponent<TUTManager>();
    ASSERT_TRUE(*tut->TUTActive);
    EXPECT_FALSE(shown("PlayerControls/ObjectivePanel")) << "the tutorial's messages have the top";
    EXPECT_FALSE(shown("PlayerControls/KillLine"));
    // Raising the event by hand stands in for playing the tutorial through; the panels get two
    // frames to answer it.
    tut->TUTCompletionEvent.raise();
    skytest::runFrames(2);
    EXPECT_TRUE(shown("PlayerControls/ObjectivePanel"));
    EXPECT_TRUE(shown("PlayerControls/KillLine"));
    EXPECT_FALSE(find("ObjectivePanel/ObjectiveLine").getComponent<UiText>()->text().empty());
}

} // namespace
