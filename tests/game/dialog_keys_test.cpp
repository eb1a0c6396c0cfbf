// The gameplay scene's dialogs driven by keys alone, as a keyboard or gamepad player would: each
// dialog opens with its first button focused, Tab walks its buttons, Return presses the focus and
// the back key closes only dialogs with a close or later button. Only the top card or dialog
// takes input, and the advert asked for by Restart stays over the reloaded scene.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "level/GameManager.h"
#include "platform/Engine.h"
#include "platform/physics/Layers.h"
#include "platform/services/ExternalLink.h"
#include "platform/services/LocalAdService.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiSelectable.h"
#include "state/GameConstants.h"
#include "support/TestScene.h"

namespace {

using namespace sky;

class DialogKeysTest : public ::testing::Test {
public:
    void SetUp() override {
        ads = std::make_shared<LocalAdService>();
        AdService::setCurrent(ads);
        ExternalLink::setLauncher([](const std::vector<std::string>&) { return true; });
        engine().resetAll();
        content::registerScenes();
        // Past the play-once opening: the level starts at its objective dialog.
        engine().prefs().setInt("Cutscene", 1);
        GameConstants::LEVELNO = 0;
        engine().loadScene("GamePlay");
        skytest::runFrames(1);
        gm = GameManager::instance;
    }
    void TearDown() override {
        engine().resetAll();
        Layers::reset();
        ExternalLink::setLauncher(nullptr);
        AdService::setCurrent(nullptr);
        GameConstants::LEVELNO = 0;
    }

    // Each key in a frame of its own, pressed in the input phase as a device or script does.
    void keys(const std::vector<std::string>& names) {
        for (const std::string& k : names) {
            engine().pollInput = [&] { engine().input.pressKey(k); };
            skytest::runFrames(1);
            engine().pollInput = nullptr;
            engine().input.releaseKey(k);
        }
    }
    bool shown(const std::string& path) const {
        Entity* e = engine().scene()->findAny(path);
        return e && e->activeInHierarchy();
    }
    std::string focus() const {
        UiSelectable* f = UiInput::current()->focused();
        return f ? f->entity().name : "none";
    }
    void closeAdvert() {
        ASSERT_TRUE(ads->showingAd());
        ads->watchCurrentAdToEnd();
        skytest::runFrames(1);
    }

    void toPlay() {
        gm->StartGame();
        skytest::runFrames(1);
    }
    void toPause() {
        toPlay();
        gm->Pause();
        skytest::runFrames(1);
    }
    void completeLevel() {
        toPlay();
        for (int i = 0; i < 3; ++i) engine().scene()->findAny("Level1")->sendMessage("IncKillCount");
        skytest::runSeconds(gm->WaitBeforeLC + 0.1);
    }
    void toComplete() {
        completeLevel();
        closeAdvert();
    }
    void toRevive() {
        toPlay();
        gm->LevelFailed();
        skytest::runSeconds(gm->WaitBeforeLF + 0.1);
    }
    void toFail() {
        toRevive();
        gm->DontRevive();
        skytest::runFrames(1);
        closeAdvert();
    }
    void toRate() {
        engine().prefs().setInt("levelCount", 2);
        completeLevel();
        skytest::runSeconds(gm->WaitBeforeLC + 0.1);
        closeAdvert();
    }

