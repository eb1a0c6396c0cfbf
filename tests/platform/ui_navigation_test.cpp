// Keyboard and gamepad focus: layers own the input while on top, Tab and the arrows move the focus
// inside the top one, Return and Space press it, Escape presses its cancel button, and shortcut
// keys click buttons that can take input. Keys arrive as engine keys, as devices and scripts send.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/render/ScreenMetrics.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiLayer.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSlider.h"
#include "support/TestScene.h"

namespace sky {
namespace {

// Presses the keys in one frame's input phase, in order, then lets go of them.
void tapKeys(const std::vector<std::string>& keys) {
    // The lambda refers to the caller's key list, so it may stay installed only while this
    // function runs.
    engine().pollInput = [&] {
        for (const std::string& k : keys) engine().input.pressKey(k);
    };
    // All keys go down within this single frame and stay down through it, so in {"left shift",
    // "tab"} the shift is still held when Tab is handled.
    skytest::runFrames(1);
    // Cleared before returning; otherwise the next frame would press the keys again through a
    // reference to a list that may be gone.
    engine().pollInput = nullptr;
    // Released so that a later tap of the same key counts as a new press.
    for (const std::string& k : keys) engine().input.releaseKey(k);
}

// A menu layer laid out as
//        Play
//      Options  Credits
//        Quit
// over a button that belongs to no layer. Every click is counted by button name.
class UiNavigationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ScreenMetrics::reset();
        skytest::loadScene([this](Scene& s) {
            Entity& canvas = UiBuilder::canvas(s, "Canvas");
            // It hangs on the canvas, not under the menu, and lies below the menu's 900 by 500
            // area, so what blocks it is the layer and not an overlap.
            behind = &button(canvas, "Behind", {-500, -300});
            behind->shortcutKeys = {"p"};
            menu = &UiBuilder::element(canvas, "Menu", {0, 0}, {900, 500});
            layer = &menu->addComponent<UiLayer>();
            // The order of these four calls is the Tab order the tests rely on: Play, Options,
            // Credits, Quit.
            button(*menu, "Play", {0, 100});
            button(*menu, "Options", {0, 0});
            button(*menu, "Credits", {300, 0});
            button(*menu, "Quit", {0, -100});
        });
    }
    // The click handlers hold a pointer to this fixture, so the scene must not outlive it in the
    // shared engine.
    void TearDown() override { engine().resetAll(); }

    UiButton& button(Entity& parent, const std::string& name, Vec2 at) {
        UiButton& b = UiBuilder::button(parent, name, at, {200, 60}, name);
        // The name is captured by value because the handler outlives this call. An entry appears
        // in the map on a button's first click, so an empty map means that nothing was clicked.
        b.onClick.bindFunction([this, name] { ++clicks[name]; });
        return b;
    }
    // The lookup result is dereferenced unchecked, so the path must name an existing entity.
    Entity& named(const std::string& path) { return *engine().scene()->findAny(path); }
    UiInput& input() { return *UiInput::current(); }
    std::string focusName() {
        UiSelectable* f = input().focused();
        // A null focus becomes "none", so tests can compare names without a separate null check.
        return f ? f->entity().name : "none";
    }

    Entity* menu = nullptr;
    UiLayer* layer = nullptr;
    UiButton* behind = nullptr;
    std::map<std::string, int> clicks;
};

