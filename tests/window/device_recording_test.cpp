// A windowed play recorded through the device mapping replays headless into the same trace: the
// GamePlay scene is played by SDL events (a click on the objective dialog's START, keys, a camera
// drag on the aim pad, a press on the HIT button, a key-bound control, pause and resume by key),
// then the recording is played by the script runner from the same start.
#include <gtest/gtest.h>

#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/ProgramHooks.h"
#include "app/Recorder.h"
#include "app/ScriptRunner.h"
#include "app/gl/DeviceInput.h"
#include "content/Scenes.h"
#include "platform/Engine.h"
#include "platform/Preferences.h"
#include "platform/physics/Layers.h"
#include "platform/render/ScreenMetrics.h"
#include "platform/services/LocalAdService.h"
#include "platform/ui/UiRect.h"
#include "state/GameConstants.h"

namespace sky::app {
namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr double kFrame = 1.0 / 60.0;
constexpr int kFrames = 200;

SDL_Event key(SDL_Keycode k, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    return e;
}

SDL_Event mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// Window coordinates (top-left origin) of a control's centre.
std::pair<int, int> centreOf(const std::string& path) {
    Entity* e = engine().scene()->findAny(path);
    EXPECT_NE(e, nullptr) << path;
    const Vec2 c = e ? e->getComponent<UiRect>()->screenCentre() : Vec2(0);
    return {static_cast<int>(c.x), kHeight - static_cast<int>(c.y)};
}

class DeviceRecording : public ::testing::Test {
protected:
    void SetUp() override { start(); }
    void TearDown() override {
        engine().resetAll();
        Layers::reset();
        ScreenMetrics::reset();
        GameConstants::LEVELNO = 0;
    }
    // The start a recording names: level 0 of GamePlay, seed 1, a returning player.
    static void start() {
        engine().resetAll();
        AdService::setCurrent(std::make_shared<LocalAdService>());
        content::registerScenes();
        ScreenMetrics::reset();
        for (const char* k : {"Cutscene", "TUTDone", "TermsShown", "userConsent"}) engine().prefs().setInt(k, 1);
        engine().random.reseed(1);
        engine().trace.openInMemory();
        GameConstants::LEVELNO = 0;
        engine().loadScene("GamePlay");
    }
    static std::vector<std::string> trace() { return engine().trace.memoryLines(); }
};

// What the player does, frame by frame, in window events.
std::vector<SDL_Event> eventsOf(int frame) {
    std::vector<SDL_Event> out;
    auto at = [&](const std::string& path, Uint32 type) {
        const auto [x, y] = centreOf(path);
        out.push_back(mouse(type, x, y));
    };
    if (frame == 3) at("ObjectiveDLG/StartButton", SDL_MOUSEBUTTONDOWN);
    if (frame == 5) at("ObjectiveDLG/StartButton", SDL_MOUSEBUTTONUP);
    if (frame == 10) out.push_back(key(SDLK_w, true));
    if (frame == 40) out.push_back(key(SDLK_d, true));
    if (frame == 60) out.push_back(key(SDLK_w, false));
    if (frame == 70) out.push_back(key(SDLK_d, false));
    // A drag across the aim pad: eight moves, a still frame, two more, the release.
    const auto [px, py] = centreOf("CombatControls/AimPad");
    if (frame == 80) out.push_back(mouse(SDL_MOUSEBUTTONDOWN, px, py));
    if ((frame > 80 && frame <= 88) || frame == 90 || frame == 91) out.push_back(mouse(SDL_MOUSEMOTION, px - 4 * (frame - 80), py + frame % 3));
    if (frame == 95) out.push_back(mouse(SDL_MOUSEBUTTONUP, px - 44, py + 2));
    if (frame == 100) at("MeleeControls/ActionButton", SDL_MOUSEBUTTONDOWN);
    if (frame == 103) at("MeleeControls/ActionButton", SDL_MOUSEBUTTONUP);
    if (frame == 140) out.push_back(key(SDLK_j, true));
    if (frame == 142) out.push_back(key(SDLK_j, false));
    if (frame == 160) out.push_back(key(SDLK_p, true));
    if (frame == 161) out.push_back(key(SDLK_p, false));
    if (frame == 175) out.push_back(key(SDLK_ESCAPE, true));
    if (frame == 176) out.push_back(key(SDLK_ESCAPE, false));
    return out;
}

TEST_F(DeviceRecording, AWindowedPlayReplaysHeadlessIntoTheSameTrace) {
    Recorder recorder({.scene = "GamePlay", .level = 0, .seed = 1, .prefsText = {}});
    recorder.begin(engine().clock.frameCount() + 1);
    std::map<ScriptCommandKind, int> kinds;
    {
        DeviceInput device;
        device.onInput = [&](const ScriptCommand& c) {
            ++kinds[c.kind];
            recorder.input(engine().clock.frameCount(), c);
        };
        engine().pollInput = [&] {
            for (const SDL_Event& e : eventsOf(static_cast<int>(engine().clock.frameCount()))) device.queue(e);
            device.apply(1.0f, kWidth, kHeight, static_cast<float>(kFrame));
        };
        for (int i = 0; i < kFrames; ++i) engine().frame(kFrame);
        engine().pollInput = nullptr;
    }
    recorder.finish(engine().clock.frameCount());
    const std::vector<std::string> played = trace();
    const std::string script = recorder.text();

    // Every kind of input the play used was recorded as what the game got.
    EXPECT_NE(script.find("click GameManager/ObjectiveDLG/StartButton\n"), std::string::npos) << script;
    EXPECT_NE(script.find("key w\naxis Vertical 1\n"), std::string::npos) << script;
    EXPECT_NE(script.find("axis Horizontal 0\n"), std::string::npos) << script;
    EXPECT_NE(script.find("down PlayerControls/HUD/CombatControls/AimPad\n"), std::string::npos) << script;
    EXPECT_NE(script.find("up PlayerControls/HUD/CombatControls/AimPad\n"), std::string::npos) << script;
    // A look for each frame the pad turned the camera: the drag begins past 10 pixels (the third move).
    EXPECT_EQ(kinds[ScriptCommandKind::Look], 8) << script;
    EXPECT_NE(script.find("click PlayerControls/HUD/CombatControls/MeleeControls/ActionButton\n"), std::string::npos) << script;
    EXPECT_NE(script.find("key j\ndown PlayerControls/HUD/CombatControls/MeleeControls/ActionButton\n"), std::string::npos)
        << script;
    EXPECT_NE(script.find("key p\n"), std::string::npos) << script;
    EXPECT_NE(script.find("key escape\n"), std::string::npos) << script;

    auto parsed = parseScript(script);
    ASSERT_FALSE(parsed.error) << parsed.error->message << "\n" << script;
    start();
    ScriptRunner runner(std::move(parsed.commands), scriptUiActions());
    engine().pollInput = [&] { ASSERT_TRUE(runner.step()) << *runner.error(); };
    for (int i = 0; i < kFrames && !runner.quitRequested(); ++i) engine().frame(kFrame);
    engine().pollInput = nullptr;
    EXPECT_TRUE(runner.quitRequested());
    const std::vector<std::string> replayed = trace();
    ASSERT_EQ(played.size(), replayed.size());
    for (size_t i = 0; i < played.size(); ++i) ASSERT_EQ(played[i], replayed[i]) << "line " << i + 1;
}

} // namespace
} // namespace sky::app
