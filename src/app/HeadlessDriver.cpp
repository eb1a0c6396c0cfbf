/*
 * Plays the game at a fixed step without a window and boils the run down to an exit code.
 * runHeadless builds the script runner first, then opens the recorder, prepares the engine, plays
 * the frames, and finally closes the recording and the trace. The steps share the one Engine from
 * engine(), so their order matters: preferences, seed and level are set before the scene loads, so
 * that whatever happens during loading already sees them.
 */
#include "app/HeadlessDriver.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "app/Recorder.h"
#include "platform/Quoted.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/services/ExternalLink.h"

namespace sky::app {

namespace {

// Without a limit or a script, the demo plays this long.
constexpr int kDemoFrames = 600;

} // namespace

namespace {

// Far beyond any hand-written script; a bigger input (a device, a runaway generator) is refused
// before it exhausts memory.
constexpr size_t kMaxScriptBytes = 4u << 20;

// Appends the file to `text` and returns the problem, or nullopt when all of it was read; after a
// problem `text` may hold a part.
std::optional<std::string> readScriptFile(const std::filesystem::path& file, std::string& text) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return "cannot read script " + sky::quoted(file.string()) + ": " + std::strerror(errno);
    char buffer[65536];
    std::optional<std::string> problem;
    for (;;) {
        const auto got = ::read(fd, buffer, sizeof buffer);
        // A signal can interrupt a read before any byte arrives; that is no failure, so the read
        // is tried again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) problem = "cannot read script " + sky::quoted(file.string()) + ": " + std::strerror(errno);
        if (got <= 0) break;
        // Tested before appending, so `text` does not grow past the limit; a file of exactly 4 MiB
        // still passes.
        if (text.size() + static_cast<size_t>(got) > kMaxScriptBytes) {
            problem = "script " + sky::quoted(file.string()) + " is larger than " +
                      std::to_string(kMaxScriptBytes >> 20) + " MiB";
            break;
        }
        text.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return problem;
}

} // namespace

std::optional<std::vector<ScriptCommand>> loadScript(const std::filesystem::path& file) {
    std::string text;
    if (auto problem = readScriptFile(file, text)) {
        std::cerr << "skyline: " << *problem << "\n";
        return std::nullopt;
    }
    ScriptParseResult parsed = parseScript(text);
    if (parsed.error) {
        std::cerr << "skyline: " << file.string() << ": " << parsed.error->message << "\n";
        return std::nullopt;
    }
    return std::move(parsed.commands);
}

namespace {

int frameLimit(const HeadlessOptions& o, bool hasScript) {
    if (o.frames) return *o.frames;
    if (o.seconds) return static_cast<int>(*o.seconds / kHeadlessFrame + 0.5);
    return hasScript ? -1 : kDemoFrames;
}

enum class RunEnd { Done, ScriptFailed, FrameCap };

// Plays frames until the limit, a quit, a failed command or, with no limit, the end of the script.
RunEnd playFrames(std::optional<ScriptRunner>& runner, int limit, const HeadlessHooks& hooks) {
    Engine& e = engine();
    bool scriptFailed = false;
    e.pollInput = [&] {
        // The controller goes first so that what it pushes is there for step() in the same frame.
        // After a failed step neither is called again.
        if (runner && !scriptFailed && hooks.controller) hooks.controller(*runner);
        if (runner && !scriptFailed && !runner->step()) scriptFailed = true;
    };
    // A controller may have nothing queued between its pushes, so a finished script does not end
    // its run.
    const bool endsWithScript = !hooks.controller;
    const bool capped = limit < 0;
    const int frames = capped ? kDefaultFrameCap : limit;
    // Running out of frames is success under a given limit and FrameCap without one; a limit of 0
    // plays nothing and is Done.
    RunEnd end = capped ? RunEnd::FrameCap : RunEnd::Done;
    for (int frame = 0; frame < frames; ++frame) {
        e.frame(kHeadlessFrame);
        if (scriptFailed) {
            end = RunEnd::ScriptFailed;
            break;
        }
        // The end of the script counts only when there is no limit: with --frames 600, a script
        // finished at frame 50 plays on to 600 unless something quits.
        if (e.quitRequested() || (runner && (runner->quitRequested() || (capped && endsWithScript && runner->finished())))) {
            end = RunEnd::Done;
            break;
        }
    }
    // The lambda refers to locals of this call, so it must not stay in the engine.
    e.pollInput = nullptr;
    return end;
}

std::string scriptName(const HeadlessOptions& o) {
    return o.script ? o.script->string() : std::string("built-in script");
}

struct ScriptSetup {
    bool ok = true;
    std::optional<ScriptRunner> runner; // none when the run has no script
};

// There are three results: a failed load (ok false, message already printed), no script at all (ok
// true, no runner), or a runner. A file wins over the inline text, and either wins over the
// controller's empty list.
ScriptSetup loadRunner(const HeadlessOptions& options, const HeadlessHooks& hooks) {
    std::optional<std::vector<ScriptCommand>> commands;
    if (options.script) {
        commands = loadScript(*options.script);
    } else if (options.scriptText) {
        ScriptParseResult parsed = parseScript(*options.scriptText);
        if (parsed.error) std::cerr << "skyline: built-in script: " << parsed.error->message << "\n";
        else commands = std::move(parsed.commands);
    } else if (hooks.controller) {
        commands.emplace();
    } else {
        return {};
    }
    if (!commands) return {.ok = false, .runner = std::nullopt};
    return {.ok = true, .runner = ScriptRunner(std::move(*commands), hooks.ui)};
}

// Trace, preferences, seed, level and the first scene; false (with a message) when one fails.
bool prepareEngine(const HeadlessOptions& options, const HeadlessHooks& hooks) {
    Engine& e = engine();
    if (options.trace && !e.trace.open(*options.trace)) {
        std::cerr << "skyline: cannot write trace " << options.trace->string() << " (" << e.trace.error().value_or("")
                  << ")\n";
        return false;
    }
    e.setPreferences(std::make_unique<Preferences>(options.prefs ? *options.prefs : Preferences::defaultPath()));
    e.random.reseed(options.seed);
    // A headless run never starts a browser; the trace records each link as not opened.
    ExternalLink::setLauncher([](const std::vector<std::string>&) { return false; });
    if (options.level && hooks.setLevel) hooks.setLevel(*options.level);

    const bool loaded = options.scene.empty() ? e.loadScene(e.sceneNameAt(0) ? 0 : -1) : e.loadScene(options.scene);
    if (!loaded) std::cerr << "skyline: no scene \"" << options.scene << "\" to run\n";
    return loaded;
}

} // namespace

int runHeadless(const HeadlessOptions& options, const HeadlessHooks& hooks) {
    Engine& e = engine();
    // A bad script returns here before the recording or the trace is opened, so existing files of
    // those names keep their contents.
    ScriptSetup script = loadRunner(options, hooks);
    if (!script.ok) return kExitScriptFailed;
    std::optional<ScriptRunner>& runner = script.runner;
    std::optional<Recorder> recorder;
    if (options.record) {
        recorder.emplace(recordingStart(options));
        recorder->begin(e.clock.frameCount() + 1);
        if (auto problem = recorder->open(*options.record)) {
            std::cerr << "skyline: " << *problem << "\n";
            return kExitSetupFailed;
        }
        if (runner) runner->onInput = [&](const ScriptCommand& c) { recorder->input(e.clock.frameCount(), c); };
    }
    if (!prepareEngine(options, hooks)) return kExitSetupFailed;

    const RunEnd end = playFrames(runner, frameLimit(options, runner.has_value()), hooks);
    e.prefs().flush();
    int code = kExitDone;
    if (end == RunEnd::ScriptFailed) {
        std::cerr << "skyline: " << scriptName(options) << ": " << *runner->error() << "\n";
        log::error("script stopped: " + *runner->error());
        code = kExitScriptFailed;
    } else if (end == RunEnd::FrameCap) {
        std::cerr << "skyline: " << scriptName(options) << ": stopped after " << kDefaultFrameCap
                  << " frames, the cap of a run with no --frames or --seconds, with the script still at line "
                  << runner->currentLine() << " (a game-time wait never ends while the game is frozen)\n";
        log::error("run stopped at the frame cap");
        code = kExitFrameCap;
    }
    if (recorder) {
        recorder->finish(e.clock.frameCount());
        if (auto problem = recorder->close()) {
            std::cerr << "skyline: " << *problem << "\n";
            // The first failure keeps its code: a failed script stays at 2 even when the recording
            // cannot be closed, while a run that was done changes to 1. The trace below follows
            // the same rule.
            if (code == kExitDone) code = kExitSetupFailed;
        }
    }
    if (!e.trace.close()) {
        std::cerr << "skyline: could not write trace " << options.trace->string() << " (" << *e.trace.error()
                  << "); it is incomplete\n";
        if (code == kExitDone) code = kExitSetupFailed;
    }
    return code;
}

} // namespace sky::app
