/*
 * Checks scene loading, the clock and input on the engine itself, driving single frames with a
 * chosen length. The pollInput hook runs inside a frame, so the tests use it to act at that point:
 * to request a load or to press buttons. It captures by reference and the engine outlives the
 * test, so it is reset to null afterwards.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "support/TestScene.h"

using namespace sky;

namespace {
// Static state that belongs to no scene, so a scene change must leave its value alone.
struct GameWide {
    static inline int loads = 0;
};
} // namespace

TEST(Scenes, LoadReplacesAtEndOfFrameAndStaticStateSurvives) {
    Engine& e = engine();
    e.resetAll();
    e.trace.openInMemory();
    e.registerScene("Menu", 1, [](Scene& s) {
        s.createEntity("MenuRoot");
        GameWide::loads++;
    });
    e.registerScene("Splash", 0, [](Scene& s) { s.createEntity("SplashRoot"); });
    // Outside a frame the load takes effect at once: Splash is active before any frame has run.
    ASSERT_TRUE(e.loadScene(0));
    EXPECT_EQ(e.activeSceneName(), "Splash");
    e.frame(skytest::kFrame);
    GameWide::loads = 5;
    std::shared_ptr<SceneLoad> op;
    bool doneDuringFrame = true;
    e.pollInput = [&] {
        // Requested while the frame is running, so the old scene stays until the frame is over and
        // isDone is still false on the next line.
        op = e.loadSceneAsync("Menu");
        doneDuringFrame = op->isDone;
    };
    e.frame(skytest::kFrame);
    e.pollInput = nullptr;
    EXPECT_FALSE(doneDuringFrame) << "a load requested in a frame waits for its end";
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(e.activeSceneName(), "Menu");
    EXPECT_EQ(e.activeSceneIndex(), 1);
    // 5 was set before the load and Menu's builder added one. A reset of static state would have
    // given 1.
    EXPECT_EQ(GameWide::loads, 6);
    EXPECT_NE(e.scene()->find("MenuRoot"), nullptr);
    // An unknown name is reported as false and leaves the current scene in place.
    EXPECT_FALSE(e.loadScene("NoSuchScene"));
    EXPECT_EQ(e.activeSceneName(), "Menu");
    // One line for each of the two loads at least; the assert guards the index below, where the
    // second line is Menu's.
    ASSERT_GE(e.trace.memoryLines().size(), 2u);
    EXPECT_NE(e.trace.memoryLines()[1].find("\"type\":\"scene\",\"name\":\"Menu\",\"index\":1"), std::string::npos);
    e.trace.close();
}

TEST(ClockTest, FixedStepsAreCappedAndTimeScaleScalesThem) {
    Engine& e = engine();
    skytest::loadScene([](Scene&) {});
    e.frame(1.0);   // a long hitch is clamped, and so is the number of steps
    EXPECT_NEAR(e.clock.time(), Clock::kMaxFrameDelta, 1e-6);
    int steps = 0;
    e.clock.setTimeScale(1);
    for (int i = 0; i < 50; ++i) {
        e.clock.beginFrame(0.02);
        steps += e.clock.takeFixedSteps();
    }
    // 50 frames of 0.02 s make one second of scaled time.
    EXPECT_GE(steps, 50);
    e.clock.setTimeScale(0);
    e.clock.beginFrame(0.5);
    EXPECT_EQ(e.clock.takeFixedSteps(), 0);
    EXPECT_EQ(e.clock.deltaTime(), 0.0f);
    // Scale zero stops scaled time and fixed steps, but unscaled time moves on.
    EXPECT_GT(e.clock.unscaledDeltaTime(), 0.0f);
}

TEST(Input, ButtonsAndKeysAreDownForOneFrame) {
    Engine& e = engine();
    skytest::loadScene([](Scene&) {});
    e.pollInput = [&] {
        // Presses in the second frame only, so the first frame checks the state before any press.
        if (e.clock.frameCount() == 2) {
            e.input.pressButton("Jump");
            e.input.pressKey("escape");
        }
    };
    e.frame(skytest::kFrame);
    EXPECT_FALSE(e.input.buttonDown("Jump"));
    e.frame(skytest::kFrame);
    EXPECT_TRUE(e.input.buttonDown("Jump"));
    EXPECT_TRUE(e.input.keyDown("escape"));
    e.frame(skytest::kFrame);
    EXPECT_FALSE(e.input.buttonDown("Jump"));
    // The button is still held: button stays true until the release, while buttonDown was true for
    // one frame only.
    EXPECT_TRUE(e.input.button("Jump"));
    // Code pressing mid-frame counts from the next frame.
    e.input.releaseButton("Jump");
    e.frame(skytest::kFrame);
    EXPECT_TRUE(e.input.buttonUp("Jump"));
    e.pollInput = nullptr;
}
