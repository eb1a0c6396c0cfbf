#include "app/HeadlessDriver.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/services/ExternalLink.h"

namespace sky::app {

namespace {

// Without a limit or a script, the demo plays this long.
constexpr int kDemoFrames = 600;

} // namespace

std::optional<std::vector<ScriptCommand>> loadScript(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        std::cerr << "skyline: cannot read script " << file << "\n";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    ScriptParseResult parsed = parseScript(text.str());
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

} // namespace

int runHeadless(const HeadlessOptions& options, const HeadlessHooks& hooks) {
    Engine& e = engine();
    std::optional<ScriptRunner> runner;
    if (options.script) {
        auto commands = loadScript(*options.script);
        if (!commands) return 2;
        runner.emplace(std::move(*commands), hooks.ui);
    } else if (options.scriptText) {
        ScriptParseResult parsed = parseScript(*options.scriptText);
        if (parsed.error) {
            std::cerr << "skyline: built-in script: " << parsed.error->message << "\n";
            return 2;
        }
        runner.emplace(std::move(parsed.commands), hooks.ui);
    }
    if (options.trace && !e.trace.open(*options.trace)) {
        std::cerr << "skyline: cannot write trace " << *options.trace << "\n";
        return 1;
    }
    e.setPreferences(std::make_unique<Preferences>(options.prefs ? *options.prefs : Preferences::defaultPath()));
    e.random.reseed(options.seed);
    // A headless run never starts a browser; the trace still records each link.
    ExternalLink::setLauncher([](const std::vector<std::string>&) { return true; });
    if (options.level && hooks.setLevel) hooks.setLevel(*options.level);

    const bool loaded = options.scene.empty() ? e.loadScene(e.sceneNameAt(0) ? 0 : -1) : e.loadScene(options.scene);
    if (!loaded) {
        std::cerr << "skyline: no scene \"" << options.scene << "\" to run\n";
        return 1;
    }
    bool scriptFailed = false;
    e.pollInput = [&] {
        if (runner && !scriptFailed && !runner->step()) scriptFailed = true;
    };
    const int limit = frameLimit(options, runner.has_value());
    for (int frame = 0; limit < 0 || frame < limit; ++frame) {
        e.frame(kHeadlessFrame);
        if (scriptFailed || e.quitRequested()) break;
        if (runner && (runner->quitRequested() || (limit < 0 && runner->finished()))) break;
    }
    e.pollInput = nullptr;
    e.prefs().flush();
    if (scriptFailed) {
        std::cerr << "skyline: " << (options.script ? options.script->string() : std::string("built-in script")) << ": "
                  << *runner->error() << "\n";
        log::error("script stopped: " + *runner->error());
        e.trace.close();
        return 2;
    }
    e.trace.close();
    return 0;
}

} // namespace sky::app