TEST_F(UiNavigationTest, TabAndArrowsMoveTheFocusInsideTheLayer) {
    struct Case {
        const char* from;
        std::vector<std::string> keys;
        const char* to;
    };
    // Arrow rows follow from the layout in SetUp. Credits at (300, 0) has nothing straight below
    // it, yet Down still reaches Quit at (0, -100), the one button lower down.
    const Case cases[] = {
        {"Play", {"tab"}, "Options"},
        {"Credits", {"tab"}, "Quit"},
        {"Quit", {"tab"}, "Play"},                    // Tab wraps round
        {"Play", {"left shift", "tab"}, "Quit"},      // Shift+Tab goes back
        {"Play", {"down"}, "Options"},
        {"Options", {"right"}, "Credits"},
        {"Credits", {"left"}, "Options"},
        {"Options", {"up"}, "Play"},
        {"Options", {"down"}, "Quit"},                // in line beats closer off to the side
        {"Credits", {"down"}, "Quit"},
        {"Play", {"up"}, "Play"},                     // nothing that way: the focus stays
        {"Quit", {"down"}, "Quit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " then " + c.keys.back());
        // The focus is set anew for each row, so no row depends on where the one before it ended.
        input().setSelected(&named(std::string("Menu/") + c.from));
        tapKeys(c.keys);
        EXPECT_EQ(focusName(), c.to);
    }
    EXPECT_TRUE(clicks.empty()) << "moving the focus presses nothing";
}

TEST_F(UiNavigationTest, TheTopLayerFocusesItsFirstUsableControlAndSkipsTheOthers) {
    // The layer hands out focus during a frame, so one has to run before the focus is read.
    skytest::runFrames(1);
    EXPECT_EQ(focusName(), "Play") << "the first built, with no first selected set";

    named("Menu/Play").getComponent<UiButton>()->setInteractable(false);
    named("Menu/Options").setActive(false);
    // The first choice points at the disabled Play on purpose. Options, next in order, is hidden,
    // which leaves Credits.
    layer->firstSelected = Ref<UiSelectable>(named("Menu/Play").getComponent<UiButton>());
    skytest::runFrames(1);
    EXPECT_EQ(focusName(), "Credits") << "a disabled first selected gives way to the Tab order";
    // Going back from Credits passes the hidden Options and the disabled Play, then wraps to Quit.
    // The Tab that follows wraps forward over the same two.
    tapKeys({"left shift", "tab"});
    EXPECT_EQ(focusName(), "Quit") << "disabled and hidden controls are skipped";
    tapKeys({"tab"});
    EXPECT_EQ(focusName(), "Credits");

    // A card whose only button is usable later (an advert's close button).
    for (auto* name : {"Menu/Credits", "Menu/Quit"}) named(name).getComponent<UiButton>()->setInteractable(false);
    skytest::runFrames(1);
    EXPECT_EQ(focusName(), "none");
    named("Menu/Play").getComponent<UiButton>()->setInteractable(true);
    skytest::runFrames(1);
    EXPECT_EQ(focusName(), "Play") << "focus comes as soon as a control can take it";

    menu->setActive(false);
    skytest::runFrames(1);
    EXPECT_EQ(focusName(), "none") << "without a layer nothing has keyboard focus";
    tapKeys({"return"});
    EXPECT_TRUE(clicks.empty()) << "Return presses no button outside a layer";
}

TEST_F(UiNavigationTest, SubmitKeysPressTheFocusAndTheBackKeyPressesTheCancelButton) {
    struct Case {
        const char* key;
        bool withCancel;
        const char* clicked;   // nullptr: nothing
    };
    const Case cases[] = {
        {"return", false, "Options"}, {"space", false, "Options"}, {"keypad enter", false, "Options"},
        {"escape", true, "Quit"},     {"escape", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.withCancel ? " with a cancel button" : ""));
        // Counts are cleared per row because the comparison below covers the whole map: one click
        // on the expected button and none elsewhere.
        clicks.clear();
        // The layer is shared by the rows, so an empty reference is assigned to drop the cancel
        // button of an earlier row.
        layer->cancelButton = c.withCancel ? Ref<UiButton>(named("Menu/Quit").getComponent<UiButton>()) : Ref<UiButton>();
        // With the focus on Options, a click on Quit can come from the cancel button but not from
        // the focused control.
        input().setSelected(&named("Menu/Options"));
        tapKeys({c.key});
        // The extra parentheses keep the macro from splitting its argument at the comma inside the
        // map's template list.
        if (c.clicked) EXPECT_EQ(clicks, (std::map<std::string, int>{{c.clicked, 1}}));
        else EXPECT_TRUE(clicks.empty());
    }
    layer->cancelButton = Ref<UiButton>(named("Menu/Quit").getComponent<UiButton>());
    named("Menu/Quit").getComponent<UiButton>()->setInteractable(false);
    clicks.clear();
    tapKeys({"escape"});
    EXPECT_TRUE(clicks.empty()) << "a cancel button that is not usable yet is not pressed";
}