    std::shared_ptr<LocalAdService> ads;
    GameManager* gm = nullptr;
};

// One rule for all: the first button has the focus and Tab walks the buttons in order; the back
// key closes the dialogs that have a close or later button and leaves the others up.
TEST_F(DialogKeysTest, EveryDialogOpensFocusedAndTheBackKeyClosesOnlyThoseWithALaterOrResume) {
    struct Case {
        const char* dialog;
        std::function<void(DialogKeysTest&)> open;
        std::vector<std::string> tabOrder;
        bool backCloses;
    };
    const std::vector<Case> cases = {
        {"ObjectiveDLG", [](DialogKeysTest&) {}, {"StartButton"}, false},
        {"PauseDLG", [](DialogKeysTest& t) { t.toPause(); }, {"ResumeButton", "RestartButton", "HomeButton"}, true},
        {"LevelCompleteDLG", [](DialogKeysTest& t) { t.toComplete(); }, {"NextButton", "RestartButton", "HomeButton"}, false},
        {"RevivePanel", [](DialogKeysTest& t) { t.toRevive(); }, {"WatchButton", "NoThanksButton"}, false},
        {"LevelFailDLG", [](DialogKeysTest& t) { t.toFail(); }, {"RestartButton", "HomeButton"}, false},
        {"RateUSDLG", [](DialogKeysTest& t) { t.toRate(); }, {"RateButton", "LaterButton"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        SetUp();
        c.open(*this);
        const std::string path = std::string("GameManager/") + c.dialog;
        ASSERT_TRUE(shown(path));
        EXPECT_EQ(focus(), c.tabOrder.front());
        for (size_t i = 1; i <= c.tabOrder.size(); ++i) {
            keys({"tab"});
            EXPECT_EQ(focus(), c.tabOrder[i % c.tabOrder.size()]) << "after " << i << " tabs";
        }
        keys({"escape"});
        EXPECT_EQ(shown(path), !c.backCloses);
        TearDown();
    }
}

TEST_F(DialogKeysTest, ReturnSpaceAndTheArrowsPlayThroughTheFlowWithoutAPointer) {
    keys({"return"});
    EXPECT_FALSE(shown("GameManager/ObjectiveDLG")) << "Return presses START";
    EXPECT_EQ(sky::clock().timeScale(), 1.0f);

    keys({"p"});
    EXPECT_TRUE(shown("GameManager/PauseDLG")) << "P pauses";
    keys({"p"});
    EXPECT_FALSE(shown("GameManager/PauseDLG")) << "and resumes";
    keys({"escape"});
    EXPECT_TRUE(shown("GameManager/PauseDLG")) << "the back key pauses in play";
    keys({"escape"});
    EXPECT_FALSE(shown("GameManager/PauseDLG")) << "and resumes from the pause dialog";
    EXPECT_EQ(sky::clock().timeScale(), 1.0f);

    keys({"escape", "down", "down", "up", "space"});
    EXPECT_EQ(engine().activeSceneName(), "GamePlay");
    EXPECT_TRUE(ads->showingAd()) << "Restart from the pause dialog asks for an interstitial";
}

TEST_F(DialogKeysTest, ReturnOrSpaceInTheMenuGoesFromPlayThroughTheLevelSelectionToTheGame) {
    for (const char* key : {"return", "space"}) {
        SCOPED_TRACE(key);
        engine().loadScene("MainMenu");
        skytest::runFrames(1);
        EXPECT_EQ(focus(), "PlayButton");
        keys({"tab", "tab", "tab", "tab"});
        EXPECT_EQ(focus(), "PlayButton") << "Tab walks PLAY, COMBO SETTINGS, MORE GAMES and PRIVACY";
        keys({key});
        EXPECT_EQ(engine().activeSceneName(), "MainMenu") << "PLAY opens the level selection";
        closeAdvert();
        EXPECT_EQ(focus(), "PlayLevelButton");
        keys({key});
        EXPECT_EQ(engine().activeSceneName(), "GamePlay");
    }
}

// The card sits over the complete dialog: the dialog below gets no pointer, no focus and no keys.
TEST_F(DialogKeysTest, OnlyTheTopCardTakesInputAndTheDialogBelowGetsItBackWhenItCloses) {
    completeLevel();
    ASSERT_TRUE(shown("GameManager/LevelCompleteDLG"));
    ASSERT_TRUE(ads->showingAd());
    Entity& restart = *engine().scene()->findAny("LevelCompleteDLG/RestartButton");
    EXPECT_FALSE(UiInput::current()->click(restart)) << "the pointer cannot reach the dialog below";
    EXPECT_EQ(focus(), "none") << "the card's close button is not usable yet, and nothing else may be focused";
    keys({"tab", "return", "escape"});
    EXPECT_TRUE(ads->showingAd()) << "the back key waits for the close delay";
    EXPECT_TRUE(shown("GameManager/LevelCompleteDLG"));

    skytest::runSeconds(ads->closeDelay);
    EXPECT_EQ(focus(), "AdClose");
    keys({"escape"});
    EXPECT_FALSE(ads->showingAd());
    EXPECT_EQ(focus(), "NextButton") << "the dialog below is on top again";
    EXPECT_TRUE(UiInput::current()->click(restart));
}

TEST_F(DialogKeysTest, TheRateDialogOverTheCompleteDialogTakesTheKeysUntilLater) {
    toRate();
    EXPECT_EQ(focus(), "RateButton");
    keys({"down"});
    EXPECT_EQ(focus(), "LaterButton");
    keys({"return"});
    EXPECT_FALSE(shown("GameManager/RateUSDLG"));
    EXPECT_TRUE(shown("GameManager/LevelCompleteDLG"));
    EXPECT_EQ(focus(), "NextButton");
    EXPECT_EQ(engine().prefs().getInt("rateus", 0), 0) << "later is not a rating";
}

// Restart from the pause dialog: the interstitial survives the reload and closes as anywhere else.
TEST_F(DialogKeysTest, TheRestartAdvertStaysOverTheReloadedSceneUntilClosed) {
    toPause();
    keys({"down", "return"});
    ASSERT_TRUE(ads->showingAd());
    skytest::runFrames(1);
    ASSERT_NE(ads->card(), nullptr);
    EXPECT_EQ(&ads->card()->scene(), engine().scene()) << "the card lives in the reloaded scene";
    EXPECT_TRUE(shown("GameManager/ObjectiveDLG"));
    EXPECT_TRUE(shown("AdCard"));
    EXPECT_FALSE(UiInput::current()->click(*engine().scene()->findAny("ObjectiveDLG/StartButton")));

    EXPECT_FALSE(ads->closeCurrentAd()) << "the close delay runs from the advert's start";
    skytest::runSeconds(ads->closeDelay);
    keys({"escape"});
    EXPECT_FALSE(ads->showingAd());
    EXPECT_EQ(focus(), "StartButton");
    keys({"return"});
    EXPECT_FALSE(shown("GameManager/ObjectiveDLG"));
}

} // namespace
