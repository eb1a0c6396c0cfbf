// The combo-arrangement screen on the real scenes: move icons dropped on the slots by pointer and by
// keyboard, confirm and its refusal, the preview, and the screen inside a level with the game frozen
// behind it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "GamePlayFixture.h"
#include "combat/DragMe.h"
#include "combat/DropMe.h"
#include "combat/GenericMoveManager.h"
#include "combat/MoveSelectionManager.h"
#include "platform/animation/Animator.h"
#include "platform/audio/SoundSource.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSelectable.h"
#include "platform/ui/UiText.h"

namespace {

using sky::Entity;

// The fixture keeps no data of its own: each helper looks its entities up again through the global
// engine, so a test may go on using the helpers after a scene has been replaced.
class ComboScreenTest : public GamePlayFixture {
protected:
    void SetUp() override {
        GamePlayFixture::SetUp();
        // These three are statics and outlive the scene, so a drop or a half-played combo from one
        // test would still be there when the next begins.
        DragMe::CDISDrop = false;
        GenericMoveManager::moveCounter = 0;
        GenericMoveManager::isActionButtonPressed = false;
    }

    static void openScreen(const std::string& stored = "") {
        // An empty argument leaves the preference as it is, so this helper cannot be used to store
        // an empty text. The value goes in ahead of the load because the screen shows the stored
        // arrangement when it comes up.
        if (!stored.empty()) sky::engine().prefs().setString("comboArrangement", stored);
        // Opened ahead of the load, so that what the screen logs while starting, such as falling
        // back to the default combo, is caught as well.
        sky::engine().trace.openInMemory();
        sky::engine().loadScene("ComboSelection");
        skytest::runFrames(1);
    }
    static MoveSelectionManager& screen() { return *find("MoveSelection").getComponent<MoveSelectionManager>(); }
    static DropMe& slot(int n) { return *find("Slot" + std::to_string(n)).getComponent<DropMe>(); }
    // A slot's move is drawn by its child "Move"; the image on the slot entity itself is the
    // frame, the one that changes colour under a dragged icon.
    static std::string slotSprite(int n) { return find("Slot" + std::to_string(n) + "/Move").getComponent<sky::UiImage>()->sprite; }
    // An absent entity and a hidden one both give false. Being active is judged with the parents,
    // so a child of a closed panel counts as not shown.
    static bool shown(const std::string& path) {
        Entity* e = sky::engine().scene()->findAny(path);
        return e && e->activeInHierarchy();
    }
    static std::string scene() { return sky::engine().activeSceneName(); }
    static std::string stored() { return sky::engine().prefs().getString("comboArrangement"); }

