// Game-wide state: the cash accessor, the names of the stored keys, and statics outliving scenes.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "state/GameConstant.h"
#include "state/GameConstants.h"
#include "support/TestScene.h"

namespace {

using namespace sky;

// Checks the static state in GameConstants and GameConstant against the engine's stored
// preferences and across scene loads. These statics belong to the process, not to a scene, so a
// value left by one test would reach the next. Each test therefore begins with a reset engine and
// a cash of 1000000. TearDown puts back the cash and LEVELNO, and a test that changes other
// statics restores them itself.
class GameStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine().resetAll();
        GameConstants::currentCash = 1000000;
    }
    void TearDown() override {
        engine().resetAll();
        GameConstants::currentCash = 1000000;
        GameConstants::LEVELNO = 0;
    }
};

TEST_F(GameStateTest, CashOfAFreshInstallIsTheDefaultAndReadingWritesNothing) {
    int writes = 0;
    // Counts writes from here on, so a read that stored its default would be caught.
    engine().prefs().onWrite = [&](const std::string&, const PrefValue&) { ++writes; };
    EXPECT_EQ(GameConstants::GAME_CASH(), 1000000);
    EXPECT_FALSE(engine().prefs().hasKey("gamecash"));
    EXPECT_EQ(writes, 0);

    GameConstants::GAME_CASH(250);
    EXPECT_EQ(GameConstants::currentCash, 250);
    EXPECT_EQ(engine().prefs().getInt("gamecash"), 250);
    EXPECT_EQ(writes, 1);
}

TEST_F(GameStateTest, CashReadsTheStoredBalanceIntoCurrentCash) {
    // Goes past the accessor, so currentCash still holds 1000000 until GAME_CASH() reads the 42
    // and copies it over.
    engine().prefs().setInt("gamecash", 42);
    EXPECT_EQ(GameConstants::GAME_CASH(), 42);
    EXPECT_EQ(GameConstants::currentCash, 42);
}

TEST_F(GameStateTest, KeyNamesAreSpelledAsTheSaveFilesHaveThem) {
    // Values already saved are found again only under these exact strings, so a changed spelling
    // would lose them.
    const std::pair<const std::string&, const char*> keys[] = {
        {GameConstants::LevelNoPref, "MaxLevelPref"},
        {GameConstants::DemoPref, "DemoMission"},
        {GameConstants::CashPref, "gamecash"},
        {GameConstants::RateUsPref, "rateus"},
        {GameConstants::LevelCountPref, "levelCount"},
        {GameConstants::CutscenePref, "Cutscene"},
        {GameConstants::TermsShownPref, "TermsShown"},
        {GameConstants::UserConsentPref, "userConsent"},
        {GameConstants::TutorialDonePref, "TUTDone"},
        {GameConstants::SpecialMoveTipPref, "specialMoveTip1"},
        {GameConstants::ComboArrangementPref, "comboArrangement"},
    };
    for (const auto& [name, expected] : keys) EXPECT_EQ(name, expected);
    EXPECT_EQ(GameConstants::MAX_MISSIONS, 5);
    EXPECT_FLOAT_EQ(GameConstant::PlayerHealth, 100);
}

TEST_F(GameStateTest, StaticStateSurvivesSceneLoads) {
    engine().registerScene("A", 0, [](Scene& s) { s.createEntity("a"); });
    engine().registerScene("B", 1, [](Scene& s) { s.createEntity("b"); });
    engine().loadScene("A");
    GameConstants::LEVELNO = 3;
    GameConstants::RageMode = true;
    GameConstant::ColliderLenght = 7;
    engine().loadScene("B");
    skytest::runFrames(1);
    engine().loadScene("A");
    EXPECT_EQ(GameConstants::LEVELNO, 3);
    EXPECT_TRUE(GameConstants::RageMode);
    EXPECT_EQ(GameConstant::ColliderLenght, 7);
    // TearDown does not cover these two. The checks above are EXPECTs, which carry on after a
    // failure, so the reset is still reached.
    GameConstants::RageMode = false;
    GameConstant::ColliderLenght = 0;
}

} // namespace
