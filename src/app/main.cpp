// The skyline program: the game in a window, or headless for tests, replays and bots.
#include <cstdlib>
#include <iostream>

#include <CLI/CLI.hpp>

#include "app/HeadlessDemo.h"
#include "app/HeadlessDriver.h"
#include "app/ProgramHooks.h"
#include "content/Scenes.h"

#ifdef SKYLINE_HAS_WINDOW
#include "app/gl/WindowedGame.h"
#endif

namespace {

bool displayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

} // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Skyline: a third-person superhero action game"};
    bool headless = false;
    sky::app::HeadlessOptions options;
    std::string prefs, script, trace, screenshot;
    int level = -1, frames = -1;
    double seconds = -1;
    bool fullscreen = false;
    cli.add_flag("--headless", headless, "Run without a window: fixed frame step, scripted input, JSON trace");
    cli.add_option("--scene", options.scene, "Scene to start in (default: build index 0)");
    cli.add_option("--level", level, "Level index 0..4 to play in the gameplay scene")->check(CLI::Range(0, 4));
    cli.add_option("--prefs", prefs, "Preferences file (default: under the user's data directory)");
    cli.add_option("--seed", options.seed, "Seed of the random generator");
    cli.add_option("--script", script, "Input script to play")->check(CLI::ExistingFile);
    cli.add_option("--trace", trace, "Write the trace (JSON lines) to this file");
    cli.add_option("--frames", frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--seconds", seconds, "Stop after this many seconds of frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--screenshot", screenshot, "Render the frames, then write a PNG of the last one and exit");
    cli.add_flag("--fullscreen", fullscreen, "Start in fullscreen");
    CLI11_PARSE(cli, argc, argv);

    if (level >= 0) options.level = level;
    if (!prefs.empty()) options.prefs = prefs;
    if (!script.empty()) options.script = script;
    if (!trace.empty()) options.trace = trace;
    if (frames >= 0) options.frames = frames;
    if (seconds >= 0) options.seconds = seconds;

    content::registerScenes();
    sky::app::HeadlessHooks hooks = sky::app::programHooks();

    if (!screenshot.empty() && (headless || !displayAvailable())) {
        std::cerr << "skyline: --screenshot needs a display (try xvfb-run)\n";
        return 1;
    }
#ifdef SKYLINE_HAS_WINDOW
    if (!headless) {
        if (displayAvailable()) {
            sky::app::WindowOptions window{options, screenshot, fullscreen};
            return sky::app::runWindowed(window, hooks);
        }
        std::cout << "No display found: running the headless demo instead.\n";
        return sky::app::runHeadless(sky::app::demoOptions(options), hooks);
    }
#else
    if (!headless) {
        std::cout << "This build has no window: running the headless demo.\n";
        return sky::app::runHeadless(sky::app::demoOptions(options), hooks);
    }
#endif
    return sky::app::runHeadless(options, hooks);
}
