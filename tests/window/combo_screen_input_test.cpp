// The combo screen from the window's devices: a mouse drag of a move icon onto a slot, spread over
// frames as a hand moves it, and the gamepad's d-pad and A picking a move up and putting it down.
// SDL events are filled in by hand, no window is needed.
#include <gtest/gtest.h>

#include <SDL.h>

#include "app/gl/DeviceInput.h"
#include "combat/DragMe.h"
#include "combat/DropMe.h"
#include "content/Scenes.h"
#include "platform/Engine.h"
#include "platform/render/ScreenMetrics.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiRect.h"
#include "support/TestScene.h"

namespace sky::app {
namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr float kDt = 1.0f / 60.0f;

class ComboScreenInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ScreenMetrics::reset();
        engine().resetAll();
        content::registerScenes();
        engine().loadScene("ComboSelection");
        skytest::runFrames(1);
        engine().pollInput = [this] { device.apply(1.0f, kWidth, kHeight, kDt); };
    }
    void TearDown() override {
        engine().pollInput = nullptr;
        engine().resetAll();
        ScreenMetrics::reset();
    }
    void frame(std::initializer_list<SDL_Event> events) {
        for (const SDL_Event& e : events) device.queue(e);
        skytest::runFrames(1);
    }
    // Window coordinates (y down) of an element's centre.
    static SDL_Point at(const std::string& name) {
        const Vec2 c = engine().scene()->find(name)->getComponent<UiRect>()->screenCentre();
        return {static_cast<int>(c.x), static_cast<int>(static_cast<float>(kHeight) - c.y)};
    }
    static SDL_Event mouse(Uint32 type, SDL_Point p) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = p.x;
            e.motion.y = p.y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = p.x;
            e.button.y = p.y;
        }
        return e;
    }
    static SDL_Event pad(SDL_GameControllerButton b, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = static_cast<Uint8>(b);
        return e;
    }
    static int slotId(int n) { return engine().scene()->find("Slot" + std::to_string(n))->getComponent<DropMe>()->id; }

    DeviceInput device;
};

TEST_F(ComboScreenInputTest, AMouseDragOverSeveralFramesDropsTheMoveOnTheSlot) {
    const SDL_Point from = at("3"), to = at("Slot2");
    frame({mouse(SDL_MOUSEBUTTONDOWN, from)});
    for (int step = 1; step <= 6; ++step) {
        const SDL_Point p{from.x + (to.x - from.x) * step / 6, from.y + (to.y - from.y) * step / 6};
        frame({mouse(SDL_MOUSEMOTION, p)});
        ASSERT_NE(engine().scene()->find(DragMe::kCopyName), nullptr) << "the copy follows the mouse, step " << step;
    }
    frame({mouse(SDL_MOUSEBUTTONUP, to)});
    EXPECT_EQ(slotId(2), 3);
    EXPECT_EQ(slotId(1), 0);
    EXPECT_EQ(engine().scene()->find(DragMe::kCopyName), nullptr);
    EXPECT_NE(engine().scene()->find("3"), nullptr) << "the icon stays for the next slot";
}

TEST_F(ComboScreenInputTest, TheGamepadPicksAMoveUpAndPutsItOnASlot) {
    // The focus starts on move 1; right is move 2; A picks it up and A again puts it on the first
    // empty slot, where the focus went.
    for (SDL_GameControllerButton b : {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_A}) {
        frame({pad(b, true)});
        frame({pad(b, false)});
    }
    EXPECT_EQ(slotId(1), 2);
}

} // namespace
} // namespace sky::app
