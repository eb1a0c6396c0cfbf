// The cut-scene sequencer: shots, cameras and timers, typed subtitles, skipping through the level,
// play-once scenes, and the three small helpers (which cut scene starts, the camera's place per
// level, the game-over figure).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "frontend/CutSceneManager.h"
#include "frontend/CutScenePlayer.h"
#include "frontend/GameOverCutscene.h"
#include "frontend/PositonCutSceneCam.h"
#include "level/Level.h"
#include "platform/Engine.h"
#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundSource.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiText.h"
#include "state/GameConstants.h"
#include "support/TestScene.h"

namespace {

using namespace sky;

// Every value the subtitle took, in order, from the trace (several may come in one frame).
std::vector<std::string> subtitleValues() {
    // Works only on what was traced after openInMemory. Repeated and empty values are kept, so a
    // caller can check what came directly after a given line.
    std::vector<std::string> out;
    for (const auto& line : engine().trace.memoryLines()) {
        // With exceptions off, a line that is not valid JSON parses to a discarded value, which is
        // no object and is passed over.
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j.value("type", "") == "text" && j.value("object", "").ends_with("CutSceneText"))
            out.push_back(j.value("value", ""));
    }
    return out;
}

// One shot as a case writes it, in the order length, action time, lines. Each line in turn is
// given as the time it stays, the time before it, and its text.
struct ShotPlan {
    float time = 1;
    float actionAfter = 0.5f;
    std::vector<StateText> texts;
};

class CutSceneTest : public ::testing::Test {
protected:
    // LEVELNO is a global that outlives the engine reset, so it is put back both before and after
    // each case.
    void SetUp() override {
        GameConstants::LEVELNO = 0;
        engine().resetAll();
    }
    void TearDown() override {
        engine().resetAll();
        GameConstants::LEVELNO = 0;
    }

    // A level holding one cut scene with the given shots, its controls, overlay, rig and subtitle.
    // `wire` = false leaves every optional reference unset.
    CutSceneManager& load(const std::vector<ShotPlan>& shots, const std::function<void(CutSceneManager&)>& configure = {},
                          bool wire = true) {
        // Filled inside the builder and returned once the scene has started, so a scene that plays
        // on start is already in its first shot when load returns.
        CutSceneManager* made = nullptr;
        skytest::loadScene([&](Scene& s) {
            controls = &s.createEntity("Controls");
            Entity& canvas = UiBuilder::canvas(s, "CutSceneUI");
            subtitle = &UiBuilder::text(canvas, "CutSceneText", {0, 0}, {600, 60}, "");
            // Overlay, rig and cameras start switched off, so finding one on later shows that the
            // sequencer did it.
            canvas.setActive(false);
            rig = &s.createEntity("Rig");
            rig->setActive(false);
            Entity& levelObject = s.createEntity("Level1");
            level = &levelObject.addComponent<Level>();
            // A child of the level's object, so switching the level off takes the cut scene out of
            // play as well.
            Entity& e = s.createEntity("CutScene", &levelObject.transform());
            e.addComponent<SoundSource>().clip = SoundClip::make("Typing", 0.05f);
            auto& cs = e.addComponent<CutSceneManager>();
            if (wire) {
                cs.PlayerControlls = controls;
                cs.CutSceneUI = &canvas;
                cs.CutSceneCamera = rig;
                cs.CutSceneText = subtitle;
            }
            // Some cases load more than once, and the old pointers belong to the scene just
            // replaced. Events and overs are not cleared here; a case that loads again resets them
            // itself.
            cams.clear();
            for (size_t i = 0; i < shots.size(); ++i) {
                Entity& cam = s.createEntity("Cam" + std::to_string(i), &e.transform());
                cam.setActive(false);
                cams.push_back(&cam);
                CutSceneState st;
                st.StateTime = shots[i].time;
                st.DoSomeThingAfter = shots[i].actionAfter;
                if (wire) st.vCam = &cam;
                st.texts = shots[i].texts;
                // The callbacks run long after this loop, so each keeps its own copy of the tag.
                const std::string tag = std::to_string(i);
                st.OnStart.bindFunction([this, tag] { events.push_back("start" + tag); });
                st.OnEnd.bindFunction([this, tag] { events.push_back("end" + tag); });
                st.DoSomeThing.bindFunction([this, tag] { events.push_back("action" + tag); });
                cs.SceneStates.push_back(std::move(st));
            }
            // Counted rather than flagged, so that finishing twice can be told from finishing
            // once.
            cs.CutSceneOverEvent.bindFunction([this] { ++overs; });
            // Level::skipCutscene reaches the cut scene through this list.
            level->cutsceneList.emplace_back(&e);
            // Runs last so that it can override what was set above, yet still before the scene
            // starts, which is when PlayOnStart and PlayOnlyOnce are read.
            if (configure) configure(cs);
            made = &cs;
        });
        return *made;
    }

