// The way into the game: the splash and its consent question, the main menu with its exit prompt,
// the level carousel and list with their locks, and the list's scrolling to the focused entry.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "GamePlayFixture.h"
#include "frontend/AutoScrollVertical.h"
#include "frontend/LevelSelectionScript.h"
#include "frontend/LevelTweenManager.h"
#include "frontend/MainMenuScript.h"
#include "frontend/SplashScreen.h"
#include "frontend/SplashScreenManager.h"
#include "platform/audio/SoundSource.h"
#include "platform/services/ExternalLink.h"
#include "platform/services/MoviePlayer.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiScrollView.h"
#include "support/AdTrace.h"

namespace {

using namespace sky;

// Drives the menu scenes as a player would, with clicks and keys fed in during a frame. The
// outcome is read from what is visible, from the stored preferences and from the calls in the
// trace.
class FrontEndTest : public GamePlayFixture {
protected:
    void SetUp() override {
        GamePlayFixture::SetUp();
        // A launcher that refuses keeps the tests from opening a real browser. TearDown takes it
        // away again.
        ExternalLink::setLauncher([](const std::vector<std::string>&) { return false; });
        engine().trace.openInMemory();
    }
    void TearDown() override {
        ExternalLink::setLauncher(nullptr);
        GamePlayFixture::TearDown();
    }
    static Preferences& prefs() { return engine().prefs(); }
    // Returns the store to the state of a new install, which a test that loops over several first
    // runs needs before each pass.
    static void firstRun() {
        for (const char* key : {"TermsShown", "userConsent", "MaxLevelPref"}) prefs().deleteKey(key);
    }
    // The extra frame lets the start code of the new scene run before a test looks at it.
    static void load(const std::string& scene) {
        engine().loadScene(scene);
        skytest::runFrames(1);
    }
    // A missing path gives false just like a hidden entity, so a false result does not tell the
    // two apart. A switched-off parent also counts as hidden.
    static bool shown(const std::string& path) {
        Entity* e = engine().scene()->findAny(path);
        return e && e->activeInHierarchy();
    }
    // A click as a pointer would make it, inside a frame.
    static void click(const std::string& path) {
        // Stays false if the frame never polls input or the click is refused, and the check at the
        // end then reports the path.
        bool delivered = false;
        engine().pollInput = [&] { delivered = UiInput::current()->click(find(path)).ok; };
        skytest::runFrames(1);
        // The hook holds references to locals of this function, so it has to be gone before the
        // function returns.
        engine().pollInput = nullptr;
        EXPECT_TRUE(delivered) << "click " << path;
    }
    // A key is released after its frame, so naming the same key twice makes two separate presses.
    static void keys(const std::vector<std::string>& names) {
        for (const std::string& k : names) {
            engine().pollInput = [&] { engine().input.pressKey(k); };
            skytest::runFrames(1);
            engine().pollInput = nullptr;
            engine().input.releaseKey(k);
        }
    }
    static std::vector<std::string> adCalls() { return skytest::adCalls(); }
    static int count(const std::vector<std::string>& calls, const std::string& call) {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    // An advert must be showing. A failed ASSERT here leaves only this helper, not the test that
    // called it, so the test goes on and may fail again further down.
    static void closeAdvert() {
        LocalAdService* ads = LocalAdService::installed();
        ASSERT_NE(ads, nullptr);
        ASSERT_TRUE(ads->showingAd());
        // The frame after this lets the game react to the closed advert before the caller goes on.
        ads->watchCurrentAdToEnd();
        skytest::runFrames(1);
    }
    // The menu with its PLAY advert closed: the level selection on top.
    static void openLevelSelection() {
        load("MainMenu");
        click("MM/PlayButton");
        closeAdvert();
        ASSERT_TRUE(shown("LevelSelection"));
    }
    // The references belong to the current scene and must be fetched again once another is loaded.
    static LevelTweenManager& carousel() { return *find("LevelSelection").getComponent<LevelTweenManager>(); }
    static LevelSelectionScript& selection() { return *find("LevelSelection").getComponent<LevelSelectionScript>(); }
    static bool playable() { return find("PlayLevelButton").getComponent<UiButton>()->interactable(); }
};

// ---- consent ----

TEST_F(FrontEndTest, FirstRunAsksAndEitherAnswerLeadsToTheMenuHalfASecondLater) {
    struct Case {
        const char* button;
        int stored;
    };
    for (const Case c : {Case{"TermsPanel/YesButton", 1}, Case{"TermsPanel/NoButton", 0}}) {
        SCOPED_TRACE(c.button);
        // Both answers run in one test, so the keys and the trace left by the first pass have to
        // be cleared before the second.
        firstRun();
        engine().trace.clearMemory();
        load("Splash");
        EXPECT_EQ(engine().activeSceneIndex(), 0);
        EXPECT_TRUE(shown("TermsPanel"));
        // Well past the two seconds after which a later run moves on, so the splash is waiting for
        // the answer and not for time.
        skytest::runSeconds(5);
        EXPECT_EQ(engine().activeSceneName(), "Splash") << "no menu before an answer";
        EXPECT_FALSE(prefs().hasKey("TermsShown"));
        EXPECT_EQ(count(adCalls(), "initialise yes") + count(adCalls(), "initialise no"), 0) << "no service before an answer";
        click(c.button);
        EXPECT_FALSE(shown("TermsPanel"));
        EXPECT_EQ(prefs().getInt("TermsShown", 0), 1);
        // The default of -1 keeps a missing key apart from a stored 0, which is the answer no.
        EXPECT_EQ(prefs().getInt("userConsent", -1), c.stored);
        EXPECT_EQ(AdService::current().consent(), c.stored == 1);
        EXPECT_EQ(count(adCalls(), c.stored ? "initialise yes" : "initialise no"), 1);
        // Together with the next wait this brackets the half second: still the splash after 0.4 s,
        // the menu after 0.6 s.
        skytest::runSeconds(0.4);
        EXPECT_EQ(engine().activeSceneName(), "Splash");
        skytest::runSeconds(0.2);
        EXPECT_EQ(engine().activeSceneName(), "MainMenu");
        EXPECT_FALSE(shown("TermsPanel")) << "the menu does not ask again";
    }
}

TEST_F(FrontEndTest, LaterRunsSkipTheQuestionAndInitialiseWithTheStoredAnswer) {
    for (int stored : {0, 1}) {
        SCOPED_TRACE(stored);
        prefs().setInt("TermsShown", 1);
        prefs().setInt("userConsent", stored);
        engine().trace.clearMemory();
        load("Splash");
        EXPECT_FALSE(shown("TermsPanel"));
        const auto calls = adCalls();
        // Fatal on purpose, because the next lines index into the list. The test device has to be
        // registered before the service is initialised.
        ASSERT_GE(calls.size(), 2u);
        EXPECT_EQ(calls[0], "registerTestDevice");
        EXPECT_EQ(calls[1], stored ? "initialise yes" : "initialise no");
        // 1.9 and then 2.1 s bracket the two seconds a splash without a question stays up.
        skytest::runSeconds(1.9);
        EXPECT_EQ(engine().activeSceneName(), "Splash");
        skytest::runSeconds(0.2);
        EXPECT_EQ(engine().activeSceneName(), "MainMenu");
    }
}

TEST_F(FrontEndTest, PrivacyInTheMenuReopensTheQuestionAndAnAnswerStaysInTheMenu) {
    // Stored as yes, so that the answer no further down is seen to change it.
    prefs().setInt("userConsent", 1);
    load("MainMenu");
    EXPECT_TRUE(shown("MM/PrivacyButton"));
    EXPECT_FALSE(shown("TermsPanel"));
    click("MM/PrivacyButton");
    ASSERT_TRUE(shown("TermsPanel"));
    keys({"escape"});
    EXPECT_TRUE(shown("TermsPanel")) << "the question needs an answer";
    EXPECT_FALSE(shown("ExitBG")) << "and the back key does not ask to exit over it";
    // Cleared so that the comparison below covers the answer alone: one initialise call and
    // nothing besides.
    engine().trace.clearMemory();
    click("TermsPanel/NoButton");
    EXPECT_FALSE(shown("TermsPanel"));
    EXPECT_EQ(prefs().getInt("userConsent", -1), 0);
    EXPECT_EQ(adCalls(), std::vector<std::string>{"initialise no"});
    // Twice the half second after which the splash would load the menu, so a scene change set off
    // by the answer would show here.
    skytest::runSeconds(1);
    EXPECT_EQ(engine().activeSceneName(), "MainMenu");
    EXPECT_TRUE(shown("MM"));
}

TEST_F(FrontEndTest, TheTwoPlainSplashesLoadTheMenu) {
    engine().registerScene("PlainSplash", 20, [](Scene& s) { s.createEntity("Splash").addComponent<SplashScreen>(); });
    // The movie is cut to one second, which the waits below bracket at about 0.8 and 1.2 s.
    engine().registerScene("MovieSplash", 21, [](Scene& s) { s.createEntity("Splash").addComponent<SplashScreenManager>().movieSeconds = 1; });
    load("PlainSplash");
    skytest::runSeconds(1.9);
    EXPECT_EQ(engine().activeSceneName(), "PlainSplash");
    skytest::runSeconds(0.2);
    EXPECT_EQ(engine().activeSceneName(), "MainMenu");
    load("MovieSplash");
    EXPECT_TRUE(MoviePlayer::isPlaying());
    skytest::runSeconds(0.8);
    EXPECT_EQ(engine().activeSceneName(), "MovieSplash") << "the menu waits for the movie";
    skytest::runSeconds(0.4);
    EXPECT_EQ(engine().activeSceneName(), "MainMenu");
}

// ---- main menu ----

TEST_F(FrontEndTest, MenuShowsTheBannerAndPlayBringsAnAdvertThenTheLevelSelection) {
    load("MainMenu");
    EXPECT_EQ(count(adCalls(), "showBanner 0"), 1);
    EXPECT_TRUE(shown("MM"));
    EXPECT_FALSE(shown("LevelSelection"));
    // The focus is on the play button from the start, which is why the return key below works as a
    // click on it.
    EXPECT_EQ(UiInput::current()->focused()->entity().name, "PlayButton");
    auto& clickSound = *find("MainMenu").getComponent<SoundSource>();
    EXPECT_FALSE(clickSound.isPlaying());
    keys({"return"});
    EXPECT_TRUE(clickSound.isPlaying()) << "the click sound on the menu's root";
    EXPECT_EQ(count(adCalls(), "showInterstitial 0"), 1);
    // The level selection is already there while the advert still covers it; it does not wait for
    // the advert to close.
    EXPECT_TRUE(shown("LevelSelection"));
    EXPECT_FALSE(shown("MM"));
    // The advert has to go first, because an open one would take the escape key for itself.
    closeAdvert();
    keys({"escape"});
    EXPECT_TRUE(shown("MM")) << "the back key leaves the level selection for the menu";
    EXPECT_FALSE(shown("LevelSelection"));
    EXPECT_FALSE(shown("ExitBG")) << "without asking to exit with the same key";
}

TEST_F(FrontEndTest, BackKeyAsksBeforeQuittingAndOnlyYesQuits) {
    load("MainMenu");
    // One press brings both the exit prompt and an advert on top of it.
    keys({"escape"});
    ASSERT_TRUE(shown("ExitBG"));
    EXPECT_EQ(count(adCalls(), "showInterstitial 0"), 1);
    keys({"escape"});
    EXPECT_TRUE(shown("ExitBG")) << "the advert card takes the key first";
    EXPECT_EQ(count(adCalls(), "showInterstitial 0"), 1) << "no second advert";
    closeAdvert();
    // The harmless answer has the focus, so pressing return by habit does not quit.
    EXPECT_EQ(UiInput::current()->focused()->entity().name, "NoButton");
    // The press that closes the prompt must not be read a second time as a new request to exit, so
    // the advert count stays at 1.
    keys({"escape"});
    EXPECT_FALSE(shown("ExitBG")) << "back on the prompt stays";
    EXPECT_EQ(count(adCalls(), "showInterstitial 0"), 1) << "and does not ask again at once";
    EXPECT_FALSE(engine().quitRequested());
    // The prompt is opened twice more, since each button closes it: first to see that no keeps the
    // game running, then that yes ends it.
    keys({"escape"});
    closeAdvert();
    click("ExitBG/NoButton");
    EXPECT_FALSE(shown("ExitBG"));
    EXPECT_FALSE(engine().quitRequested());
    keys({"escape"});
    closeAdvert();
    click("ExitBG/YesButton");
    EXPECT_TRUE(engine().quitRequested());
}

TEST_F(FrontEndTest, BackKeyDoesNothingWhileTheConsentQuestionOrTheComboTutorialIsOpen) {
    load("MainMenu");
    auto& menu = *find("MM").getComponent<MainMenuScript>();
    Entity& tut = engine().scene()->createEntity("ComboTut");
    tut.setActive(false);
    menu.ComboTut = &tut;
    skytest::runFrames(1);
    // Asks the menu directly without a key press. The tutorial is set but switched off, so being
    // set alone must not block the key.
    EXPECT_TRUE(menu.BackKeyOpensExit());
    tut.setActive(true);
    EXPECT_FALSE(menu.BackKeyOpensExit());
    keys({"escape"});
    EXPECT_FALSE(shown("ExitBG"));
    // Switched off again so that the consent panel is the only thing that can block the next
    // press.
    tut.setActive(false);
    find("TermsPanel").setActive(true);
    keys({"escape"});
    EXPECT_FALSE(shown("ExitBG"));
    // Both presses are turned down before an advert is requested.
    EXPECT_EQ(count(adCalls(), "showInterstitial 0"), 0);
}

TEST_F(FrontEndTest, AMenuThatIsNoLayerAsksOnTheBackKeyWhileNothingIsOpen) {
    engine().registerScene("BareMenu", 22, [](Scene& s) {
        auto& script = s.createEntity("Menu").addComponent<MainMenuScript>();
        // The exit entity is created switched on, so finding it hidden after the load shows that
        // the menu does the hiding.
        script.ExitBG = &s.createEntity("Exit");
    });
    load("BareMenu");
    EXPECT_FALSE(shown("Exit")) << "hidden when the menu comes on";
    keys({"escape"});
    EXPECT_TRUE(shown("Exit"));
}

TEST_F(FrontEndTest, MoreGamesOpensTheLinkAndComboSettingsWithoutItsSceneStaysInTheMenu) {
    load("MainMenu");
    click("MM/MoreGamesButton");
    EXPECT_EQ(count(adCalls(), "moreGames"), 1);
    // The launcher from SetUp refuses to open anything, but the request still leaves a line of
    // type link in the trace, and that is what is looked for.
    bool linked = false;
    for (const auto& line : engine().trace.memoryLines()) linked = linked || nlohmann::json::parse(line)["type"] == "link";
    EXPECT_TRUE(linked);
    click("MM/ComboButton");
    skytest::runFrames(1);
    // Whether the combo scene is registered depends on the build of the test, so both outcomes are
    // accounted for: stay in the menu without it, change to it otherwise.
    if (!engine().hasScene("ComboSelection")) EXPECT_EQ(engine().activeSceneName(), "MainMenu");
    else EXPECT_EQ(engine().activeSceneName(), "ComboSelection");
}

// ---- locks ----

TEST_F(FrontEndTest, LocksFollowTheStoredLevelWhateverTheStoreHolds) {
    struct Case {
        const char* what;
        PrefValue stored;
        int unlocked;
        PrefValue after;   // what the key holds once the panel opened
    };
    // Whole numbers are held between 0 and 4 and written back, so 99 becomes 4 and -3 becomes 0. A
    // missing key is stored as 0. Text and fractions count as 0 but stay in the store as they
    // were.
    const Case cases[] = {
        {"absent", std::monostate{}, 0, 0},
        {"2", 2, 2, 2},
        {"4", 4, 4, 4},
        {"above the last level", 99, 4, 4},
        {"negative", -3, 0, 0},
        {"text", std::string("lots"), 0, std::string("lots")},
        {"a fraction", 2.5f, 0, 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prefs().deleteKey("MaxLevelPref");
        // For the absent case none of the three matches, so the key stays deleted.
        if (auto* n = std::get_if<int>(&c.stored)) prefs().setInt("MaxLevelPref", *n);
        if (auto* s = std::get_if<std::string>(&c.stored)) prefs().setString("MaxLevelPref", *s);
        if (auto* f = std::get_if<float>(&c.stored)) prefs().setFloat("MaxLevelPref", *f);
        openLevelSelection();
        EXPECT_EQ(*selection().HighestStoryToBeUnlocked, c.unlocked);
        EXPECT_EQ(prefs().get("MaxLevelPref"), c.after);
        // Locks compare a zero-based index with the unlocked level. With 2 unlocked, buttons 1 to
        // 3 are open and 4 and 5 show a lock.
        for (int i = 0; i < 5; ++i) EXPECT_EQ(shown("LevelButton" + std::to_string(i + 1) + "/Lock"), i > c.unlocked) << i;
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(shown("Locked"), i > c.unlocked) << "carousel position " << i;
            EXPECT_EQ(playable(), i <= c.unlocked) << i;
            click("ForwardButton");
            // The click at position 3 has already moved the carousel to 4, where there is no
            // forward button left to click. The last position is checked after the loop instead.
            if (i == 3) break;   // the forward button goes at the last position
        }
        EXPECT_EQ(*carousel().indexer, 4);
        EXPECT_EQ(shown("Locked"), c.unlocked < 4);
    }
}

TEST_F(FrontEndTest, OnlyUnlockedLevelsStartAndPlayStoresTheCarouselsLevel) {
    // Unlocks indices 0 and 1, so the third list entry and carousel position 2 are the first
    // locked ones.
    prefs().setInt("MaxLevelPref", 1);
    openLevelSelection();
    click("LevelButton3");
    click("ForwardButton");
    click("ForwardButton");
    ASSERT_EQ(*carousel().indexer, 2);
    click("PlayLevelButton");   // greyed: delivered, does nothing
    // Direct calls get past the greyed buttons, so the method has to check the range itself, both
    // above the unlocked level and below zero.
    selection().SelectLevel(3);
    selection().SelectLevel(-1);
    skytest::runFrames(2);
    EXPECT_EQ(engine().activeSceneName(), "MainMenu") << "locked levels stay locked";
    EXPECT_FALSE(shown("LevelSelection/Loading"));
    // Back to position 1, the highest one that may be played.
    click("BackwardButton");
    // A stale value on purpose: ending at 1 proves that play wrote the carousel's position.
    GameConstants::LEVELNO = 4;
    click("PlayLevelButton");
    skytest::runFrames(1);
    EXPECT_EQ(engine().activeSceneName(), "GamePlay");
    EXPECT_EQ(GameConstants::LEVELNO, 1);
}

TEST_F(FrontEndTest, PlayStartsNothingWithoutAMatchingDescription) {
    prefs().setInt("MaxLevelPref", 4);
    openLevelSelection();
    auto& sel = selection();
    // Two descriptions swapped: the active one's name no longer matches its index.
    std::swap(sel.lvl_Desc[0], sel.lvl_Desc[1]);
    // Position 0 has a visible description, but it now sits at index 1 of the list. The mismatch
    // must stop the start even though every level is unlocked.
    sel.PlayBtnPressed();
    skytest::runFrames(1);
    EXPECT_EQ(engine().activeSceneName(), "MainMenu");
    std::swap(sel.lvl_Desc[0], sel.lvl_Desc[1]);
    // With the order restored, the other case is that no description is active at all.
    find("level1").setActive(false);
    sel.PlayBtnPressed();
    skytest::runFrames(1);
    EXPECT_EQ(engine().activeSceneName(), "MainMenu");
}

// ---- carousel ----

TEST_F(FrontEndTest, CarouselStopsAtBothEndsAndShowsTheSecondHeroOnlyAtTheLast) {
    prefs().setInt("MaxLevelPref", 4);
    openLevelSelection();
    auto& c = carousel();
    // Packs the visibility of six heroes into one string, with a digit for a shown hero and a dot
    // for a hidden one. "....56" therefore means that only the fifth and sixth are visible.
    const auto heroes = [] {
        std::string s;
        for (int i = 1; i <= 6; ++i) s += shown("Hero" + std::to_string(i)) ? char('0' + i) : '.';
        return s;
    };
    EXPECT_EQ(heroes(), "1.....");
    EXPECT_FALSE(shown("BackwardButton")) << "nothing before the first level";
    // The button is hidden here, so the method is called directly to test its own limit. NextLevel
    // gets the same treatment at the other end.
    c.PreviousLevel();
    EXPECT_EQ(*c.indexer, 0);
    EXPECT_EQ(heroes(), "1.....");
    // Three steps from position 0 lead to 3. Hero, level and description names count from 1, so
    // the fourth of each must be showing.
    for (int i = 0; i < 3; ++i) click("ForwardButton");
    EXPECT_EQ(heroes(), "...4..");
    EXPECT_TRUE(shown("level4"));
    EXPECT_TRUE(shown("HeroDesc4"));
    EXPECT_FALSE(shown("level3"));
    click("ForwardButton");
    EXPECT_EQ(heroes(), "....56");
    EXPECT_FALSE(shown("ForwardButton"));
    c.NextLevel();
    EXPECT_EQ(*c.indexer, 4) << "no wrap past the last level";
    EXPECT_EQ(heroes(), "....56");
    click("BackwardButton");
    EXPECT_EQ(heroes(), "...4..");
    EXPECT_TRUE(shown("ForwardButton"));
    // Three steps from position 3 lead back to 0, where the backward button disappears again.
    for (int i = 0; i < 3; ++i) click("BackwardButton");
    EXPECT_EQ(heroes(), "1.....");
    EXPECT_FALSE(shown("BackwardButton"));
    EXPECT_TRUE(shown("level1"));
    // The position survives closing and opening the panel.
    click("ForwardButton");
    keys({"escape"});
    click("MM/PlayButton");
    closeAdvert();
    EXPECT_EQ(*c.indexer, 1);
    EXPECT_EQ(heroes(), ".2....");
}

TEST_F(FrontEndTest, ListScrollsToTheFocusedEntry) {
    prefs().setInt("MaxLevelPref", 4);
    openLevelSelection();
    auto& scroll = *find("LevelList").getComponent<UiScrollView>();
    EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1) << "the list starts at its top";
    // True only if the whole height of the entry lies within the list's window, with half a unit
    // of slack for rounding.
    const auto inView = [](const char* entry) {
        const ScreenRect view = find("LevelList").getComponent<UiRect>()->screenRect();
        const ScreenRect e = find(entry).getComponent<UiRect>()->screenRect();
        return e.y >= view.y - 0.5f && e.y + e.height <= view.y + view.height + 0.5f;
    };
    // Without this check the later one would also pass for a list that never had to scroll.
    EXPECT_FALSE(inView("LevelButton5"));
    UiInput::current()->setSelected(&find("LevelButton5"));
    // Scrolling takes time, so the position is looked at after a second and not in the next frame.
    skytest::runSeconds(1);
    EXPECT_TRUE(inView("LevelButton5")) << "the last entry scrolled into view";
    EXPECT_LT(scroll.verticalNormalizedPosition(), 0.1f);
    EXPECT_FALSE(inView("LevelButton1"));
    // Four steps up from the fifth entry end on the first, which takes the list back across its
    // whole length.
    keys({"up", "up", "up", "up"});
    EXPECT_EQ(UiInput::current()->focused()->entity().name, "LevelButton1") << "the arrows walk up the list";
    skytest::runSeconds(1);
    EXPECT_TRUE(inView("LevelButton1"));
}

TEST(AutoScrollVertical, TargetBringsAnEntryIntoViewWithAnEntryToSpare) {
    // A list 1000 tall in a window 300 tall; entries 100 tall, positions from the list's centre.
    struct Case {
        float y, p;
        std::optional<float> target;
    };
    // Results are held between 0 and 1. The top entry from the bottom works out at (450 + 50 - 300
    // + 100 + 500) / 700 = 800 / 700 and is cut to 1. The last entry from the top gives (-450 - 50
    // - 100 + 500) / 700, which is negative and becomes 0. For the middle entry both directions
    // give 350 / 700 = 0.5.
    const Case cases[] = {
        {450, 1, std::nullopt},          // top entry, list at its top: in view
        {450, 0, 1.0f},                  // top entry from the bottom: all the way up
        {-450, 0, std::nullopt},
        {-450, 1, 0.0f},
        {0, 0, (0 + 50 - 300 + 100 + 500) / 700.0f},   // in the middle, from below: its top an entry under the window's
        {0, 1, (0 - 50 - 100 + 500) / 700.0f},         // from above
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << " " << c.p);
        const auto t = AutoScrollVertical::TargetFor(1000, 300, c.y, 100, c.p);
        // Fatal, since the next line reads the expected value whenever a target came back.
        ASSERT_EQ(t.has_value(), c.target.has_value());
        if (t) EXPECT_NEAR(*t, *c.target, 1e-5f);
        if (t) {
            // The entry lies inside the window at the target.
            const float bottom = 700 * *t - 500;
            EXPECT_GE(c.y - 50, bottom - 1e-3f);
            EXPECT_LE(c.y + 50, bottom + 300 + 1e-3f);
        }
    }
    // The list is 200 tall in a window of 300, so there is no distance to scroll and no target may
    // come back.
    EXPECT_FALSE(AutoScrollVertical::TargetFor(200, 300, 0, 100, 0.5f)) << "a list that fits never scrolls";
}

} // namespace
