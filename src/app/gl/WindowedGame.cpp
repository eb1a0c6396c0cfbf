#include "app/gl/WindowedGame.h"

#include <SDL.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <thread>

#include "app/Recorder.h"
#include "app/gl/GameWindow.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace sky::app {

namespace {

// Frames a screenshot renders when neither a limit nor a script says otherwise.
constexpr int kScreenshotFrames = 60;
// The most a scripted screenshot with no limit renders: a minute of game time, drawing every
// frame; a longer play names its --frames or --seconds.
constexpr int kScreenshotFrameCap = 3600;
// Longest real frame the game is told about: a stall (a dragged window) should not jump the game.
constexpr double kLongestFrame = 0.25;

struct Run {
    int limit = -1;           // frames; -1: until the window closes or the script ends
    double secondsLimit = -1; // real seconds, for windowed play
    // A screenshot of a script's end stops at the end of the script, or at a frame cap: a
    // game-time wait never ends while the game is frozen, and no window is shown to be closed.
    bool untilScriptEnds = false;
};

Run limits(const WindowOptions& o, bool hasScript) {
    Run r;
    const bool shot = !o.screenshot.empty();
    if (o.game.frames) r.limit = *o.game.frames;
    else if (o.game.seconds) {
        if (shot) r.limit = static_cast<int>(*o.game.seconds / kHeadlessFrame + 0.5);
        else r.secondsLimit = *o.game.seconds;
    } else if (shot && !hasScript) {
        r.limit = kScreenshotFrames;
    } else if (shot) {
        r.limit = kScreenshotFrameCap;
        r.untilScriptEnds = true;
    }
    if (r.limit < 0) r.untilScriptEnds = hasScript;
    return r;
}

// The scene at build index 0 or, until the splash exists, the lowest index the game registers.
std::optional<std::string> firstScene() {
    constexpr int kHighestIndex = 1000;
    for (int i = 0; i <= kHighestIndex; ++i)
        if (auto name = engine().sceneNameAt(i)) return name;
    return std::nullopt;
}

// Sets up the engine as the headless driver does; returns an exit code, or nothing to go on.
std::optional<int> prepareEngine(const WindowOptions& o, const HeadlessHooks& hooks) {
    Engine& e = engine();
    if (o.game.trace && !e.trace.open(*o.game.trace)) {
        std::cerr << "skyline: cannot write trace " << *o.game.trace << "\n";
        return 1;
    }
    e.setPreferences(std::make_unique<Preferences>(o.game.prefs ? *o.game.prefs : Preferences::defaultPath()));
    e.random.reseed(o.game.seed);
    if (o.game.level && hooks.setLevel) hooks.setLevel(*o.game.level);
    const std::optional<std::string> scene = o.game.scene.empty() ? firstScene() : std::optional(o.game.scene);
    if (!scene || !e.loadScene(*scene)) {
        std::cerr << "skyline: no scene \"" << o.game.scene << "\" to run\n";
        return 1;
    }
    return std::nullopt;
}

// The frame loop of one windowed run. Owns the engine's input and render hooks while it lives.
class Session {
public:
    using Clock = std::chrono::steady_clock;