    // These point into the scene loaded last, and each load replaces them.
    Entity* controls = nullptr;
    Entity* rig = nullptr;
    UiText* subtitle = nullptr;
    Level* level = nullptr;
    std::vector<Entity*> cams;
    std::vector<std::string> events;
    int overs = 0;
};

TEST_F(CutSceneTest, ShotsPlayInOrderWithTheirCamerasAndTimersThenHandControlsBack) {
    // The second shot's action comes after its end, so it never fires.
    load({{1.0f, 0.5f, {}}, {1.0f, 1.5f, {}}});
    // No frame has been asked for yet: starting the scene alone takes the controls away and opens
    // the first shot.
    EXPECT_FALSE(controls->activeSelf());
    EXPECT_TRUE(rig->activeSelf());
    EXPECT_TRUE(cams[0]->activeSelf());
    EXPECT_EQ(events, (std::vector<std::string>{"start0"}));
    skytest::runSeconds(0.6);
    EXPECT_EQ(events.back(), "action0");
    // Now at 1.1 s: the first shot ended at 1.0 and the second runs until 2.0.
    skytest::runSeconds(0.5);
    EXPECT_FALSE(cams[0]->activeSelf());
    EXPECT_TRUE(cams[1]->activeSelf());
    EXPECT_EQ(overs, 0);
    // At 2.1 s the second shot is over, while its action was due only at 1.0 + 1.5 = 2.5 s.
    skytest::runSeconds(1.0);
    EXPECT_EQ(events, (std::vector<std::string>{"start0", "action0", "end0", "start1", "end1"}));
    EXPECT_FALSE(cams[1]->activeSelf());
    EXPECT_EQ(overs, 1);
    EXPECT_TRUE(controls->activeSelf());
    EXPECT_FALSE(rig->activeSelf());
    auto* cs = engine().scene()->findAny("CutScene")->getComponent<CutSceneManager>();
    EXPECT_TRUE(*cs->completed);
    skytest::runSeconds(2);
    EXPECT_EQ(overs, 1) << "the natural end comes once";
}

TEST_F(CutSceneTest, SubtitleTypesAtThirtyMillisecondsALetterThenStaysAndClears) {
    const std::string line = "twenty letters here!";
    // The times below rest on this length: the last of 20 letters comes 19 steps of 0.03 s after
    // the first, at 0.57 s.
    ASSERT_EQ(line.size(), 20u);
    load({{5.0f, 0, {{1.0f, 0.2f, line}}}});
    std::vector<size_t> lengths;
    // Frame by frame until the line is whole: it only ever grows, one letter or two a frame.
    double typedAt = 0;
    // typedAt also serves as the stop flag, 0 meaning not yet whole. The limit of 120 frames turns
    // a line that never completes into a failure instead of an endless loop.
    for (int frame = 0; frame < 120 && typedAt == 0; ++frame) {
        skytest::runFrames(1);
        lengths.push_back(subtitle->text().size());
        if (subtitle->text() == line) typedAt = sky::clock().time();
    }
    ASSERT_GT(typedAt, 0) << "the line was never typed whole";
    for (size_t i = 1; i < lengths.size(); ++i) {
        EXPECT_GE(lengths[i], lengths[i - 1]);
        EXPECT_LE(lengths[i] - lengths[i - 1], 2u);
    }
    // 0.2 s before it, then letters at 0, 0.03, ..., 0.57 s: whole a little after 0.77 s.
    EXPECT_NEAR(typedAt, 0.2 + 0.57, 0.034);
    auto* sound = engine().scene()->findAny("CutScene")->getComponent<SoundSource>();
    skytest::runSeconds(0.1);
    EXPECT_FALSE(sound->isPlaying()) << "the typing stops with the last letter";
    // About 0.8 s after the last letter, inside the 1 s TimeToShow; the 0.4 s that follow take it
    // past the end.
    skytest::runSeconds(0.7);
    EXPECT_EQ(subtitle->text(), line) << "it stays for TimeToShow";
    skytest::runSeconds(0.4);
    EXPECT_EQ(subtitle->text(), "");
}