    // Runs one frame with `input` in its input phase, as a device or the script runner does.
    static void inInput(std::function<void()> input) {
        // The hook is taken off again after its one frame: the callbacks capture locals of their
        // caller by reference, which are gone by any later frame.
        sky::engine().pollInput = std::move(input);
        skytest::runFrames(1);
        sky::engine().pollInput = nullptr;
    }
    static void drag(const std::string& from, const std::string& to) {
        // A failed ASSERT in here leaves only the lambda. The failure is recorded, but the calling
        // test runs on.
        inInput([&] { ASSERT_TRUE(sky::UiInput::current()->dragOnto(find(from), find(to)).ok) << from << " onto " << to; });
    }
    static void click(const std::string& path) {
        inInput([&] { ASSERT_TRUE(sky::UiInput::current()->click(find(path)).ok) << path; });
    }
    static void keys(const std::vector<std::string>& names) {
        // One frame for each key, so the focus has moved on before the next key is read.
        for (const std::string& k : names) {
            inInput([&] { sky::engine().input.pressKey(k); });
            // Released after the frame that saw it pressed. Without this a repeated name, as in
            // {"return", "return"}, would be one long hold instead of two presses.
            sky::engine().input.releaseKey(k);
        }
    }
    static std::string focus() {
        sky::UiSelectable* f = sky::UiInput::current()->focused();
        return f ? f->entity().name : "";
    }
    // Goes through the whole trace at each call, so the result covers everything since the trace
    // was opened and not just the latest step.
    static std::vector<nlohmann::json> lines(const std::string& type) {
        std::vector<nlohmann::json> out;
        for (const auto& line : sky::engine().trace.memoryLines()) {
            auto j = nlohmann::json::parse(line);
            if (j["type"] == type) out.push_back(j);
        }
        return out;
    }
    // A match may be anywhere in the message and may come from any earlier step, so a text
    // expected twice in one test cannot be told apart by this.
    static bool logged(const std::string& part) {
        for (const auto& j : lines("log"))
            if (j["message"].get<std::string>().find(part) != std::string::npos) return true;
        return false;
    }
    // Only the preview figure's writes to "id" are kept, since in a level the hero may write the
    // same parameter. The suffix match also accepts a name recorded with its parents in front.
    static std::vector<int> previewIds() {
        std::vector<int> out;
        for (const auto& j : lines("anim"))
            if (j["object"].get<std::string>().ends_with("PreviewHero") && j["parameter"] == "id") out.push_back(j["value"].get<int>());
        return out;
    }
};

// ---- dropping ----

struct DropCase {
    // Becomes part of the test's name, so it has to be unique in the table and made of letters,
    // digits and underscores.
    const char* name;
    // Source and target paths, dragged in this order.
    std::vector<std::pair<std::string, std::string>> drags;
    int slot1Id;
    std::string slot1Sprite;
    bool dropFlag;   // DragMe::CDISDrop after the last drag
};

// ComboScreenTest already brings the gtest base class, so only the parameter interface is added;
// TestWithParam would bring that base in a second time.
class ComboScreenDrops : public ComboScreenTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(ComboScreenDrops, ASlotTakesTheLastMoveDroppedOnItAndNothingElse) {
    openScreen();
    const DropCase& c = GetParam();
    for (const auto& [from, to] : c.drags) drag(from, to);
    EXPECT_EQ(slot(1).id, c.slot1Id);
    // An empty slot shows "slot_ring", so id 0 and that sprite are expected together.
    EXPECT_EQ(slotSprite(1), c.slot1Sprite);
    EXPECT_EQ(DragMe::CDISDrop, c.dropFlag);
    // The icons never move and never go; the floating copies are gone after their frame.
    for (int i = 1; i <= 6; ++i) {
        EXPECT_TRUE(shown(std::to_string(i)));
        EXPECT_TRUE(find(std::to_string(i)).getComponent<sky::UiImage>()->enabled());
    }
    EXPECT_EQ(sky::engine().scene()->findAny(DragMe::kCopyName), nullptr);
    // No row of the table aims at another slot than the first, so the other three have to stay at
    // 0, the id of an empty slot.
    for (int n = 2; n <= 4; ++n) EXPECT_EQ(slot(n).id, 0);
}

// The last row separates the flag from the slot: dropping 4 on Slot1 sets both, then 1 let go over
// TestButton turns the flag to false while the slot still holds 4.
INSTANTIATE_TEST_SUITE_P(
    ComboScreen, ComboScreenDrops,
    ::testing::Values(DropCase{"OnAnEmptySlot", {{"3", "Slot1"}}, 3, "3", true},
                      DropCase{"OnAnOccupiedSlot_ReplacesIt", {{"3", "Slot1"}, {"6", "Slot1"}}, 6, "6", true},
                      DropCase{"OnTheSlotsClearButton_CountsForTheSlot", {{"2", "Slot1/ClearButton"}}, 2, "2", true},
                      DropCase{"OutsideEverySlot_ChangesNothing", {{"5", "6"}}, 0, "slot_ring", false},
                      DropCase{"OutsideAfterAMove_KeepsTheMove", {{"4", "Slot1"}, {"1", "TestButton"}}, 4, "4", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ComboScreenTest, TheFloatingCopyFollowsThePointerOverTheSlotsAndLetsItThrough) {
    openScreen();
    sky::UiInput& ui = *sky::UiInput::current();
    const sky::Vec2 from = find("2").getComponent<sky::UiRect>()->screenCentre();
    const sky::Vec2 over = find("Slot2").getComponent<sky::UiRect>()->screenCentre();
    const sky::Color rest = find("Slot2").getComponent<sky::UiImage>()->color;
    // Press and moves without a release, which leaves the drag open for the checks below. The same
    // pointer id, 7, has to be used again to end it.
    inInput([&] {
        ui.pointerDown(7, from);
        ui.pointerMove(7, (from + over) * 0.5f);
        ui.pointerMove(7, over);
    });
    Entity* copy = sky::engine().scene()->findAny(DragMe::kCopyName);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getComponent<sky::UiImage>()->sprite, "2");
    // As a raycast target the copy would lie between the pointer and the slot, and the slot would
    // see neither the hover nor the drop.
    EXPECT_FALSE(copy->getComponent<sky::UiImage>()->raycastTarget);
    EXPECT_NEAR(glm::distance(copy->getComponent<sky::UiRect>()->screenCentre(), over), 0.0f, 0.5f);
    // Hovered while an icon is dragged over it: the slot's frame lights up.
    EXPECT_EQ(find("Slot2").getComponent<sky::UiImage>()->color, slot(2).highlightColor);
    // Released where it hovered: the drop lands and the frame returns to the colour read before
    // the drag began.
    inInput([&] { ui.pointerUp(7, over); });
    EXPECT_EQ(slot(2).id, 2);
    EXPECT_EQ(find("Slot2").getComponent<sky::UiImage>()->color, rest);
    EXPECT_EQ(sky::engine().scene()->findAny(DragMe::kCopyName), nullptr);
}

TEST_F(ComboScreenTest, AnIconOfAnotherSpriteLeavesTheSlotAsItWas) {
    openScreen();
    drag("4", "Slot3");
    // The entity is still called "1" and only its picture differs. That is enough to be refused,
    // so a slot goes by the sprite and not by the entity's name.
    find("1").getComponent<sky::UiImage>()->sprite = "star";
    drag("1", "Slot3");
    EXPECT_EQ(slot(3).id, 4);
    EXPECT_EQ(slotSprite(3), "4");
    EXPECT_TRUE(logged("is not a move"));
}

TEST_F(ComboScreenTest, ClearEmptiesOneSlotAndASlotShownAgainKeepsItsEmptyLook) {
    openScreen();
    drag("5", "Slot2");
    // A slot switched off and on with an icon in it (the in-level screen closed and opened).
    find("Slot2").setActive(false);
    find("Slot2").setActive(true);
    // Clearing comes after the slot was shown again with 5 in it. Had the slot taken its look at
    // that moment for the empty one, "5" would come back here instead of "slot_ring".
    click("Slot2/ClearButton");
    EXPECT_EQ(slot(2).id, 0);
    EXPECT_EQ(slotSprite(2), "slot_ring");
}

// ---- confirm ----

TEST_F(ComboScreenTest, ConfirmStoresTheSlotsInOrder_TheSameMoveMayFillSeveral) {
    // Starts from an arrangement unlike the one built below, so finding "2251" afterwards proves a
    // write.
    openScreen("1234");
    // The first entry spells out the pair type; the bare braces after it are converted to that
    // type.
    for (auto [icon, target] : {std::pair{"2", "Slot1"}, {"2", "Slot2"}, {"5", "Slot3"}, {"1", "Slot4"}}) drag(icon, target);
    click("ConfirmButton");
    EXPECT_EQ(stored(), "2251");
    EXPECT_TRUE(logged("Combo =2251"));
    // The arrangement is already stored in the frame of the click, while the change of scene shows
    // one frame later.
    skytest::runFrames(1);
    EXPECT_EQ(scene(), "MainMenu");
}

TEST_F(ComboScreenTest, ConfirmOrTestWithAnEmptySlotSaysSoAndStoresNothing) {
    openScreen("4321");
    // Slot3 is left out, so the gap lies between filled slots and a check of the first or last
    // slot alone would miss it.
    for (auto [icon, target] : {std::pair{"1", "Slot1"}, {"2", "Slot2"}, {"4", "Slot4"}}) drag(icon, target);
    click("ConfirmButton");
    EXPECT_TRUE(logged("NoNext"));
    EXPECT_TRUE(shown("NoGoMsg"));
    click("TestButton");
    EXPECT_TRUE(logged("InComplete Combo"));
    EXPECT_TRUE(shown("NoTestMsg"));
    EXPECT_FALSE(shown("NoGoMsg")) << "one message at a time";
    EXPECT_TRUE(previewIds().empty());
    // An accepted confirm changes the scene within one further frame, so two are enough for an
    // unwanted change to show.
    skytest::runFrames(2);
    EXPECT_EQ(scene(), "ComboSelection");
    EXPECT_EQ(stored(), "4321");
    // Looks for writes, not values: storing "4321" over itself would pass the comparison above but
    // leave a line here.
    EXPECT_TRUE(lines("pref").empty());
    // Filled in, it goes through and the message goes.
    drag("3", "Slot3");
    click("ConfirmButton");
    // Moves 1, 2 and 4 survived both refusals, and the one missing digit completes "1234".
    EXPECT_EQ(stored(), "1234");
}

TEST_F(ComboScreenTest, BackAndTheBackKeyLeaveForTheMenuWithoutStoring) {
    openScreen("3142");
    // With every slot filled the arrangement could be confirmed, so it is the way of leaving that
    // keeps "6666" out of the store, not an empty slot.
    for (int n = 1; n <= 4; ++n) drag("6", "Slot" + std::to_string(n));
    keys({"escape"});
    skytest::runFrames(1);
    EXPECT_EQ(scene(), "MainMenu");
    EXPECT_EQ(stored(), "3142");
}

TEST_F(ComboScreenTest, ResetStartsTheScreenOverAndKeepsTheStoredArrangement) {
    openScreen("3142");
    drag("6", "Slot1");
    click("ResetButton");
    skytest::runFrames(1);
    EXPECT_EQ(scene(), "ComboSelection");
    // The scene has the same name before and after the reset, so the emptied slot is what shows
    // that it started over.
    EXPECT_EQ(slot(1).id, 0);
    EXPECT_EQ(stored(), "3142");
}

struct StoredCase {
    const char* stored;
    const char* shown;
    bool warned;
};

class ComboScreenStored : public ComboScreenTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(ComboScreenStored, TheArrangementInPlayIsShown_AnUnreadableOneAsTheDefault) {
    const StoredCase& c = GetParam();
    openScreen(c.stored);
    // The digits are parted by two spaces, so "3142" reads "3  1  4  2" after the prefix.
    EXPECT_EQ(find("CurrentCombo").getComponent<sky::UiText>()->text(), std::string("IN PLAY NOW:  ") + c.shown);
    EXPECT_EQ(logged("showing the default combo \"1234\""), c.warned);
    EXPECT_EQ(stored(), c.stored) << "what is stored is never rewritten by looking at it";
}

// "12x4" has a letter, "12" is too short and "1274" names a move beyond the six icons, so these
// fall back to the default. "312456" is merely too long: its first four digits are used, without a
// warning.
INSTANTIATE_TEST_SUITE_P(ComboScreen, ComboScreenStored,
                         ::testing::Values(StoredCase{"3142", "3  1  4  2", false}, StoredCase{"2251", "2  2  5  1", false},
                                           StoredCase{"12x4", "1  2  3  4", true}, StoredCase{"12", "1  2  3  4", true},
                                           StoredCase{"1274", "1  2  3  4", true}, StoredCase{"312456", "3  1  2  4", false}));

// ---- preview ----

TEST_F(ComboScreenTest, ThePreviewStepsThroughTheFourMovesAsEachIsEntered_ThenStands) {
    openScreen();
    // Move 4 comes twice in a row to show that an unchanged id still plays a second time.
    for (auto [icon, target] : {std::pair{"4", "Slot1"}, {"4", "Slot2"}, {"6", "Slot3"}, {"1", "Slot4"}}) drag(icon, target);
    click("TestButton");
    auto* anim = find("PreviewHero").getComponent<sky::Animator>();
    std::vector<std::string> states;
    for (int f = 0; f < 600; ++f) {
        skytest::runFrames(1);
        const std::string s(anim->currentState().name());
        // Only a change of state is noted. The repeated kick therefore counts as two entries just
        // because Idle is seen between them.
        if (states.empty() || states.back() != s) states.push_back(s);
    }
    EXPECT_EQ(states, (std::vector<std::string>{"Combo4_KickLeft", "Idle", "Combo4_KickLeft", "Idle", "Combo6_SpinKick", "Idle",
                                                "Combo1_PunchRight", "Idle"}));
    // Both the parameter and the position are back at 0 once the last move has played, while
    // comboSet keeps the four moves.
    EXPECT_EQ(anim->getInt("id"), 0);
    EXPECT_EQ(*screen().indexCount, 0);
    EXPECT_EQ(screen().comboSet, (std::vector<int>{4, 4, 6, 1}));
    EXPECT_EQ(stored(), "") << "a test stores nothing";
}

// ---- keyboard ----

TEST_F(ComboScreenTest, ReturnPicksTheFocusedMoveUpAndReturnOnASlotPutsItThere) {
    openScreen();
    EXPECT_EQ(focus(), "1");
    // 3 to the first slot; then 1 to the next empty one, where the focus goes after each pick.
    keys({"right", "right", "return"});
    // Two steps right led from 1 to 3, and picking it up moved the focus on to the first empty
    // slot.
    EXPECT_EQ(focus(), "Slot1");
    EXPECT_EQ(screen().carried(), find("3").getComponent<DragMe>());
    ASSERT_TRUE(shown("HeldMarker"));
    EXPECT_NEAR(glm::distance(find("HeldMarker").getComponent<sky::UiRect>()->screenCentre(),
                              find("3").getComponent<sky::UiRect>()->screenCentre()), 0.0f, 0.5f);
    keys({"return"});
    EXPECT_EQ(slot(1).id, 3);
    EXPECT_FALSE(shown("HeldMarker"));
    // After placing, the focus returns to the icon just used, so the next keys count from 3.
    EXPECT_EQ(focus(), "3");
    // Left twice goes from 3 to 1. The first Return picks 1 up and takes the focus past the filled
    // Slot1 to Slot2, the second puts it down there.
    keys({"left", "left", "return", "return"});
    EXPECT_EQ(slot(2).id, 1);
    // Escape puts a carried move down without leaving; Return on a slot with nothing carried
    // does nothing.
    keys({"return", "escape"});
    EXPECT_EQ(screen().carried(), nullptr);
    EXPECT_EQ(scene(), "ComboSelection");
    EXPECT_EQ(focus(), "1");
    keys({"down"});
    EXPECT_EQ(focus(), "Slot1");
    keys({"return"});
    EXPECT_EQ(slot(3).id, 0);
}

TEST_F(ComboScreenTest, ATapOnAnIconThenOnASlotPlacesItToo) {
    openScreen();
    click("5");
    click("Slot4");
    EXPECT_EQ(slot(4).id, 5);
    // The move was used up by Slot4, so a second tap on a slot has nothing to place.
    click("Slot3");
    EXPECT_EQ(slot(3).id, 0);
}

// ---- inside a level ----

class InLevelComboScreenTest : public ComboScreenTest {
protected:
    void SetUp() override {
        ComboScreenTest::SetUp();
        // Set before the level starts, so that the hero's own list is known to be {1, 2, 3, 4};
        // the test of the back button relies on it.
        sky::engine().prefs().setString("comboArrangement", "1234");
        startLevel(0, 5);
        // Opened only once the level is up, which keeps the level's own load out of the trace: the
        // reset test expects no "scene" line at all.
        sky::engine().trace.openInMemory();
        hero = find("Hero").getComponent<GenericMoveManager>();
    }
    GenericMoveManager* hero = nullptr;
};

TEST_F(InLevelComboScreenTest, TheComboButtonFreezesTheLevelAndConfirmArrangesTheHeroAndResumes) {
    ASSERT_TRUE(shown("PlayerControls/ComboScreenButton"));
    EXPECT_FALSE(shown("MoveSelection"));
    // Opened by its key here, and by its button further down and in the other level tests.
    keys({"o"});
    EXPECT_EQ(sky::clock().timeScale(), 0.0f);
    EXPECT_TRUE(*GameManager::instance->directGameply);
    EXPECT_TRUE(shown("ComboUI"));
    EXPECT_FALSE(shown("PlayerControls"));
    EXPECT_FALSE(shown("ObjectiveHUD"));
    EXPECT_EQ(focus(), "1");
    for (auto [icon, target] : {std::pair{"3", "Slot1"}, {"1", "Slot2"}, {"4", "Slot3"}, {"2", "Slot4"}}) drag(icon, target);
    // The preview plays on while the level is frozen.
    click("TestButton");
    // These frames add no game time at scale 0, so a preview running on scaled time would never
    // get past its first move.
    skytest::runFrames(100);
    const std::vector<int> ids = previewIds();
    ASSERT_GE(ids.size(), 4u);
    // Compares the second to fourth ids with the arrangement 3, 1, 4, 2. The size check above
    // keeps begin() + 4 inside the vector.
    EXPECT_EQ(std::vector<int>(ids.begin() + 1, ids.begin() + 4), (std::vector<int>{1, 4, 2}));
    click("ConfirmButton");
    EXPECT_EQ(sky::clock().timeScale(), 1.0f);
    EXPECT_FALSE(*GameManager::instance->directGameply);
    EXPECT_EQ(hero->moveList, (std::vector<int>{3, 1, 4, 2}));
    EXPECT_EQ(stored(), "3142");
    EXPECT_FALSE(shown("MoveSelection"));
    EXPECT_TRUE(shown("PlayerControls"));
    EXPECT_TRUE(shown("ObjectiveHUD"));
    auto* music = GameManager::instance->GamePlaySound->get();
    ASSERT_NE(music, nullptr);
    EXPECT_FALSE(music->mute) << "the level's sound comes back with play";
    EXPECT_FALSE(music->isPaused());
    EXPECT_EQ(sky::engine().activeSceneName(), "GamePlay");
    // Opened again: the screen with its slots as they were left.
    click("ComboScreenButton");
    EXPECT_TRUE(shown("ComboUI"));
    EXPECT_EQ(slot(1).id, 3);
    EXPECT_EQ(slotSprite(1), "3");
}

TEST_F(InLevelComboScreenTest, BackLeavesTheHerosMovesAsTheyWereAndResumes) {
    click("ComboScreenButton");
    for (int n = 1; n <= 4; ++n) drag("5", "Slot" + std::to_string(n));
    // A test already copies the slots into the hero's list; leaving puts it back.
    click("TestButton");
    EXPECT_EQ(hero->moveList, (std::vector<int>{5, 5, 5, 5}));
    click("BackButton");
    // The list from before the screen was opened has to come back, although the test button had
    // already overwritten it with fives.
    EXPECT_EQ(hero->moveList, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(sky::clock().timeScale(), 1.0f);
    EXPECT_EQ(stored(), "1234");
    EXPECT_TRUE(shown("PlayerControls"));
}

TEST_F(InLevelComboScreenTest, AGameFrozenBeforeTheButtonStaysFrozenForWhatFrozeIt) {
    // A tutorial step waiting for its action has the game at time scale 0 with the HUD up.
    sky::clock().setTimeScale(0);
    click("ComboScreenButton");
    for (int n = 1; n <= 4; ++n) drag("2", "Slot" + std::to_string(n));
    click("ConfirmButton");
    // Closing returns to the scale found on opening, which was 0 here, instead of setting 1 in
    // every case.
    EXPECT_EQ(sky::clock().timeScale(), 0.0f);
    EXPECT_FALSE(*GameManager::instance->directGameply);
    EXPECT_EQ(hero->moveList, (std::vector<int>{2, 2, 2, 2}));
    // The next time, from play, it resumes play.
    sky::clock().setTimeScale(1);
    // The scale has to be noted afresh at each opening. Keeping the 0 from the first visit would
    // leave the level frozen after this one.
    click("ComboScreenButton");
    click("BackButton");
    EXPECT_EQ(sky::clock().timeScale(), 1.0f);
}

TEST_F(InLevelComboScreenTest, ClosingInTheMiddleOfADragLeavesNoCopyAndDropsNothing) {
    click("ComboScreenButton");
    sky::UiInput& ui = *sky::UiInput::current();
    const sky::Vec2 from = find("4").getComponent<sky::UiRect>()->screenCentre();
    const sky::Vec2 over = find("Slot1").getComponent<sky::UiRect>()->screenCentre();
    inInput([&] {
        ui.pointerDown(3, from);
        ui.pointerMove(3, over);
    });
    // Makes sure the drag really began; otherwise finding no copy after the close would prove
    // nothing.
    ASSERT_NE(sky::engine().scene()->findAny(DragMe::kCopyName), nullptr);
    keys({"escape"});
    skytest::runFrames(1);
    EXPECT_EQ(sky::engine().scene()->findAny(DragMe::kCopyName), nullptr);
    // The pointer was still down when the screen closed, so its release comes late, over the place
    // where Slot1 was.
    inInput([&] { ui.pointerUp(3, over); });
    EXPECT_EQ(slot(1).id, 0);
    EXPECT_EQ(sky::clock().timeScale(), 1.0f);
}

TEST_F(InLevelComboScreenTest, ResetInALevelEmptiesTheSlotsInsteadOfRestartingTheMission) {
    click("ComboScreenButton");
    drag("6", "Slot1");
    click("ResetButton");
    skytest::runFrames(2);
    EXPECT_EQ(sky::engine().activeSceneName(), "GamePlay");
    // Restarting the mission would end in a scene of the same name, so only the trace can show
    // that none was loaded.
    EXPECT_TRUE(lines("scene").empty());
    EXPECT_EQ(slot(1).id, 0);
    EXPECT_EQ(sky::clock().timeScale(), 0.0f) << "still on the screen";
}

TEST_F(InLevelComboScreenTest, ConfirmWithAnEmptySlotKeepsTheLevelFrozen) {
    click("ComboScreenButton");
    // One slot of four is filled, which is still refused: the message appears, time stands still
    // and the store keeps "1234".
    drag("2", "Slot1");
    click("ConfirmButton");
    EXPECT_EQ(sky::clock().timeScale(), 0.0f);
    EXPECT_TRUE(shown("NoGoMsg"));
    EXPECT_EQ(stored(), "1234");
}

} // namespace
