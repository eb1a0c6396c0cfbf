// The first-run tutorial: its steps in order (reveal, message, freeze, action, continue), the
// once-per-control reports, the measured camera drag and stick push, "TUTDone", the place marker,
// the climb's release, and the real level 0 starting it behind START and over again after a reload.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GamePlayFixture.h"
#include "frontend/FadeOut.h"
#include "frontend/TUTManager.h"
#include "frontend/TUTTrigger.h"
#include "frontend/TextAnim.h"
#include "hero/ZazavoUIManager.h"
#include "hero/vClimbManager.h"
#include "platform/Engine.h"
#include "platform/Entity.h"
#include "platform/Preferences.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "state/GameConstants.h"
#include "support/TestScene.h"

namespace {

using sky::Entity;

// Drives the tutorial through reports, input axes and clock time, and watches which step it is on.
// TutorialTest builds a small scene from a list of steps, and observe() hooks the manager's events
// so that started, completed and finished record what happened. TutorialLevelTest runs the same
// manager in the real level, started by a click on the dialog's button. TutorialDisplayTest covers
// the fade and text components on a bare canvas. The preference key below decides whether a player
// counts as new, and the manager's instance pointer has to be fetched again after each scene load.
constexpr const char* kDone = "TUTDone";

bool timeFrozen() { return sky::clock().timeScale() == 0; }

// A manager, its message panel, and one control per step (steps are added by each test).
class TutorialTest : public ::testing::Test {
protected:
    void SetUp() override { build({}); }
    // Both hooks are static, so without this they would carry over into the next test, after the
    // manager behind them is gone.
    void TearDown() override {
        sky::engine().resetAll();
        ZazavoUIManager::tutorialActive = nullptr;
        vClimbManager::tutorialAutoContinue = nullptr;
    }

    // The order of the fields matters, because the tests fill them by position: {"Jump", true,
    // true, 0.5f, 0.3f} pauses, continues by itself, waits 0.5 s to start and 0.3 s more for its
    // message. A bare {"Web"} has no waits and no freeze, and ends as soon as its action is
    // reported.
    struct Step {
        const char* control;
        bool pause = false;
        bool autoContinue = true;
        float waitAtStart = 0;
        float waitForMSG = 0;
    };

    // The same scene on every (re)load: the steps' controls, the manager and its message panel.
    void build(std::vector<Step> steps, bool autoStart = false, bool tutorialDone = false) {
        // The steps are captured by value, because the scene is built again on reload(), when
        // build() and its argument are long gone.
        skytest::loadScene([steps, autoStart](sky::Scene& s) {
            Entity& canvas = sky::UiBuilder::canvas(s, "Tutorial");
            auto& tut = canvas.addComponent<TUTManager>();
            tut.AutoStart = autoStart;
            Entity& msg = sky::UiBuilder::element(canvas, "MSG", {0, 0}, {400, 100});
            tut.MSG = &msg;
            tut.MSG_Txt = &sky::UiBuilder::text(msg, "MSG_Txt", {0, 0}, {400, 100}, "");
            msg.setActive(false);
            tut.hideUI.emplace_back(&s.createEntity("Arrow"));
            for (const Step& step : steps) {
                // A name that appears in two steps gets one entity, so both steps point at the
                // same control. The once-per-control test depends on this.
                Entity* control = s.find(step.control);
                if (!control) control = &s.createEntity(step.control);
                TutElement e;
                e.UIElement = control;
                e.MSGText = std::string("Use ") + step.control;
                e.Pause = step.pause;
                e.AutoContinue = step.autoContinue;
                e.waitAtStart = step.waitAtStart;
                e.waitForMSG = step.waitForMSG;
                tut.UIElements.push_back(std::move(e));
            }
        });
        // Written after the load but before observe() runs the first frame, so a manager with
        // AutoStart already finds the key when it decides whether to begin.
        if (tutorialDone) sky::engine().prefs().setInt(kDone, 1);
        started.clear();
        completed.clear();
        finished = 0;
        observe();
    }
    // The scene loaded again, as the game does: the preferences stay.
    void reload() {
        sky::engine().loadScene("Test");
        started.clear();
        completed.clear();
        observe();
    }
    // Runs a frame first so that the manager has set its instance pointer, then binds the events.
    // It must run after every load, because the new scene has new elements. A step that starts
    // during that first frame, as with AutoStart, is not recorded in started.
    void observe() {
        skytest::runFrames(1);
        tut = TUTManager::instance;
        // Inside a helper a failed ASSERT leaves only the helper; the test body would carry on.
        ASSERT_NE(tut, nullptr);
        int i = 0;
        for (TutElement& e : tut->UIElements) {
            // A copy for each pass of the loop, so that each callback keeps its own step number.
            const int index = i++;
            e.OnStart.bindFunction([this, index] { started.push_back(index); });
            e.OnComplete.bindFunction([this, index] { completed.push_back(index); });
        }
        tut->TUTCompletionEvent.bindFunction([this] { ++finished; });
    }
    // Dereferences the lookup directly, so the name must belong to an entity in the scene, hidden
    // or not.
    sky::Transform* control(const char* name) { return &sky::engine().scene()->findAny(name)->transform(); }
    bool shown(const char* name) { return sky::engine().scene()->findAny(name)->activeSelf(); }
    void report(const char* name) { tut->CompleteAction(control(name)); }
    // Turns the element pointer into its index by its distance from the start of the vector, or -1
    // when there is no current step. This works because CurrentElement() points into UIElements
    // itself.
    int current() {
        TutElement* e = tut->CurrentElement();
        return e ? static_cast<int>(e - tut->UIElements.data()) : -1;
    }
    std::string message() { return tut->MSG_Txt->text(); }