TEST_F(CutSceneTest, SkipMidLineRushesTheRestAndFinishesAtOnce) {
    const std::string first = "a line that is long enough to skip";
    // The first line has 34 letters and needs about 1 s to type, so a skip at 0.3 s falls in the
    // middle of it.
    load({{3.0f, 2.5f, {{2.0f, 0, first}, {2.0f, 0, "second"}}}, {3.0f, 0.5f, {{2.0f, 0, "third shot"}}}});
    // Reading the subtitle once a frame would miss values that come and go within one frame, so
    // the trace records them from here on.
    engine().trace.openInMemory();
    skytest::runSeconds(0.3);
    ASSERT_LT(subtitle->text().size(), first.size());
    ASSERT_GT(subtitle->text().size(), 0u);
    level->skipCutscene();
    // Checked before another frame runs: the skip raises the over-event and restores the controls
    // within the call, while the subtitle catches up in the frames after it.
    EXPECT_EQ(overs, 1);
    EXPECT_TRUE(controls->activeSelf());
    EXPECT_FALSE(engine().scene()->findAny("CutSceneUI")->activeSelf());
    EXPECT_FALSE(rig->activeSelf());
    auto* cs = engine().scene()->findAny("CutScene")->getComponent<CutSceneManager>();
    EXPECT_TRUE(*cs->isSkipped);
    // The rest of the line in one go, then cleared with no TimeToShow; the next line too.
    skytest::runFrames(5);
    std::vector<std::string> seen = subtitleValues();
    const auto whole = std::find(seen.begin(), seen.end(), first);
    ASSERT_NE(whole, seen.end());
    // The next check reads the value after the whole line, so there has to be one.
    ASSERT_NE(whole + 1, seen.end());
    EXPECT_EQ(*(whole + 1), "") << "cleared without the TimeToShow pause";
    // The search starts at the first line, so "second" has to come after it.
    EXPECT_NE(std::find(whole, seen.end(), "second"), seen.end());
    EXPECT_EQ(subtitle->text(), "");
    // Left active, the shots still run out on their timers and the natural end finishes again.
    skytest::runSeconds(6);
    // The shots end at 3 s and 6 s, and the clock is now past 6.3 s. A skip does not cancel the
    // timers, so whoever wants a single over-event must switch the scene's object off.
    EXPECT_EQ(overs, 2);
    EXPECT_EQ(events.back(), "end1");
}

TEST_F(CutSceneTest, SkipLeavesInactiveScenesAndInactiveLevelsAlone) {
    load({{2.0f, 0, {}}});
    // The level is off while the scene's own switch is still on; below it is the other way round.
    // No frames run in between, so the 2 s shot cannot end by itself and add to the count.
    level->entity().setActive(false);
    level->skipCutscene();
    EXPECT_EQ(overs, 0);
    level->entity().setActive(true);
    engine().scene()->findAny("CutScene")->setActive(false);
    level->skipCutscene();
    EXPECT_EQ(overs, 0);
}