TEST_F(UiNavigationTest, OnlyTheTopLayerTakesPointersKeysAndShortcuts) {
    // A small card over the menu, drawing nothing over the menu's buttons.
    Entity& canvas = named("Canvas");
    // The card spans 250 to 350 vertically and the menu ends at 250, so no menu button lies under
    // it.
    Entity& card = UiBuilder::element(canvas, "Card", {0, 300}, {300, 100});
    card.addComponent<UiLayer>();
    button(card, "Close", {0, 0});
    // Play now shares its key with Behind, so a shortcut leaking past the top layer would be
    // counted under one of the two names.
    named("Menu/Play").getComponent<UiButton>()->shortcutKeys = {"p"};
    skytest::runFrames(1);
    EXPECT_EQ(focusName(), "Close");

    // A refused click returns a result that converts to false and names the blocking layer's
    // entity in its reason.
    UiActionResult blocked = input().click(named("Menu/Options"));
    EXPECT_FALSE(blocked);
    EXPECT_NE(blocked.reason.find("covered by Canvas/Card"), std::string::npos) << blocked.reason;
    const Vec2 options = named("Menu/Options").getComponent<UiRect>()->screenCentre();
    input().pointerDown(1, options);
    input().pointerUp(1, options);
    tapKeys({"return"});
    tapKeys({"p"});
    // The single click on Close comes from Return, which presses the card's focused button. The
    // press on Options and the "p" must add nothing.
    EXPECT_EQ(clicks, (std::map<std::string, int>{{"Close", 1}})) << "the menu below gets nothing";
    EXPECT_TRUE(input().overUi({20, 20})) << "the open layer owns the whole screen";

    card.setActive(false);
    skytest::runFrames(1);
    EXPECT_EQ(focusName(), "Play") << "the menu is on top again";
    // Both buttons answer to "p", but the menu is the top layer now, so Play gets it and Behind
    // stays at zero.
    tapKeys({"p"});
    EXPECT_EQ(clicks["Play"], 1) << "a shortcut in the top layer";
    EXPECT_EQ(clicks["Behind"], 0);

    // Play is hidden along with the menu, which leaves Behind to answer the key.
    menu->setActive(false);
    tapKeys({"p"});
    EXPECT_EQ(clicks["Behind"], 1) << "with no layer open, any button's shortcut works";
}

TEST_F(UiNavigationTest, KeysOfOneFrameActInTheOrderTheyWerePressed) {
    input().setSelected(&named("Menu/Play"));
    // The focus goes from Play to Options to Credits before Return arrives. Handling Return ahead
    // of the Tabs would count Play instead.
    tapKeys({"tab", "tab", "return"});
    EXPECT_EQ(clicks, (std::map<std::string, int>{{"Credits", 1}}));
}

TEST_F(UiNavigationTest, ArrowsAlongAFocusedSliderChangeItsValue) {
    // Built after SetUp but under the menu, so it belongs to the same layer, directly below Quit.
    UiSlider& slider = UiBuilder::element(*menu, "Volume", {0, -200}, {300, 40}).addComponent<UiSlider>();
    slider.setValue(0.5f);
    input().setSelected(&slider.entity());
    tapKeys({"right"});
    tapKeys({"right"});
    // An arrow along the slider moves it by a tenth: 0.5 plus two steps is 0.7, and one step back
    // gives 0.6.
    EXPECT_NEAR(slider.value(), 0.7f, 1e-5f);
    tapKeys({"left"});
    EXPECT_NEAR(slider.value(), 0.6f, 1e-5f);
    tapKeys({"up"});
    EXPECT_EQ(focusName(), "Quit") << "across the slider the arrows move the focus";
}

} // namespace
} // namespace sky
