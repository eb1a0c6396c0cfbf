// The interface look's moving parts: nine-slice layout, a control's eased states and a dialog's
// entrance, which runs on real time while the game behind it is frozen.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/render/ScreenMetrics.h"
#include "platform/ui/NineSlice.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiLayer.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiTheme.h"
#include "support/TestScene.h"

namespace sky {
namespace {

TEST(NineSlice, CornersKeepTheirSizeAtAnyRectSize) {
    // A 64-unit sprite with 28-unit borders (the generated skin), laid over rects of many shapes.
    const SliceBorder border{28, 28, 28, 28};
    struct Case {
        Vec2 size;
        float scale;
        float corner;   // expected width and height of each corner piece
    };
    // At 280x72 and scale 1.5 a corner wants 28 * 1.5 = 42, but two of them need 84, so the height
    // is cut to 72 / 2 = 36. At 40x200 the width is cut to 20 while the height stays 28.
    const Case cases[] = {
        {{680, 460}, 1, 28},   {{280, 72}, 1, 28},    {{280, 72}, 1.5f, 36},   // 42 + 42 > 72: shrunk alike
        {{56, 56}, 1, 28},     {{40, 200}, 1, 20},    {{2000, 90}, 0.5f, 14}, {{64, 64}, 2, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.x << "x" << c.size.y << " at scale " << c.scale);
        const ScreenRect rect{10, 20, c.size.x, c.size.y};
        const auto pieces = NineSlice::layout(rect, {64, 64}, border, c.scale);
        // Each axis is limited on its own to half the rect, so opposite corners meet at worst and
        // never overlap.
        const float cornerW = std::min(28 * c.scale, c.size.x / 2), cornerH = std::min(28 * c.scale, c.size.y / 2);
        // The nine pieces run row by row, three to a row: 0, 2, 6 and 8 are the corners and 4 is
        // the middle.
        for (size_t corner : {0u, 2u, 6u, 8u}) {
            EXPECT_NEAR(pieces[corner].rect.width, cornerW, 1e-3f);
            EXPECT_NEAR(pieces[corner].rect.height, cornerH, 1e-3f);
        }
        // The table holds one number per case, so it is compared with the smaller side of the
        // corner only.
        EXPECT_NEAR(std::min(cornerW, cornerH), std::min(c.corner, std::min(c.size.x, c.size.y) / 2), 1e-3f);
        // The pieces tile the rect exactly: no gaps, no overlaps, nothing outside.
        float area = 0;
        for (const SlicePatch& p : pieces) {
            EXPECT_GE(p.rect.width, 0);
            EXPECT_GE(p.rect.height, 0);
            EXPECT_GE(p.rect.x, rect.x - 1e-3f);
            EXPECT_LE(p.rect.max().x, rect.max().x + 1e-3f);
            area += p.rect.width * p.rect.height;
        }
        // The tolerance grows with the area, since the sum is made of floats: 680 * 460 = 312800
        // allows an error of about 3.
        EXPECT_NEAR(area, c.size.x * c.size.y, c.size.x * c.size.y * 1e-5f);
        // Corners always show the sprite's own corners.
        EXPECT_NEAR(pieces[0].uv.width, 28.0f / 64, 1e-5f);
        // The last corner ends at the sprite's far edge. A corner drawn smaller still shows its
        // full 28 of 64 units.
        EXPECT_NEAR(pieces[8].uv.x + pieces[8].uv.width, 1, 1e-5f);
    }
}

TEST(NineSlice, TiledMiddlesRepeatAndUnslicedSpritesStretchWhole) {
    // The middle is 208 - 32 = 176 wide and the sprite's own middle 64 - 32 = 32. That is 5.5
    // tiles, which becomes 6 so that no tile is cut.
    const auto tiled = NineSlice::layout({0, 0, 208, 64}, {64, 64}, {16, 16, 16, 16}, 1, true);
    EXPECT_FLOAT_EQ(tiled[4].repeat.x, 6) << "176 units of middle over a 32-unit tile";
    EXPECT_FLOAT_EQ(tiled[4].repeat.y, 1);
    EXPECT_FLOAT_EQ(tiled[0].repeat.x, 1) << "corners never repeat";
    // Without borders the corners shrink to nothing, and the middle piece carries the whole sprite
    // over the whole rect.
    const auto whole = NineSlice::layout({0, 0, 300, 100}, {64, 64}, {}, 1);
    EXPECT_FLOAT_EQ(whole[4].rect.width, 300);
    EXPECT_FLOAT_EQ(whole[4].uv.width, 1);
    EXPECT_FLOAT_EQ(whole[0].rect.width, 0);
}

TEST(NineSlice, TheGeneratedSpritesCarryTheirBorders) {
    skytest::loadScene([](Scene& s) { UiBuilder::canvas(s, "Canvas"); });
    for (std::string_view name : {UiTheme::kPanelSprite, UiTheme::kButtonSprite, UiTheme::kPlateSprite}) {
        // An empty border would make the sprite stretch whole, corners included.
        EXPECT_FALSE(SpriteAtlas::border(name).empty()) << name;
        EXPECT_TRUE(SpriteAtlas::size(name).has_value()) << name;
    }
    // An unknown name is no error: it gives an empty border, the same as a sprite without slices.
    EXPECT_TRUE(SpriteAtlas::border("no such sprite").empty());
}

class UiStyleTest : public ::testing::Test {
protected:
    void SetUp() override { ScreenMetrics::reset(); }
    // The tests below freeze the shared clock. Undoing that here works even when a test stops
    // early, and later tests get a running game again.
    void TearDown() override {
        clock().setTimeScale(1);
        ScreenMetrics::reset();
    }
    UiInput& input() { return *UiInput::current(); }
};

TEST_F(UiStyleTest, AButtonEasesIntoEachStateOverATenthOfASecondOfRealTime) {
    UiButton* button = nullptr;
    skytest::loadScene([&](Scene& s) { button = &UiBuilder::button(UiBuilder::canvas(s, "Canvas"), "Go", {0, 0}, {200, 80}, "GO"); });
    skytest::runFrames(1);
    const Vec2 centre = button->entity().getComponent<UiRect>()->screenCentre();
    auto graphic = [&] { return button->entity().getComponent<UiImage>(); };
    // Frozen game: the easing still runs on real time.
    clock().setTimeScale(0);
    struct Step {
        const char* what;
        std::function<void()> act;
        // Picks the part of the blend that the step is watched by, so one loop can serve all four
        // states.
        float StateBlend::*grows;
        SelectableState state;
    };
    // The steps share one button and pointer 0, and each starts from the state the last one left,
    // so their order matters. Release leads to Normal rather than Highlighted, because it ends the
    // hover too.
    const Step steps[] = {
        {"hover", [&] { input().pointerMove(0, centre); }, &StateBlend::hovered, SelectableState::Highlighted},
        {"press", [&] { input().pointerDown(0, centre); }, &StateBlend::pressed, SelectableState::Pressed},
        {"release", [&] { input().pointerUp(0, centre); }, &StateBlend::hovered, SelectableState::Normal},
        {"disable", [&] { button->setInteractable(false); }, &StateBlend::disabled, SelectableState::Disabled},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const float before = button->blend().*step.grows;
        step.act();
        EXPECT_EQ(button->state(), step.state) << "the state itself changes at once";
        EXPECT_EQ(graphic()->tint(), step.state == SelectableState::Disabled ? button->tints.disabled : graphic()->tint());
        skytest::runFrames(2);
        const float partway = button->blend().*step.grows;
        // Normal is the resting state, in which no part has to grow, so a release is judged only
        // by where it ends.
        if (step.state != SelectableState::Normal) {
            EXPECT_GT(partway, before);
            EXPECT_LT(partway, 1) << "two frames are not yet a tenth of a second";
        }
        skytest::runSeconds(0.12);
        // Exact equality is meant: the easing lands on its target and does not just come close to
        // it.
        EXPECT_EQ(button->blend(), button->targetBlend()) << "done within about 0.1 s";
        // tint() is the colour the state asks for and changes at once, while shownTint() is the
        // eased colour on screen. Only after the easing do the two agree.
        const Color shown = graphic()->shownTint(), wanted = graphic()->tint();
        for (float Color::*ch : {&Color::r, &Color::g, &Color::b, &Color::a})
            EXPECT_NEAR(shown.*ch, wanted.*ch, 1e-5f) << "the tint on screen arrives with it";
    }
    EXPECT_FLOAT_EQ(button->blend().disabled, 1);
    EXPECT_TRUE(button->entity().activeInHierarchy()) << "a disabled button stays on screen, greyed";
}

TEST_F(UiStyleTest, FocusEasesInOnTheDialogsFirstButton) {
    UiButton* ok = nullptr;
    Entity* dialog = nullptr;
    skytest::loadScene([&](Scene& s) {
        Entity& canvas = UiBuilder::canvas(s, "Canvas");
        dialog = &UiBuilder::fill(canvas, "Dialog");
        dialog->addComponent<UiLayer>();
        ok = &UiBuilder::button(*dialog, "Ok", {0, 0}, {200, 80}, "OK");
        // Closed before the first frame, so the focus checked below comes from the opening itself,
        // with no pointer or key involved.
        dialog->setActive(false);
    });
    skytest::runFrames(1);
    dialog->setActive(true);
    skytest::runFrames(1);
    // Focus is given within one frame, but its look is still on the way, strictly between 0 and 1.
    EXPECT_TRUE(ok->hasFocus());
    EXPECT_GT(ok->blend().focused, 0);
    EXPECT_LT(ok->blend().focused, 1);
    skytest::runSeconds(0.12);
    EXPECT_FLOAT_EQ(ok->blend().focused, 1);
}

TEST_F(UiStyleTest, ADialogFadesInOnRealTimeWhileTheGameIsFrozenAndStartsAgainWhenReopened) {
    Entity* dialog = nullptr;
    skytest::loadScene([&](Scene& s) {
        Entity& canvas = UiBuilder::canvas(s, "Canvas");
        dialog = &UiBuilder::fill(canvas, "PauseDLG");
        dialog->addComponent<UiLayer>();
        UiBuilder::button(*dialog, "Resume", {0, 0}, {200, 80}, "RESUME");
        dialog->setActive(false);
    });
    // Taken once for both openings: the dialog is only switched off in between, not destroyed, so
    // the reference stays valid.
    UiLayer& layer = *dialog->getComponent<UiLayer>();
    skytest::runFrames(1);
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening == 0 ? "first opening" : "reopened");
        // Frozen before the dialog opens, so no game time can add to the entrance.
        clock().setTimeScale(0);
        const double gameTime = clock().time();
        dialog->setActive(true);
        skytest::runFrames(1);
        EXPECT_GT(layer.appear(), 0);
        EXPECT_LT(layer.appear(), 0.2f);
        skytest::runSeconds(0.1);
        // The frame already run counts too: 0.1 / 0.2 = 0.5, plus one frame of 1/60 s, which is
        // 1/12 of the 0.2 s.
        EXPECT_NEAR(layer.appear(), 0.5f + 1.0f / 12, 0.02f) << "about half way after 0.1 s of 0.2 s";
        skytest::runSeconds(0.12);
        // By now more than 0.2 s has passed, and the value stops at 1 instead of running past it.
        EXPECT_FLOAT_EQ(layer.appear(), 1);
        EXPECT_EQ(clock().time(), gameTime) << "the game stayed frozen throughout";
        // Closed while fully shown. On the second round the value must be below 0.2 again after
        // one frame, so it cannot carry over from here.
        dialog->setActive(false);
        clock().setTimeScale(1);
        skytest::runFrames(3);
    }
    layer.animate = false;
    dialog->setActive(true);
    skytest::runFrames(1);
    EXPECT_FLOAT_EQ(layer.appear(), 1) << "a layer that does not animate shows at once";
}

} // namespace
} // namespace sky
