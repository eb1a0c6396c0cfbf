// Level objectives: typed sentences in sequence or on request, the kill line with its bar, the
// enemy listener that feeds it, and the self-hiding message panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemies/EnemySpawner.h"
#include "level/LevelObjective.h"
#include "level/MSG.h"
#include "level/ObjectiveEnemyListner.h"
#include "level/ObjectiveText.h"
#include "platform/Engine.h"
#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundSource.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiText.h"
#include "support/TestScene.h"

namespace {

using namespace sky;

// Runs the objective display, the kill counter, its enemy listener and the timed message panel in
// small scenes on the engine clock. Objective tests load a hidden panel, request sentences and
// watch the line's text grow letter by letter, measuring the time between known texts. Kill-line
// tests report deaths and then wait, because the counter refreshes its text and bar on a poll.
// Scene builders store raw pointers that stay usable until the next scene is loaded.
class ObjectiveTest : public ::testing::Test {
protected:
    void TearDown() override { engine().resetAll(); }

    LevelObjective& loadObjective(LevelObjective::D_Type type, std::vector<std::string> lines) {
        LevelObjective* made = nullptr;
        skytest::loadScene([&](Scene& s) {
            Entity& canvas = UiBuilder::canvas(s, "HUD");
            panel = &UiBuilder::panel(canvas, "ObjectivePanel", {0, 0}, {600, 80}).entity();
            line = &UiBuilder::text(*panel, "ObjectiveLine", {0, 0}, {500, 60}, "");
            line->entity().addComponent<SoundSource>().clip = SoundClip::make("Typing", 0.05f);
            button = &UiBuilder::button(*panel, "OK", {250, 0}, {80, 50}, "OK");
            // Starts hidden, so a visible panel later proves that a request opened it.
            panel->setActive(false);
            auto& o = s.createEntity("LevelObjective").addComponent<LevelObjective>();
            // Nothing is shown by itself on loading; the tests call for each display.
            o.DisplayOn = LevelObjective::D_On::OnEvent;
            o.DisplayType = type;
            o.WaitBeforeDisplay = 2;
            o.Objectives = std::move(lines);
            o.Objective = panel;
            o.ObjectiveText = line;
            made = &o;
        });
        skytest::runFrames(1);
        return *made;
    }
    // Runs frames until the line reads `text` (or `limit` seconds pass); the time it took.
    double untilLine(const std::string& text, double limit = 10) {
        const double begun = sky::clock().time();
        while (line->text() != text && sky::clock().time() - begun < limit) skytest::runFrames(1);
        EXPECT_EQ(line->text(), text);
        return sky::clock().time() - begun;
    }

