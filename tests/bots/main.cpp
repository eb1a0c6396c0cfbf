// The level bots: players that see only the screen (sky::app::PlayerView) and act only through the
// player's inputs (sky::app::BotControls). See docs/bots.md.
//
//   skyline_bots --bot NAME [--prefs FILE] [--trace FILE] [--record FILE] [--seed S] [--frames N]
//
// Prints the outcome and the frames from the objective dialog to it; exits 0 when the bot reached
// the outcome it plays for within the frame limit, 1 when it did not, 64 for a bad command line.
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include "Bots.h"
#include "app/ProgramHooks.h"
#include "content/Scenes.h"
#include "platform/Engine.h"

namespace {

int usage(const std::string& problem) {
    std::cerr << "skyline_bots: " << problem << "\nUsage: skyline_bots --bot NAME [--prefs FILE] [--trace FILE] "
                 "[--record FILE] [--seed S] [--frames N]\nBots:";
    for (const auto& b : bots::all()) std::cerr << " " << b.name;
    std::cerr << "\n";
    return 64;
}

} // namespace

int main(int argc, char** argv) {
    spdlog::set_default_logger(spdlog::stderr_color_st("skyline_bots"));
    spdlog::set_level(spdlog::level::warn);
    content::registerScenes();
    std::string name;
    sky::app::HeadlessOptions options;
    options.scene = "GamePlay";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return usage(arg + " needs a value");
        const std::string value = argv[++i];
        if (arg == "--bot") name = value;
        else if (arg == "--prefs") options.prefs = value;
        else if (arg == "--trace") options.trace = value;
        else if (arg == "--record") options.record = value;
        else if (arg == "--seed") options.seed = std::strtoull(value.c_str(), nullptr, 10);
        else if (arg == "--frames") options.frames = std::atoi(value.c_str());
        else return usage("unknown option " + arg);
    }
    const bots::Entry* entry = bots::find(name);
    if (!entry) return usage(name.empty() ? "--bot is needed" : "no bot named " + name);
    options.level = entry->level;
    if (!options.frames) options.frames = entry->frameLimit;
    std::unique_ptr<sky::app::Bot> bot = entry->make();
    const sky::app::BotRun run = sky::app::runBot(*bot, options, sky::app::programHooks());
    const int64_t frames = run.endFrame >= 0 && run.startFrame >= 0 ? run.endFrame - run.startFrame : -1;
    std::cout << "bot " << entry->name << ": " << (run.outcome.empty() ? "nothing reached" : run.outcome);
    if (frames >= 0) std::cout << " in " << frames << " frames from the objective dialog";
    std::cout << " (limit " << *options.frames << ")\n";
    if (run.exitCode != 0) return run.exitCode;
    return run.outcome == entry->expected ? 0 : 1;
}