    Session(const WindowOptions& o, GameWindow& window, std::optional<ScriptRunner>& runner)
        : window_(window), runner_(runner), shot_(!o.screenshot.empty()), fixedStep_(shot_ || o.game.record),
          run_(limits(o, runner.has_value())),
          framePeriod_(1.0 / std::max(30, window.refreshRate())) {
        Engine& e = engine();
        e.pollInput = [this] {
            window_.applyInput(inputDelta_);
            if (runner_ && !scriptFailed_ && !runner_->step()) scriptFailed_ = true;
        };
        e.render = [this](Scene& scene) { window_.renderScene(scene); };
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session() {
        engine().pollInput = nullptr;
        engine().render = nullptr;
    }

    // Runs frames until the limit, the end of the script, a quit, or the window closing. A
    // screenshot run stops after drawing its last frame, before showing it.
    void run() {
        started_ = last_ = Clock::now();
        for (int frame = 0; run_.limit < 0 || frame < run_.limit; ++frame) {
            if (!window_.pumpEvents()) {
                closed_ = true;
                return;
            }
            if (!step(frame)) return;
        }
    }
    bool closed() const { return closed_; }
    bool scriptFailed() const { return scriptFailed_; }
    // Stopped at the frame cap with the script unfinished.
    bool capped() const { return capped_; }

private:
    bool step(int frame) {
        const auto now = Clock::now();
        const double real = std::min(std::chrono::duration<double>(now - last_).count(), kLongestFrame);
        last_ = now;
        // A recorded play steps as a headless run does, so its replay plays the same frames.
        const double dt = fixedStep_ ? kHeadlessFrame : (frame == 0 ? framePeriod_ : real);
        inputDelta_ = static_cast<float>(dt);
        engine().frame(dt);
        const bool lastFrame = run_.limit >= 0 && frame + 1 >= run_.limit;
        const bool stop = scriptFailed_ || engine().quitRequested() ||
                          (runner_ && (runner_->quitRequested() || (run_.untilScriptEnds && runner_->finished())));
        capped_ = lastFrame && !stop && run_.untilScriptEnds;
        if (shot_ && (lastFrame || stop)) return false;
        window_.present();
        if (stop) return false;
        if (run_.secondsLimit >= 0 && std::chrono::duration<double>(Clock::now() - started_).count() >= run_.secondsLimit)
            return false;
        pace(now);
        return true;
    }
    // Waits out the rest of the display's frame rather than spinning. Where vsync works the swap
    // has already waited for the display and nothing is left; where it was granted but does not
    // wait (virtual displays, some drivers), or the frame was not drawn at all because nothing
    // moved, this is what keeps the loop at the display's rate.
    void pace(Clock::time_point frameStart) const {
        if (shot_) return;
        const double spent = std::chrono::duration<double>(Clock::now() - frameStart).count();
        if (spent < framePeriod_) std::this_thread::sleep_for(std::chrono::duration<double>(framePeriod_ - spent));
    }

    GameWindow& window_;
    std::optional<ScriptRunner>& runner_;
    const bool shot_;
    const bool fixedStep_;
    const Run run_;
    const double framePeriod_;
    Clock::time_point started_, last_;
    float inputDelta_ = 0;
    bool scriptFailed_ = false;
    bool closed_ = false;
    bool capped_ = false;
};

} // namespace

int runWindowed(const WindowOptions& o, const HeadlessHooks& hooks) {
    const bool shot = !o.screenshot.empty();
    std::optional<ScriptRunner> runner;
    if (o.game.script) {
        auto commands = loadScript(*o.game.script);
        if (!commands) return 2;
        runner.emplace(std::move(*commands), hooks.ui);
    }
    GameWindow window;
    GameWindow::Settings settings;
    settings.fullscreen = o.fullscreen;
    settings.offscreen = shot;
    settings.vsync = !shot;
    settings.audio = !shot;
    if (!window.open(settings)) {
        std::cerr << "skyline: " << window.error() << "\n";
        return 1;
    }
    std::optional<Recorder> recorder;
    if (o.game.record) {
        recorder.emplace(recordingStart(o.game));
        if (auto problem = recorder->open(*o.game.record)) {
            std::cerr << "skyline: " << *problem << "\n";
            return 1;
        }
        auto feed = [&](const ScriptCommand& c) { recorder->input(engine().clock.frameCount(), c); };
        if (runner) runner->onInput = feed;
        window.input().onInput = feed;
    }
    if (auto failed = prepareEngine(o, hooks)) return *failed;
    Engine& e = engine();
    if (recorder) recorder->begin(e.clock.frameCount() + 1);
    int code = 0;
    {
        Session session(o, window, runner);
        session.run();
        if (session.capped()) {
            std::cerr << "skyline: " << o.game.script->string() << ": stopped after " << kScreenshotFrameCap
                      << " frames, the cap of a screenshot with no --frames or --seconds, with the script still at line "
                      << runner->currentLine() << " (a game-time wait never ends while the game is frozen); no picture written\n";
            log::error("run stopped at the frame cap");
            code = kExitFrameCap;
        } else if (shot && (session.closed() || !window.writePng(o.screenshot))) {
            code = 1;
        }
        if (session.scriptFailed()) {
            std::cerr << "skyline: " << o.game.script->string() << ": " << *runner->error() << "\n";
            log::error("script stopped: " + *runner->error());
            code = 2;
        }
    }
    e.prefs().flush();
    if (recorder) {
        window.input().onInput = nullptr;
        recorder->finish(e.clock.frameCount());
        if (auto problem = recorder->close()) {
            std::cerr << "skyline: " << *problem << "\n";
            if (code == 0) code = 1;
        }
    }
    if (!e.trace.close()) {
        std::cerr << "skyline: could not write trace " << o.game.trace->string() << " (" << *e.trace.error()
                  << "); it is incomplete\n";
        if (code == 0) code = 1;
    }
    // Scenes hold sound sources and the window holds the device: take the scene down first.
    e.reset();
    return code;
}

} // namespace sky::app