    Entity* panel = nullptr;
    UiText* line = nullptr;
    UiButton* button = nullptr;
};

// Auto needs one request for the whole list. "first" is complete four steps of 0.02 s after its
// first letter, 0.08 s. The first letter of "second" follows after the 2 s wait plus one step,
// 2.02 s.
TEST_F(ObjectiveTest, AutoTypesEachSentenceAPhysicsStepALetterWithPausesThenHides) {
    LevelObjective& o = loadObjective(LevelObjective::D_Type::Auto, {"first", "second", "third"});
    o.ShowCurrentObjective();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(*o.ShowingObj);
    // One letter per 0.02 s physics step.
    EXPECT_NEAR(untilLine("first"), 0.08, 0.04);
    const double pause = untilLine("s");
    EXPECT_NEAR(pause, 2.02, 0.05) << "WaitBeforeDisplay between sentences";
    untilLine("second");
    untilLine("t");
    untilLine("third");
    skytest::runFrames(2);
    // The index now equals the number of sentences, meaning that none are left.
    EXPECT_EQ(*o.currentObjective, 3);
    // The checks at 3.9 s and 4.1 s bracket the four-second hiding delay.
    skytest::runSeconds(3.9);
    EXPECT_TRUE(panel->activeSelf());
    skytest::runSeconds(0.2);
    EXPECT_FALSE(panel->activeSelf()) << "4 s after the last sentence";
    EXPECT_FALSE(*o.ShowingObj);
}

// Both requests are made before a letter is typed, and the second must wait its turn without
// overwriting the first. Nine characters at 0.02 s take about 0.18 s; the tolerance of 0.04 allows
// two physics steps.
TEST_F(ObjectiveTest, ManualRequestsQueueBehindTheSentenceBeingTyped) {
    LevelObjective& o = loadObjective(LevelObjective::D_Type::Manual, {"first one", "second", "never asked"});
    o.ShowCurrentObjective();
    o.ShowCurrentObjective();
    const double typed = untilLine("first one");
    EXPECT_NEAR(typed, 0.18, 0.04);
    const double gap = untilLine("s");
    EXPECT_NEAR(gap, 2.0, 0.06) << "the second starts WaitBeforeDisplay after the first is typed";
    untilLine("second");
    // Long enough for the 2 s wait and the 4 s limit of a finished list to matter in part: a third
    // sentence would have started by now if it did not need its own request.
    skytest::runSeconds(5);
    EXPECT_EQ(line->text(), "second") << "one sentence per request";
    EXPECT_TRUE(panel->activeSelf()) << "sentences are left, so the panel stays";
}

TEST_F(ObjectiveTest, SingleSentenceHoldsTheButtonOffUntilTyped) {
    LevelObjective& o = loadObjective(LevelObjective::D_Type::Manual, {"a", "b"});
    o.ShowObective("hold on");
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(button->interactable());
    // "hold on" has seven characters and needs about 0.14 s, so typing is still under way at 0.1
    // s.
    skytest::runSeconds(0.1);
    EXPECT_FALSE(button->interactable());
    untilLine("hold on");
    // The button is released after the last letter, so a little time is allowed before checking
    // it.
    skytest::runFrames(2);
    EXPECT_TRUE(button->interactable());
    EXPECT_FALSE(*o.SingleObj);
}

TEST_F(ObjectiveTest, IndexPastTheEndTypesNothing) {
    LevelObjective& o = loadObjective(LevelObjective::D_Type::Manual, {"only"});
    o.ShowCurrentObective();
    untilLine("only");
    skytest::runSeconds(5);
    EXPECT_FALSE(panel->activeSelf()) << "the last sentence hides the panel";
    // The index is already 1 with one sentence in the list. Further requests must neither read
    // past the end nor advance the index, so the text and the count stay the same.
    o.ShowCurrentObective();
    o.ShowCurrentObjective();
    skytest::runSeconds(1);
    EXPECT_EQ(line->text(), "only");
    EXPECT_EQ(*o.currentObjective, 1);
}

// ---- the kill line ----

struct KillLine {
    // Pointers into the loaded scene. The spawner stays null when the scene is built without one.
    ObjectiveText* line = nullptr;
    UiText* text = nullptr;
    UiSlider* bar = nullptr;
    EnemySpawner* spawner = nullptr;
};

// Offers two sources for the total: a spawner on the entity tagged "level", or a value preset on
// the line itself. The "?" in the starting text makes it visible whether the counter has written
// anything.
KillLine loadKillLine(int spawnerTotal, float presetTotal = 0) {
    KillLine k;
    skytest::loadScene([&](Scene& s) {
        if (spawnerTotal > 0) {
            Entity& level = s.createEntity("Level1");
            level.tag = "level";
            k.spawner = &level.addComponent<EnemySpawner>();
            k.spawner->TotalEnemies = spawnerTotal;
        }
        Entity& canvas = UiBuilder::canvas(s, "HUD");
        k.text = &UiBuilder::text(canvas, "KillText", {0, 0}, {300, 40}, "Kill ? Thugs");
        auto& track = UiBuilder::image(canvas, "KillBar", {0, -40}, {300, 20});
        auto& fill = UiBuilder::image(track.entity(), "Fill", {0, 0}, {0, 0});
        fill.kind = ImageKind::Filled;
        k.bar = &track.entity().addComponent<UiSlider>();
        k.bar->fillImage = Ref<UiImage>(&fill);
        k.line = &k.text->entity().addComponent<ObjectiveText>();
        k.line->slider = k.bar;
        k.line->totalEnemies = presetTotal;
    });
    return k;
}

TEST_F(ObjectiveTest, KillLineCountsReportedKillsAgainstTheSpawnersTotal) {
    KillLine k = loadKillLine(10);
    skytest::runSeconds(1.3);
    EXPECT_EQ(k.text->text(), "Kill 10 Thugs") << "getValues after 1.2 s";
    EXPECT_FLOAT_EQ(k.line->totalEnemies, 10);
    // The deaths are only counted here. At the next poll 10 - 3 gives 7 in the text and 3 / 10
    // gives 0.3 on the bar.
    for (int i = 0; i < 3; ++i) k.line->EnemyDeath();
    EXPECT_EQ(k.text->text(), "Kill 10 Thugs") << "shown at the next poll, not at once";
    skytest::runSeconds(0.8);
    EXPECT_EQ(k.text->text(), "Kill 7 Thugs");
    EXPECT_NEAR(k.bar->value(), 0.3f, 1e-5);
}

// With a total of 4, two kills leave 2 and fill half the bar. Six kills exceed the total, and the
// result must stop at 0 left and a full bar, not run to -2 and 1.5.
TEST_F(ObjectiveTest, KillLineBarRunsFromEmptyToFullAndStopsThere) {
    struct Case {
        int kills;
        const char* text;
        float bar;
    };
    for (const Case c : {Case{0, "Kill 4 Thugs", 0}, Case{2, "Kill 2 Thugs", 0.5f}, Case{4, "Kill 0 Thugs", 1},
                         Case{6, "Kill 0 Thugs", 1}}) {
        SCOPED_TRACE(c.kills);
        // No spawner on the level: the total comes from the scene.
        KillLine k = loadKillLine(0, 4);
        for (int i = 0; i < c.kills; ++i) k.line->EnemyDeath();
        skytest::runSeconds(2.1);
        EXPECT_EQ(k.text->text(), c.text);
        EXPECT_FLOAT_EQ(k.bar->value(), c.bar);
    }
}

// With no spawner and a preset of 0 there is nothing to count against. Even after a reported death
// the placeholder text and the empty bar must remain.
TEST_F(ObjectiveTest, KillLineWithoutATotalLeavesTextAndBarAlone) {
    KillLine k = loadKillLine(0, 0);
    k.line->EnemyDeath();
    skytest::runSeconds(3.5);
    EXPECT_EQ(k.text->text(), "Kill ? Thugs");
    EXPECT_FLOAT_EQ(k.bar->value(), 0);
}

TEST(ObjectiveKillLine, NumbersInTheirShortestForm) {
    EXPECT_EQ(ObjectiveText::killLine(5), "Kill 5 Thugs");
    // A fraction is kept, while whole numbers appear without a decimal point.
    EXPECT_EQ(ObjectiveText::killLine(2.5f), "Kill 2.5 Thugs");
    EXPECT_EQ(ObjectiveText::killLine(0), "Kill 0 Thugs");
    EXPECT_EQ(ObjectiveText::killLine(12), "Kill 12 Thugs");
}

// The listener finds the counter by its place in the hierarchy. Under the third child of the
// PlayerUI entity the death is counted; the same counter under the second child receives nothing.
TEST_F(ObjectiveTest, ListenerReportsDeathsThroughThePlayerUiHierarchy) {
    for (bool rightPlace : {true, false}) {
        SCOPED_TRACE(rightPlace);
        ObjectiveText* line = nullptr;
        Entity* enemy = nullptr;
        skytest::loadScene([&](Scene& s) {
            Entity& ui = s.createEntity("PlayerUI");
            ui.tag = "PlayerUI";
            for (int i = 0; i < 3; ++i) s.createEntity("Child" + std::to_string(i), &ui.transform());
            Entity& group = ui.transform().child(rightPlace ? 2 : 1).entity();
            // Takes the first place in the group, so the counter is its second child.
            s.createEntity("First", &group.transform());
            Entity& holder = s.createEntity("KillText", &group.transform());
            line = &holder.addComponent<ObjectiveText>();
            Entity& root = s.createEntity("Spawner");
            enemy = &s.createEntity("Enemy", &root.transform());
            enemy->addComponent<ObjectiveEnemyListner>();
        });
        skytest::runSeconds(2.1);
        // The message starts on a child and travels up to the enemy, where the listener sits, as
        // it would from a hit body part.
        Entity& limb = engine().scene()->createEntity("Limb", &enemy->transform());
        limb.sendMessageUpwards("OnEnemyDeath");
        EXPECT_FLOAT_EQ(*line->killed, rightPlace ? 1 : 0);
    }
}

TEST_F(ObjectiveTest, MessagePanelHidesFourSecondsAfterEachShowing) {
    Entity* note = nullptr;
    skytest::loadScene([&](Scene& s) {
        note = &s.createEntity("MSG");
        note->addComponent<MSG>();
    });
    skytest::runSeconds(3.9);
    EXPECT_TRUE(note->activeSelf());
    skytest::runSeconds(0.2);
    EXPECT_FALSE(note->activeSelf());
    note->setActive(true);
    skytest::runSeconds(3);
    // Hidden and shown again 3 s into the second showing. Two seconds later 5 s have passed since
    // that showing began, so a timer that was not restarted would already have closed the panel.
    note->setActive(false);
    note->setActive(true);
    skytest::runSeconds(2);
    EXPECT_TRUE(note->activeSelf()) << "shown again: the four seconds start over";
    skytest::runSeconds(2.1);
    EXPECT_FALSE(note->activeSelf());
}

} // namespace