TEST_F(CutSceneTest, PlayOnceFollowsTheSharedKey) {
    struct Case {
        bool playOnce;
        bool seen;
        bool plays;
    };
    // The unseen case comes first, while the key is still clear, because playing it leaves the key
    // at 1.
    for (const Case c : {Case{true, false, true}, Case{true, true, false}, Case{false, true, true}}) {
        SCOPED_TRACE(std::string("play once ") + (c.playOnce ? "yes" : "no") + ", seen " + (c.seen ? "yes" : "no"));
        overs = 0;
        events.clear();
        load({{1.0f, 0.5f, {{1.0f, 0, "hello"}}}}, [&](CutSceneManager& cs) {
            cs.PlayOnlyOnce = c.playOnce;
            // Set inside the builder, since the scene looks at the key as it starts.
            if (c.seen) engine().prefs().setInt("Cutscene", 1);
        });
        Entity* scene = engine().scene()->findAny("CutScene");
        EXPECT_EQ(scene->activeSelf(), c.plays);
        EXPECT_EQ(cams[0]->activeSelf(), c.plays);
        // Whoever waits for the over-event is released even when nothing was played.
        EXPECT_EQ(overs, c.plays ? 0 : 1) << "a skipped play-once scene still raises its over-event";
        EXPECT_EQ(events.empty(), !c.plays);
        // Without play-once the key was set to 1 by the case itself, so checking it would prove
        // nothing.
        if (c.playOnce) {
            EXPECT_EQ(engine().prefs().getInt("Cutscene", 0), 1);
        }
    }
}

TEST_F(CutSceneTest, NotPlayingOnStartWaitsForStartCutScene) {
    CutSceneManager& cs = load({{1.0f, 0.5f, {}}}, [](CutSceneManager& c) { c.PlayOnStart = false; });
    // Twice the length of the shot, so a scene that had started by itself would have left events.
    skytest::runSeconds(2);
    EXPECT_TRUE(events.empty());
    cs.StartCutScene();
    EXPECT_TRUE(cams[0]->activeSelf());
    skytest::runSeconds(0.5);
    cs.StartCutScene();   // again, mid-shot: one chain of timers still
    // At 1.6 s after the first start. Two chains of timers would have ended at 1.0 and 1.5 s and
    // counted two; one chain counts one, whether the second call restarts the shot or is ignored.
    skytest::runSeconds(1.1);
    EXPECT_EQ(overs, 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "end0"), 1);
}

TEST_F(CutSceneTest, ShotWithoutLinesLetsThePreviousSubtitlesFinish) {
    // "one" is cleared at about 0.16 s, then 0.6 s pass, and "two" is whole at about 0.82 s and
    // stays until about 1.8 s. The second shot begins at 0.5 s, so the line both starts and shows
    // under its camera.
    load({{0.5f, 0, {{0.1f, 0, "one"}, {1.0f, 0.6f, "two"}}}, {2.0f, 0, {}}});
    skytest::runSeconds(1.0);
    EXPECT_TRUE(cams[1]->activeSelf());
    EXPECT_EQ(subtitle->text(), "two") << "the first shot's second line goes on in the second shot";
}

TEST_F(CutSceneTest, MissingReferencesAndAnEmptyListAreSafe) {
    // No controls, overlay, rig, subtitle or shot cameras, and no typing sound.
    CutSceneManager& cs = load({{0.5f, 0.2f, {{0.1f, 0, "text with nowhere to go"}}}}, {}, false);
    // The source is disabled because load adds one even when nothing is wired.
    cs.entity().getComponent<SoundSource>()->setEnabled(false);
    skytest::runSeconds(1);
    EXPECT_EQ(overs, 1);
    // The list holds one shot, so only index 0 exists.
    cs.StartSceneState(7);   // no such shot: a warning
    EXPECT_EQ(overs, 1);

    // No shots at all: play is handed straight back.
    overs = 0;
    load({});
    // No frame has run: an empty list finishes during the start itself instead of waiting for a
    // timer.
    EXPECT_EQ(overs, 1);
    EXPECT_TRUE(controls->activeSelf());
    EXPECT_FALSE(rig->activeSelf());
}

// ---- the helpers ----

