// The canvas's scale rules on screens of many shapes, and layouts pinned to corners and edges.
#include <gtest/gtest.h>

#include <string>

#include "platform/Engine.h"
#include "platform/render/ScreenMetrics.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiRect.h"
#include "support/TestScene.h"

namespace sky {
namespace {

class UiScalingTest : public ::testing::Test {
protected:
    void SetUp() override { ScreenMetrics::reset(); }
    void TearDown() override {
        ScreenMetrics::reset();
        engine().resetAll();
    }
};

struct Screen {
    int width, height;
    std::string name() const { return std::to_string(width) + "x" + std::to_string(height); }
};

TEST_F(UiScalingTest, EachRuleScalesTheReferenceResolutionToTheScreen) {
    struct Case {
        Screen screen;
        UiScaleRule rule;
        float scale;
    };
    const Case cases[] = {
        {{1280, 720}, UiScaleRule::Expand, 1},       {{1920, 1080}, UiScaleRule::Expand, 1.5f},
        {{1024, 768}, UiScaleRule::Expand, 0.8f},    {{1024, 768}, UiScaleRule::Shrink, 768.0f / 720},
        {{2560, 1080}, UiScaleRule::Expand, 1.5f},   {{2560, 1080}, UiScaleRule::Shrink, 2},
        {{720, 1280}, UiScaleRule::Expand, 0.5625f}, {{720, 1280}, UiScaleRule::Shrink, 1280.0f / 720},
        {{1920, 1080}, UiScaleRule::MatchWidthOrHeight, 1.5f},
    };
    UiCanvas* canvas = nullptr;
    skytest::loadScene([&](Scene& s) { canvas = UiBuilder::canvas(s, "Canvas").getComponent<UiCanvas>(); });
    for (const Case& c : cases) {
        ScreenMetrics::setSize(c.screen.width, c.screen.height);
        canvas->scaleRule = c.rule;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5) << c.screen.name() << " rule " << static_cast<int>(c.rule);
    }
}

// A HUD as the game lays it out: a stick pinned to the bottom-left corner, a button to the
// top-right one, a bar along the top edge and a dialog in the middle, at the reference
// resolution's scale. On every shape the pinned parts keep their margins to their corners (scaled
// with the canvas), and the whole reference rectangle stays on screen, so nothing is cut off.
TEST_F(UiScalingTest, PinnedElementsKeepTheirCornersAndNothingLeavesTheScreen) {
    const Screen screens[] = {{1280, 720}, {1024, 768}, {800, 600}, {1920, 1080}, {2560, 1080}, {1280, 1024}, {720, 1280}};
    UiRect *stick = nullptr, *pause = nullptr, *bar = nullptr, *dialog = nullptr, *reference = nullptr;
    skytest::loadScene([&](Scene& s) {
        Entity& canvas = UiBuilder::canvas(s, "Canvas");
        stick = UiBuilder::element(canvas, "Stick", {0, 0}, {240, 240}).getComponent<UiRect>();
        stick->pin({0, 0}, {50, 50}, {240, 240});
        pause = UiBuilder::element(canvas, "Pause", {0, 0}, {90, 90}).getComponent<UiRect>();
        pause->pin({1, 1}, {-15, -15}, {90, 90});
        bar = UiBuilder::element(canvas, "Bar", {0, 0}, {160, 120}).getComponent<UiRect>();
        bar->pin({0.5f, 1}, {0, -20}, {160, 120});
        dialog = UiBuilder::element(canvas, "Dialog", {0, 0}, {680, 460}).getComponent<UiRect>();
        reference = UiBuilder::element(canvas, "Reference", {0, 0}, {1280, 720}).getComponent<UiRect>();
    });
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name());
        ScreenMetrics::setSize(screen.width, screen.height);
        const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
        const float k = stick->scaleFactor();
        const ScreenRect st = stick->screenRect(), pa = pause->screenRect(), ba = bar->screenRect();
        EXPECT_NEAR(st.x, 50 * k, 1e-3);
        EXPECT_NEAR(st.y, 50 * k, 1e-3);
        EXPECT_NEAR(st.width, 240 * k, 1e-3);
        EXPECT_NEAR(w - pa.max().x, 15 * k, 1e-3);
        EXPECT_NEAR(h - pa.max().y, 15 * k, 1e-3);
        EXPECT_NEAR(ba.centre().x, w / 2, 1e-3);
        EXPECT_NEAR(h - ba.max().y, 20 * k, 1e-3);
        EXPECT_NEAR(dialog->screenRect().centre().x, w / 2, 1e-3);
        EXPECT_NEAR(dialog->screenRect().centre().y, h / 2, 1e-3);
        const ScreenRect ref = reference->screenRect();
        EXPECT_GE(ref.x, -1e-3f);
        EXPECT_GE(ref.y, -1e-3f);
        EXPECT_LE(ref.max().x, w + 1e-3f);
        EXPECT_LE(ref.max().y, h + 1e-3f);
        // One side of the screen is filled exactly: the canvas is no smaller than it must be.
        EXPECT_TRUE(std::abs(ref.width - w) < 1e-2f || std::abs(ref.height - h) < 1e-2f);
    }
}

} // namespace
} // namespace sky