    TUTManager* tut = nullptr;
    std::vector<int> started, completed;
    int finished = 0;
};

TEST_F(TutorialTest, EachStepRevealsItsControlFreezesWaitsForTheActionThenForItsContinue) {
    // One step of each kind: the first waits for a separate release, the second has both waits and
    // a freeze, the third is plain.
    build({{"Stick", false, false}, {"Jump", true, true, 0.5f, 0.3f}, {"Climb"}});
    tut->StartTUT();
    EXPECT_TRUE(*tut->TUTActive);
    EXPECT_FALSE(shown("Arrow")) << "started on request: the hidden UI goes";
    EXPECT_TRUE(shown("Stick"));
    EXPECT_FALSE(shown("Jump")) << "every later step's control is hidden until its step";
    EXPECT_FALSE(shown("Climb"));
    skytest::runFrames(1);
    EXPECT_TRUE(shown("MSG"));
    EXPECT_EQ(message(), "Use Stick");

    report("Stick");
    skytest::runFrames(2);
    EXPECT_EQ(completed, std::vector<int>{0});
    EXPECT_FALSE(shown("MSG")) << "completion hides the message";
    skytest::runSeconds(1);
    EXPECT_EQ(current(), 0) << "the step waits for its continue condition";
    EXPECT_FALSE(shown("Jump"));
    tut->CurrentElement()->AutoContinue = true;   // a place reached

    // At 0.6 s the start wait of 0.5 is over, but the message is due only at 0.5 + 0.3 = 0.8. The
    // further 0.3 s below goes past that, to 0.9.
    skytest::runSeconds(0.6);
    EXPECT_EQ(current(), 1) << "after its start wait";
    EXPECT_TRUE(shown("Jump"));
    EXPECT_FALSE(shown("MSG")) << "the message waits waitForMSG";
    EXPECT_FALSE(timeFrozen());
    skytest::runSeconds(0.3);
    EXPECT_TRUE(shown("MSG"));
    EXPECT_EQ(message(), "Use Jump");
    EXPECT_TRUE(timeFrozen()) << "a pause step freezes with its message";
    skytest::runSeconds(3);
    EXPECT_EQ(current(), 1) << "frozen until the action";
    report("Jump");
    EXPECT_FALSE(timeFrozen()) << "the action releases the freeze";

    skytest::runFrames(3);
    EXPECT_EQ(current(), 2);
    // The key is written at the end of the whole tutorial, so with one step left it must not exist
    // yet.
    EXPECT_FALSE(sky::engine().prefs().hasKey(kDone));
    report("Climb");
    skytest::runFrames(3);
    EXPECT_EQ(started, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(completed, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(*tut->TUTActive);
    EXPECT_EQ(sky::engine().prefs().getInt(kDone), 1);
    EXPECT_TRUE(shown("Stick") && shown("Jump") && shown("Climb")) << "the revealed controls stay";
}

TEST_F(TutorialTest, AControlCompletesAtMostOneStepPerScene) {
    // The same control revealed twice, then a control that reported before the tutorial ran.
    build({{"Web"}, {"Web"}, {"Swing"}});
    // Swing is the control of the last step, but nothing is running yet, so the report has no step
    // to complete.
    report("Swing");
    EXPECT_FALSE(*tut->TUTActive);
    EXPECT_EQ(tut->usedElements->size(), 1u) << "a report before the start only marks the control used";
    tut->StartTUT();
    // The first report completes step 0. The second comes before a frame has run, and the third
    // only once step 1 is current; neither may complete step 1, although it uses the same control.
    report("Web");
    report("Web");
    skytest::runFrames(3);
    EXPECT_EQ(current(), 1);
    EXPECT_EQ(completed, std::vector<int>{0}) << "the repeated report completed nothing more";
    report("Web");
    skytest::runFrames(3);
    EXPECT_EQ(current(), 1) << "a control that reported in step 0 cannot complete step 1";
    EXPECT_TRUE(*tut->waiting);
    tut->CompleteAction(nullptr);
    skytest::runFrames(2);
    EXPECT_TRUE(*tut->waiting) << "a report without a control is refused";
}

TEST_F(TutorialTest, AReportWhileNoStepAwaitsItsActionIsLost) {
    // Step 0 holds until AutoContinue is set by hand, which opens a gap where an action is
    // reported but no step awaits one.
    build({{"Jump", false, false}, {"Swing", false, true, 1}});
    tut->StartTUT();
    report("Jump");
    skytest::runFrames(2);
    report("Swing");   // during the continue wait of step 0
    tut->CurrentElement()->AutoContinue = true;
    // Long enough to cover Swing's start wait of 1 s, so the step is really waiting for its action
    // when checked.
    skytest::runSeconds(3);
    EXPECT_EQ(current(), 1);
    EXPECT_TRUE(*tut->waiting) << "Swing was used up while nothing awaited it";
}

TEST_F(TutorialTest, AnActionBeforeTheMessageLeavesNoFreezeBehind) {
    build({{"Jump", true, true, 0, 0.5f}, {"Swing"}});
    tut->StartTUT();
    report("Jump");   // before the message and its freeze are due
    // Runs beyond the 0.5 s at which the message and the freeze would have come.
    skytest::runSeconds(1);
    EXPECT_FALSE(timeFrozen()) << "nothing would ever release that freeze";
    EXPECT_EQ(current(), 1);
}

TEST_F(TutorialTest, MeasuredActionsLastTheirTimeTheDragOnBothAxesAndReportOnce) {
    // Two axes held at fixed values for a time, and whether that completes the first step. The
    // times bracket the limits: a drag has to last somewhere between 1.9 and 2.1 s, a stick push
    // between 0.9 and 1.1 s. A drag needs movement on both axes, while a push on one axis is
    // enough for the stick.
    struct Case {
        const char* what;
        const char* x;
        float xValue;
        const char* y;
        float yValue;
        double seconds;
        bool completes;
    };
    const Case cases[] = {
        {"diagonal drag 2.1 s", "Mouse X", 0.4f, "Mouse Y", 0.2f, 2.1, true},
        {"diagonal drag 1.9 s", "Mouse X", 0.4f, "Mouse Y", 0.2f, 1.9, false},
        {"horizontal drag 4 s", "Mouse X", 0.4f, "Mouse Y", 0, 4, false},
        {"diagonal stick 1.1 s", "Horizontal", -0.5f, "Vertical", -0.8f, 1.1, true},
        // A movement key or a gamepad stick past its dead zone pushes exactly straight.
        {"straight stick 1.1 s", "Horizontal", 0, "Vertical", 1, 1.1, true},
        {"sideways stick 1.1 s", "Horizontal", -1, "Vertical", 0, 1.1, true},
        {"straight stick 0.9 s", "Horizontal", 0, "Vertical", 1, 0.9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene for each case, so that the timers and the measured-once flags start over.
        build({{"Look"}, {"Walk"}});
        tut->StartTUT();
        sky::input().setAxis(c.x, c.xValue);
        sky::input().setAxis(c.y, c.yValue);
        skytest::runSeconds(c.seconds);
        // Axes keep their value until set again, so they are released here before the result is
        // read.
        sky::input().setAxis(c.x, 0);
        sky::input().setAxis(c.y, 0);
        skytest::runFrames(2);
        EXPECT_EQ(current(), c.completes ? 1 : 0);
        EXPECT_EQ(tut->usedElements->size(), 0u) << "measured actions are not listed";
        if (!c.completes) continue;
        // Measured once: pushing on does not complete the next step.
        sky::input().setAxis(c.x, c.xValue);
        // The same input for the same time as before: if the measurement could count twice, this
        // would complete step 1.
        sky::input().setAxis(c.y, c.yValue);
        skytest::runSeconds(c.seconds);
        EXPECT_EQ(current(), 1);
        EXPECT_TRUE(*tut->waiting);
        sky::input().setAxis(c.x, 0);
        sky::input().setAxis(c.y, 0);
    }
}

TEST_F(TutorialTest, WithItsControlSetAMeasurementWaitsUntilTheControlShows) {
    build({{"Look"}, {"Stick"}});
    // Links the measurement to the control of step 1, which stays hidden while step 0 is current.
    tut->JoyStick = sky::engine().scene()->findAny("Stick");
    tut->StartTUT();
    sky::input().setAxis("Horizontal", 0.6f);
    sky::input().setAxis("Vertical", 0.6f);
    skytest::runSeconds(2);
    EXPECT_EQ(current(), 0) << "the hidden stick's push completes nothing";
    // Checks the timer itself as well, since a partly filled one would shorten the push needed
    // once the stick shows.
    EXPECT_EQ(*tut->jsTime, 0);
    report("Look");
    // The axes are still held from before; 1.2 s after the stick appears is enough for a full
    // push.
    skytest::runSeconds(1.2);
    EXPECT_EQ(current(), 1);
    // current() is 1 both before and after the last action, so it is the waiting flag that shows
    // the push was accepted.
    EXPECT_FALSE(*tut->waiting) << "shown with its step, the push counts for it";
    sky::input().setAxis("Horizontal", 0);
    sky::input().setAxis("Vertical", 0);
}

TEST_F(TutorialTest, FrozenPlayTimeDoesNotCountTowardADrag) {
    // A pause step without a message wait, so one frame is enough to bring the freeze.
    build({{"Jump", true}, {"Look"}});
    tut->StartTUT();
    skytest::runFrames(1);
    ASSERT_TRUE(timeFrozen());
    sky::input().setAxis("Mouse X", 0.5f);
    sky::input().setAxis("Mouse Y", 0.5f);
    // Longer than a drag needs in running time, and on both axes, so only the freeze keeps it from
    // counting.
    skytest::runSeconds(3);
    EXPECT_EQ(*tut->touchTime, 0);
    EXPECT_EQ(current(), 0);
    sky::input().setAxis("Mouse X", 0);
    sky::input().setAxis("Mouse Y", 0);
}

TEST_F(TutorialTest, APlayerWhoFinishedItNeverSeesItAgain) {
    // AutoStart is on as well, so only the stored key holds the tutorial back.
    build({{"Jump"}}, true, true);
    EXPECT_FALSE(*tut->TUTActive) << "no start by itself";
    tut->StartTUT();
    EXPECT_FALSE(*tut->TUTActive);
    EXPECT_TRUE(shown("Arrow")) << "StartTUT does nothing at all";
    EXPECT_TRUE(shown("Jump"));
    report("Jump");
    EXPECT_TRUE(tut->usedElements->empty()) << "reports after TUTDone are ignored";

    // The same scene without the key. The start checked below also shows that the key from the
    // first build did not survive into this one.
    build({{"Jump"}}, true);
    EXPECT_TRUE(*tut->TUTActive) << "AutoStart on a first run";
    EXPECT_TRUE(shown("Arrow")) << "only a start on request hides the UI";
}

TEST_F(TutorialTest, ASceneLoadMidwayStartsOverFromTheFirstStep) {
    build({{"Walk"}, {"Jump"}, {"Swing"}});
    tut->StartTUT();
    report("Walk");
    skytest::runFrames(3);
    ASSERT_EQ(current(), 1);
    // Only the scene is renewed. The preferences stay, but with one step of three done there is no
    // key to block the new start.
    reload();
    EXPECT_FALSE(*tut->TUTActive);
    EXPECT_TRUE(tut->usedElements->empty());
    tut->StartTUT();
    EXPECT_EQ(current(), 0);
    EXPECT_EQ(started, std::vector<int>{0});
    report("Walk");
    skytest::runFrames(3);
    EXPECT_EQ(current(), 1) << "the new scene's controls report afresh";
}

TEST_F(TutorialTest, TheHudAndTheClimbAskTheRunningTutorial) {
    build({{"Climb", false, false}, {"Swing"}});
    // Both hooks are in place as soon as a manager exists, before the tutorial starts, so the HUD
    // and the climb can call them at any time.
    ASSERT_TRUE(ZazavoUIManager::tutorialActive);
    ASSERT_TRUE(vClimbManager::tutorialAutoContinue);
    EXPECT_FALSE(ZazavoUIManager::tutorialRunning());
    vClimbManager::tutorialAutoContinue();   // a climb-out before the tutorial: nothing to release
    tut->StartTUT();
    EXPECT_TRUE(ZazavoUIManager::tutorialRunning());
    // The report completes the action only; the step was built with AutoContinue off, and the
    // climb's hook is what releases it.
    report("Climb");
    skytest::runSeconds(1);
    EXPECT_EQ(current(), 0) << "waiting for the climb to end at the top";
    vClimbManager::tutorialAutoContinue();
    skytest::runFrames(2);
    EXPECT_EQ(current(), 1);
    report("Swing");
    skytest::runFrames(2);
    EXPECT_FALSE(ZazavoUIManager::tutorialRunning());
    // Removes the manager while the hooks are still set. Both calls below must cope with that, and
    // the last one passes simply by returning.
    sky::engine().resetAll();
    EXPECT_FALSE(ZazavoUIManager::tutorialRunning()) << "no manager, no tutorial";
    vClimbManager::tutorialAutoContinue();
}

TEST_F(TutorialTest, ThePlaceMarkerReleasesTheCurrentStepOnceForThePlayerOnly) {
    build({{"Walk", false, false}, {"Jump"}});
    sky::Scene& s = *sky::engine().scene();
    Entity& marker = s.createEntity("Marker");
    // The trigger sits on a child of the marker, and the check below is on the parent: the whole
    // marker goes, not just its zone.
    Entity& zone = s.createEntity("Trigger", &marker.transform());
    auto& trigger = zone.addComponent<TUTTrigger>();
    Entity& stranger = s.createEntity("Thug");
    auto& strangerBody = stranger.addComponent<sky::BoxCollider>(sky::Vec3(1));
    Entity& hero = s.createEntity("Hero");
    hero.tag = "Player";
    auto& heroBody = hero.addComponent<sky::BoxCollider>(sky::Vec3(1));
    tut->StartTUT();
    // The action is done first, so that the step is held by its continue condition alone.
    report("Walk");
    skytest::runFrames(2);
    // The callback is called directly, so the outcome depends on the collider passed in and not on
    // where the boxes stand. The stranger differs from the hero in not having the Player tag.
    trigger.onTriggerStay(strangerBody);
    EXPECT_FALSE(trigger.Done);
    EXPECT_FALSE(tut->CurrentElement()->AutoContinue);
    trigger.onTriggerStay(heroBody);
    EXPECT_TRUE(trigger.Done);
    EXPECT_FALSE(marker.activeSelf()) << "the marker goes";
    skytest::runFrames(2);
    EXPECT_EQ(current(), 1);
    // Switched off by hand so that a second release would show up as true again.
    tut->UIElements[1].AutoContinue = false;
    trigger.onTriggerStay(heroBody);
    EXPECT_FALSE(tut->UIElements[1].AutoContinue) << "the first time only";
}

// The real gameplay scene: level 0 on a first run.
class TutorialLevelTest : public GamePlayFixture {
protected:
    // Removes the finished mark so the level treats the player as new. It has to run before
    // loadLevel(); a test that skips it plays as a returning player.
    static void firstRun() { sky::engine().prefs().deleteKey(kDone); }
    // Unlike the helper of the same name in TutorialTest, this one also counts a control as hidden
    // when a parent is inactive. A path that matches nothing reads as hidden too, so a misspelled
    // name would satisfy the checks for hidden controls.
    static bool shown(const std::string& path) {
        Entity* e = sky::engine().scene()->findAny(path);
        return e && e->activeInHierarchy();
    }
    static void clickStart() {
        // The click is made from the engine's input poll, as real input would be, and lasts one
        // frame; left in place, the hook would click again on each frame after it.
        sky::engine().pollInput = [] { sky::UiInput::current()->click(find("ObjectiveDLG/StartButton")); };
        skytest::runFrames(1);
        sky::engine().pollInput = nullptr;
    }
};

TEST_F(TutorialLevelTest, StartBeginsTheLessonOnAFirstRunAndAReloadBeginsItAgain) {
    firstRun();
    loadLevel(0);
    ASSERT_NE(TUTManager::instance, nullptr);
    EXPECT_FALSE(*TUTManager::instance->TUTActive) << "not behind the objective dialog";
    // The loadLevel() at the end of the first round supplies the fresh level for the second, so
    // every check is repeated after a reload.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        clickStart();
        TUTManager* tut = TUTManager::instance;
        ASSERT_TRUE(*tut->TUTActive);
        skytest::runSeconds(0.6);
        EXPECT_TRUE(shown("Tutorial/MSG"));
        EXPECT_EQ(tut->CurrentElement(), &tut->UIElements[0]);
        EXPECT_TRUE(shown("HUD/CameraTouchArea"));
        EXPECT_TRUE(shown("TutorialArea/TutorialMarker"));
        for (const char* hidden : {"HUD/MoveStick", "HUD/Jump", "HUD/Swing", "HUD/Climb", "HUD/WebShoot",
                                   "ObjectiveHUD/Navigator", "HUD/CombatControls"})
            EXPECT_FALSE(shown(hidden)) << hidden;
        // A push of the hidden stick is not used up; the drag completes the first step. Then a
        // reload: from the first step again.
        sky::input().setAxis("Horizontal", -0.5f);
        sky::input().setAxis("Vertical", -0.8f);
        // More than the 1 to 1.1 s a visible stick needs, so the push would have counted if the
        // stick were showing.
        skytest::runSeconds(1.2);
        sky::input().setAxis("Horizontal", 0);
        sky::input().setAxis("Vertical", 0);
        EXPECT_TRUE(*tut->waiting);
        EXPECT_FALSE(*tut->JoyStickDone);
        sky::input().setAxis("Mouse X", 0.3f);
        // A slight vertical movement is enough for the drag to count as being on both axes.
        sky::input().setAxis("Mouse Y", 0.05f);
        skytest::runSeconds(2.1);
        sky::input().setAxis("Mouse X", 0);
        sky::input().setAxis("Mouse Y", 0);
        EXPECT_FALSE(*tut->waiting);
        loadLevel(0);
    }
    // Two lessons were begun and left after the first step, and neither may mark the tutorial as
    // finished.
    EXPECT_FALSE(sky::engine().prefs().hasKey(kDone));
}

TEST_F(TutorialLevelTest, AReturningPlayerAndTheOtherLevelsPlayWithoutIt) {
    loadLevel(0);
    clickStart();
    skytest::runFrames(5);
    ASSERT_NE(TUTManager::instance, nullptr);
    EXPECT_FALSE(*TUTManager::instance->TUTActive);
    EXPECT_FALSE(shown("Tutorial/MSG"));
    EXPECT_TRUE(shown("HUD/CombatControls")) << "the street's fight area has the HUD as usual";
    EXPECT_TRUE(shown("HUD/MoveStick"));
    EXPECT_EQ(sky::engine().scene()->findAny("TutorialArea"), nullptr) << "no ring or wall in the way";
    // Makes the player new again, so that it is the level, and not a stored key, that keeps the
    // lesson out of level 1.
    firstRun();
    loadLevel(1);
    EXPECT_EQ(TUTManager::instance, nullptr) << "the lesson belongs to the first level";
    EXPECT_EQ(sky::engine().scene()->findAny("TutorialArea"), nullptr);
}

} // namespace

namespace {

// A scene with nothing but a canvas; each test adds the component it looks at. One frame runs
// first so that the canvas is up before anything is attached.
class TutorialDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        skytest::loadScene([](sky::Scene& s) { sky::UiBuilder::canvas(s, "Canvas"); });
        skytest::runFrames(1);
    }
    void TearDown() override { sky::engine().resetAll(); }
};

TEST_F(TutorialDisplayTest, FadeFromBlackFallsFromOpaqueOverTwoSecondsOfPlay) {
    Entity& canvas = *sky::engine().scene()->find("Canvas");
    Entity& screen = sky::UiBuilder::fill(canvas, "Fade");
    auto& image = screen.addComponent<sky::UiImage>();
    image.color = sky::Color{0.2f, 0.3f, 0.4f, 0};
    // Starts out disabled, tinted and transparent, so that the checks below can pass only if
    // FadeFromBlack() sets all of this itself.
    image.setEnabled(false);
    auto& fade = screen.addComponent<FadeOut>();
    fade.FadeFromBlack();
    EXPECT_TRUE(image.enabled());
    EXPECT_EQ(image.color.r, 0);
    EXPECT_EQ(image.color.a, 1);
    skytest::runSeconds(1);
    // Alpha falls evenly from 1 to 0 over 2 s, so half is left after 1 s. The tolerance allows for
    // whole frames.
    EXPECT_NEAR(image.color.a, 0.5f, 0.02f);
    sky::clock().setTimeScale(0);
    // Two seconds with the clock stopped would finish the fade if it ran on real time.
    skytest::runSeconds(2);
    EXPECT_NEAR(image.color.a, 0.5f, 0.02f) << "scaled time";
    sky::clock().setTimeScale(1);
    fade.FadeFromBlack();   // again: from opaque, the old fade gone
    skytest::runSeconds(1.5);
    // 1 - 1.5 / 2 = 0.25, counted from the restart. An old fade still running alongside would pull
    // the value lower.
    EXPECT_NEAR(image.color.a, 0.25f, 0.02f);
    skytest::runSeconds(1);
    // 2.5 s after the restart the fade is over; alpha must stop at exactly 0 and not go below it.
    EXPECT_EQ(image.color.a, 0);
}

TEST_F(TutorialDisplayTest, TextAnimKeepsWhetherItsTextIsFadedIn) {
    Entity& canvas = *sky::engine().scene()->find("Canvas");
    Entity& line = sky::UiBuilder::element(canvas, "Line", {0, 0}, {100, 40});
    auto& text = line.addComponent<TextAnim>();
    text.FadeOut();   // no animator: only the flag
    EXPECT_FALSE(text.FadedIn);
    // Off and on again, because it is the change to active that sets the flag.
    line.setActive(false);
    line.setActive(true);
    EXPECT_TRUE(text.FadedIn) << "becoming active counts as faded in";
    // Clears the flag first, so that the FadeIn() after it has something to change.
    text.FadeOut();
    text.FadeIn();
    EXPECT_TRUE(text.FadedIn);
}

} // namespace
