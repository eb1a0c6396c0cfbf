// The skyline program: the game in a window, or headless for tests, replays and bots.
#include <cstdlib>
#include <iostream>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include "app/CommandLine.h"
#include "app/HeadlessDemo.h"
#include "app/HeadlessDriver.h"
#include "app/ProgramHooks.h"
#include "content/Scenes.h"
#include "platform/Engine.h"

#ifdef SKYLINE_HAS_WINDOW
#include "app/gl/WindowedGame.h"
#endif

namespace {

// Looks for an X11 or a Wayland display. A variable that is set but empty counts as absent, and no
// connection is tried, so opening the window can still fail.
bool displayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

} // namespace

int main(int argc, char** argv) {
    // Warnings and errors are diagnostics: standard output stays for what was asked for (--help).
    spdlog::set_default_logger(spdlog::stderr_color_st("skyline"));
    // Must come before the command line is parsed, because the parser is given the list of
    // registered scene names.
    content::registerScenes();
    const sky::app::CommandLine line =
        sky::app::CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc), sky::engine().sceneNames());
    std::cout << line.out;
    std::cerr << line.err;
    // No options means that parsing has already settled the outcome, and its exit code is passed
    // on.
    if (!line.options) return line.exitCode;
    const sky::app::ProgramOptions& o = *line.options;
    sky::app::HeadlessHooks hooks = sky::app::programHooks();

    // Checked ahead of the headless choice, so a screenshot request without a display ends as a
    // set-up failure instead of falling through to the demo.
    if (!o.screenshot.empty() && !displayAvailable()) {
        std::cerr << "skyline: --screenshot needs a display (try xvfb-run)\n";
        return sky::app::kExitSetupFailed;
    }
#ifdef SKYLINE_HAS_WINDOW
    if (!o.headless) {
        if (displayAvailable()) {
            sky::app::WindowOptions window{o.game, o.screenshot, o.fullscreen};
            return sky::app::runWindowed(window, hooks);
        }
        std::cout << "No display found: running the headless demo instead.\n";
        // A named local, so the folder object outlives the whole run that uses it.
        const sky::app::ScratchFolder scratch;
        return sky::app::runHeadless(sky::app::demoOptions(o.game, scratch), hooks);
    }
#else
    if (!o.headless) {
        std::cout << "This build has no window: running the headless demo.\n";
        const sky::app::ScratchFolder scratch;
        return sky::app::runHeadless(sky::app::demoOptions(o.game, scratch), hooks);
    }
#endif
    return sky::app::runHeadless(o.game, hooks);
}