TEST(CutSceneHelpers, GameOverFigureFollowsTheLevel) {
    struct Case {
        int level;
        const char* shown;   // nullptr: every figure as it was
    };
    // Levels 0 to 4 each pick a figure, with superman serving both 1 and 3. The values 5 and -1
    // lie just outside that range and must leave the figures untouched.
    for (const Case c : {Case{0, "wolverine"}, Case{1, "superman"}, Case{2, "voveruVazov"}, Case{3, "superman"},
                         Case{4, "captAmerica"}, Case{5, nullptr}, Case{-1, nullptr}}) {
        SCOPED_TRACE(c.level);
        // Has to be set before the object is switched on below, because that is when the figure is
        // chosen.
        GameConstants::LEVELNO = c.level;
        std::vector<Entity*> figures;
        GameOverCutscene* go = nullptr;
        skytest::loadScene([&](Scene& s) {
            Entity& e = s.createEntity("GameOver");
            go = &e.addComponent<GameOverCutscene>();
            for (const char* name : {"superman", "wolverine", "voveruVazov", "captAmerica"})
                figures.push_back(&s.createEntity(name, &e.transform()));
            // The indexes follow the order of the names in the loop above; change both together.
            go->superman = figures[0];
            go->wolverine = figures[1];
            go->voveruVazov = figures[2];
            go->captAmerica = figures[3];
            // Kept off while the scene loads, so that the choice is made by the activation below,
            // with the references in place.
            e.setActive(false);
        });
        go->entity().setActive(true);
        // With no figure named, all four must still be on; otherwise only the named one may be.
        for (Entity* f : figures) EXPECT_EQ(f->activeSelf(), c.shown == nullptr || f->name == c.shown) << f->name;
    }
    // These tests have no fixture to clean up after them, so each restores the global level number
    // itself.
    GameConstants::LEVELNO = 0;
    engine().resetAll();
}

TEST(CutSceneHelpers, CameraGoesToTheLevelsPointAndStaysWithoutOne) {
    // With three points, 2 is the last valid index and 4 is past the end.
    for (int levelNo : {2, 4}) {
        SCOPED_TRACE(levelNo);
        GameConstants::LEVELNO = levelNo;
        Entity* cam = nullptr;
        skytest::loadScene([&](Scene& s) {
            cam = &s.createEntity("Cam");
            // Away from all three points, so staying put and being moved give different positions.
            cam->transform().setPosition({1, 1, 1});
            auto& placer = cam->addComponent<PositonCutSceneCam>();
            // Point 2 ends up at x = 20, turned 60 degrees about y, which are the numbers checked
            // for level 2.
            for (int i = 0; i < 3; ++i) {
                Entity& p = s.createEntity("Point" + std::to_string(i));
                p.transform().setPosition({10.0f * i, 5, 0});
                p.transform().setEulerAngles({0, 30.0f * i, 0});
                placer.TargetPoints.emplace_back(&p.transform());
            }
        });
        if (levelNo == 2) {
            EXPECT_NEAR(cam->transform().position().x, 20, 1e-4);
            EXPECT_NEAR(cam->transform().eulerAngles().y, 60, 1e-3);
        } else {
            EXPECT_NEAR(cam->transform().position().x, 1, 1e-4) << "no point for level 4: it stays";
        }
    }
    GameConstants::LEVELNO = 0;
    engine().resetAll();
}

TEST(CutSceneHelpers, PlayerPrefersTheStoryScene) {
    for (bool withStory : {true, false}) {
        Entity* story = nullptr;
        Entity* objective = nullptr;
        skytest::loadScene([&](Scene& s) {
            story = &s.createEntity("Story");
            objective = &s.createEntity("Objective");
            // Both start off, so the one found on was switched on by the player component.
            story->setActive(false);
            objective->setActive(false);
            auto& p = s.createEntity("Player").addComponent<CutScenePlayer>();
            // Left unset in the second round, which makes the objective scene the fallback. With
            // both set, only the story may start.
            if (withStory) p.StoryCutScene = story;
            p.ObjectiveCutScene = objective;
        });
        skytest::runFrames(1);
        EXPECT_EQ(story->activeSelf(), withStory);
        EXPECT_EQ(objective->activeSelf(), !withStory);
    }
    engine().resetAll();
}

} // namespace
