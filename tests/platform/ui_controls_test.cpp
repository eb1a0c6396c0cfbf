// Images, texts, sliders, scroll views and the on-screen controls that feed the virtual input.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/Engine.h"
#include "platform/render/ScreenMetrics.h"
#include "platform/ui/CameraTouchArea.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiScrollView.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiText.h"
#include "platform/ui/VirtualButton.h"
#include "platform/ui/VirtualStick.h"
#include "support/TestScene.h"

namespace sky {
namespace {

// Builds a small scene for the control under test and drives it through setters or UiInput pointer
// calls, then checks what comes out: fill amounts, content offsets, trace lines, callbacks or
// virtual input axes and buttons. Pointers go in through the fixture's input(), while axes and
// buttons are read back from sky::input(). The engine and its trace are shared by the tests, so a
// scene has to be loaded before a pointer is sent.
class UiControlsTest : public ::testing::Test {
protected:
    // Screen metrics are static and outlive a test, so they are reset before pixel positions are
    // worked out from them.
    void SetUp() override { ScreenMetrics::reset(); }
    // This member hides sky::input() inside the tests, which is why the virtual input is written
    // with its namespace. The pointer is dereferenced unchecked, so a UiInput must exist by then.
    UiInput& input() { return *UiInput::current(); }
};

TEST_F(UiControlsTest, FillAmountClampsToTheUnitRange) {
    struct Case {
        float set;
        float expected;
    };
    // The last row computes its value as a progress fraction might: 250 * 0.01 is 2.5, which must
    // come back as 1.
    const Case cases[] = {{-0.5f, 0}, {0, 0}, {0.3f, 0.3f}, {1, 1}, {1.7f, 1}, {250.0f * 0.01f, 1}};
    UiImage image;
    for (const Case& c : cases) {
        image.setFillAmount(c.set);
        EXPECT_FLOAT_EQ(image.fillAmount(), c.expected) << "set " << c.set;
    }
    // A value strictly between the limits is set first, so a NaN that was clamped to 0 or 1
    // instead of refused would show up.
    image.setFillAmount(0.4f);
    image.setFillAmount(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(image.fillAmount(), 0.4f) << "a NaN is refused";
}

TEST_F(UiControlsTest, TextChangesAreTracedOnlyWhenTheStringReallyChanges) {
    UiText* text = nullptr;
    skytest::loadScene([&](Scene& s) {
        Entity& canvas = UiBuilder::canvas(s, "HUD");
        text = &UiBuilder::text(canvas, "Score", {0, 0}, {200, 40}, "0");
        text->setText("built");   // while building: not traced
    });
    // Opened after the scene has loaded, so the lines counted below can come from the three calls
    // that follow.
    engine().trace.openInMemory();
    text->setText("10");
    text->setText("10");
    text->setText("20");
    const auto& lines = engine().trace.memoryLines();
    // Three calls give two lines because the second repeats "10". The assertion ends the test on a
    // wrong count, before lines[0] and lines[1] are read.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find(R"("type":"text","object":"HUD/Score","value":"10")"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find(R"("value":"20")"), std::string::npos) << lines[1];
    engine().trace.close();
}

TEST_F(UiControlsTest, SliderValueDrivesItsFillAndFollowsThePointer) {
    UiSlider* slider = nullptr;
    UiImage* fill = nullptr;
    UiRect* fillRect = nullptr;
    skytest::loadScene([&](Scene& s) {
        Entity& canvas = UiBuilder::canvas(s, "Canvas");
        UiImage& track = UiBuilder::image(canvas, "Progress", {0, 0}, {400, 40});
        fill = &UiBuilder::image(track.entity(), "Fill", {0, 0}, {0, 0});
        // The fill is a child lying on the track that carries the slider; it must not catch the
        // press meant for that track.
        fill->raycastTarget = false;
        fill->kind = ImageKind::Filled;
        fillRect = fill->entity().getComponent<UiRect>();
        slider = &track.entity().addComponent<UiSlider>();
        // One value drives both references: the image's fill amount and the rectangle's right
        // anchor. At 0.25 both must read 0.25.
        slider->fillImage = Ref<UiImage>(fill);
        slider->fillRect = Ref<UiRect>(fillRect);
    });
    // Starts outside the slider's 0 to 1 range, so a callback that never ran cannot pass for a
    // reported value.
    float reported = -1;
    slider->onValueChanged.bindFunction([&](float v) { reported = v; });
    slider->setValue(0.25f);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.25f);
    EXPECT_FLOAT_EQ(fillRect->anchorMax.x, 0.25f);
    EXPECT_FLOAT_EQ(reported, 0.25f);
    slider->setValue(3);
    EXPECT_FLOAT_EQ(slider->value(), 1);

    // Pressing at three quarters of the track moves the value there.
    const ScreenRect r = slider->entity().getComponent<UiRect>()->screenRect();
    // The value stands at 1 after the clamp, so reading 0.75 proves that the press moved it.
    input().pointerDown(1, {r.x + r.width * 0.75f, r.centre().y});
    input().pointerUp(1, {r.x + r.width * 0.75f, r.centre().y});
    EXPECT_NEAR(slider->value(), 0.75f, 1e-4);
    slider->setInteractable(false);
    // The centre would set 0.5 on a working slider; staying at 0.75 shows that the press was
    // ignored.
    input().pointerDown(1, r.centre());
    input().pointerUp(1, r.centre());
    EXPECT_NEAR(slider->value(), 0.75f, 1e-4) << "a locked slider ignores the pointer";
}

TEST_F(UiControlsTest, ScrollViewNormalisedPositionMovesTheContent) {
    UiScrollView* view = nullptr;
    UiRect* content = nullptr;
    skytest::loadScene([&](Scene& s) {
        Entity& canvas = UiBuilder::canvas(s, "Canvas");
        Entity& viewport = UiBuilder::image(canvas, "List", {0, 0}, {300, 200}).entity();
        viewport.getComponent<UiRect>()->clipsChildren = true;
        content = &viewport.scene().createEntity("Content", &viewport.transform()).addComponent<UiRect>();
        // Both anchors lie on the viewport's top edge and the pivot is the content's top. An
        // anchored y of 0 therefore lines the tops up, a positive y moves the content up, and
        // sizeDelta.y is its full height.
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        content->pivot = {0.5f, 1};
        content->sizeDelta = {0, 600};   // 400 units more than the viewport
        view = &viewport.addComponent<UiScrollView>();
        view->content = Ref<UiRect>(content);
    });
    EXPECT_NEAR(view->verticalNormalizedPosition(), 1, 1e-5) << "content top at the viewport top";
    // Position 1 is the top and 0 the bottom. The content is 600 high in a 200 viewport, so the
    // bottom lies at an offset of 600 - 200 = 400.
    view->setVerticalNormalizedPosition(0);
    EXPECT_NEAR(content->anchoredPosition.y, 400, 1e-3);
    view->setVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(view->verticalNormalizedPosition(), 0.5f, 1e-5);

    // Dragging the list up by 100 pixels shows later entries.
    const Vec2 c = view->entity().getComponent<UiRect>()->screenCentre();
    // From an offset of 200, a drag of 100 gives 300, and 1 - 300 / 400 = 0.25. Losing the travel
    // spent on recognising the drag would leave a larger value.
    input().pointerDown(3, c);
    input().pointerMove(3, c + Vec2(0, 50));
    input().pointerMove(3, c + Vec2(0, 100));
    input().pointerUp(3, c + Vec2(0, 100));
    EXPECT_NEAR(view->verticalNormalizedPosition(), 0.25f, 1e-4) << "the content follows the whole travel";
}

TEST_F(UiControlsTest, StickWritesMovementAxesWhileHeldAndZeroOnRelease) {
    VirtualStick* stick = nullptr;
    skytest::loadScene([&](Scene& s) {
        Entity& canvas = UiBuilder::canvas(s, "Controls");
        UiImage& pad = UiBuilder::image(canvas, "Joystick", {-400, -200}, {200, 200});
        stick = &pad.entity().addComponent<VirtualStick>();
        // Deflection is the pointer's offset from the centre divided by this radius, so 50 pixels
        // to the right reads 0.5.
        stick->radius = 100;
    });
    const Vec2 c = stick->entity().getComponent<UiRect>()->screenCentre();
    // The press alone already deflects the stick; no move and no engine frame is needed before the
    // axes are read.
    input().pointerDown(4, c + Vec2(50, 0));
    EXPECT_FLOAT_EQ(sky::input().axis("Horizontal"), 0.5f);
    EXPECT_FLOAT_EQ(sky::input().axis("Vertical"), 0);
    // An offset of 300 over a radius of 100 would be 3. The next move, (-30, -40), is 50 long and
    // within the radius, so it passes through unscaled.
    input().pointerMove(4, c + Vec2(0, 300));
    EXPECT_FLOAT_EQ(sky::input().axis("Vertical"), 1) << "limited to full deflection";
    input().pointerMove(4, c + Vec2(-30, -40));
    EXPECT_NEAR(sky::input().axis("Horizontal"), -0.3f, 1e-5);
    EXPECT_NEAR(sky::input().axis("Vertical"), -0.4f, 1e-5);
    // Released at the same offset as the last move, so the zeros come from letting go and not from
    // the position.
    input().pointerUp(4, c + Vec2(-30, -40));
    EXPECT_EQ(sky::input().axis("Horizontal"), 0);
    EXPECT_EQ(sky::input().axis("Vertical"), 0);
}

TEST_F(UiControlsTest, CameraAreaWritesDeltasOnlyInFramesWithMovement) {
    Entity* area = nullptr;
    skytest::loadScene([&](Scene& s) {
        Entity& canvas = UiBuilder::canvas(s, "Controls");
        UiImage& pad = UiBuilder::image(canvas, "TouchPad", {300, 0}, {600, 700});
        // A fully transparent pad must still receive the pointer.
        pad.color.a = 0;
        pad.entity().addComponent<CameraTouchArea>();
        area = &pad.entity();
    });
    const Vec2 c = area->getComponent<UiRect>()->screenCentre();
    // Moves come in during a frame's input phase, as the app sends them.
    engine().pollInput = [&] {
        // Frame 1 sends nothing, and neither does frame 5, where the finger rests while still
        // down.
        switch (clock().frameCount()) {
        case 2: input().pointerDown(9, c); break;
        case 3: input().pointerMove(9, c + Vec2(20, 0)); break;   // past the threshold: the drag begins
        case 4: input().pointerMove(9, c + Vec2(60, -10)); break;
        case 6: input().pointerUp(9, c + Vec2(60, -10)); break;
        default: break;
        }
    };
    std::vector<float> xs, ys;
    // Axes are sampled after each frame, so index i holds frame i + 1.
    for (int i = 0; i < 6; ++i) {
        engine().frame(skytest::kFrame);
        xs.push_back(sky::input().axis("Mouse X"));
        ys.push_back(sky::input().axis("Mouse Y"));
    }
    // Frames 1..6: idle, press, first drag move, second move, still, release.
    EXPECT_EQ(xs[1], 0) << "a press alone turns nothing";
    // The axis gets a tenth of the pixels moved: 20 gives 2, including the part that crossed the
    // threshold. The next move runs from 20 to 60, so it gives 4; measuring from the press would
    // give 6.
    EXPECT_FLOAT_EQ(xs[2], 2.0f);
    EXPECT_FLOAT_EQ(xs[3], 4.0f);
    EXPECT_FLOAT_EQ(ys[3], -1.0f);
    EXPECT_EQ(xs[4], 0) << "a still finger turns nothing";
    EXPECT_EQ(xs[5], 0);
}

TEST_F(UiControlsTest, VirtualButtonHoldsItsNamedButtonAcrossPointers) {
    VirtualButton* jump = nullptr;
    int presses = 0, releases = 0;
    skytest::loadScene([&](Scene& s) {
        Entity& canvas = UiBuilder::canvas(s, "Controls");
        jump = &UiBuilder::image(canvas, "Jump", {500, -250}, {120, 120}).entity().addComponent<VirtualButton>();
        jump->buttonName = "Jump";
    });
    jump->onPressed.bindFunction([&] { ++presses; });
    jump->onReleased.bindFunction([&] { ++releases; });
    const Vec2 c = jump->entity().getComponent<UiRect>()->screenCentre();
    input().pointerDown(1, c);
    // Ten pixels off the centre is still inside the 120 by 120 button, so two pointers now hold
    // it.
    input().pointerDown(2, c + Vec2(10, 10));
    EXPECT_TRUE(sky::input().button("Jump"));
    input().pointerUp(1, c);
    EXPECT_TRUE(sky::input().button("Jump")) << "the second finger still holds it";
    // Pointer 2 is still down here, so switching the entity off has to release the named button by
    // itself.
    jump->entity().setActive(false);
    EXPECT_FALSE(sky::input().button("Jump")) << "switching the button off lets go";
    input().pointerUp(2, c + Vec2(10, 10));
    // The second finger adds no press, and its late pointerUp after the deactivation adds no
    // second release.
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 1);
}

} // namespace
} // namespace sky
