#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>

#include <CLI/CLI.hpp>

namespace sky::app {

namespace {

constexpr int kHighestLevel = 4; // the game has five levels

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& n : names) text += (text.empty() ? "" : ", ") + n;
    return text;
}

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

template <class Number>
std::optional<Number> number(const std::string& text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

CLI::Validator levelNumber() {
    return {[](std::string& s) -> std::string {
                const auto level = number<int>(s);
                if (!level) return "a level number from 0 to " + std::to_string(kHighestLevel) + " is expected, got " + inQuotes(s);
                if (*level < 0 || *level > kHighestLevel)
                    return "there is no level " + s + ": levels are numbered 0 to " + std::to_string(kHighestLevel);
                return {};
            },
            ""};
}

CLI::Validator wholeNumber(const std::string& what) {
    return {[what](std::string& s) -> std::string {
                const auto n = number<long long>(s);
                return n && *n >= 0 ? std::string() : what + " (a whole number, 0 or more) is expected, got " + inQuotes(s);
            },
            ""};
}

CLI::Validator seconds() {
    return {[](std::string& s) -> std::string {
                const auto t = number<double>(s);
                return t && std::isfinite(*t) && *t >= 0 ? std::string()
                                                         : "a number of seconds, 0 or more, is expected, got " + inQuotes(s);
            },
            ""};
}

CLI::Validator readableFile() {
    return {[](std::string& s) -> std::string {
                std::error_code ec;
                return std::filesystem::is_regular_file(s, ec) ? std::string() : "no script file " + inQuotes(s);
            },
            ""};
}

std::string footer(const std::vector<std::string>& scenes) {
    return "\nScenes: " + joined(scenes) +
           "\nExit codes: 0 done, 1 set-up failure, 2 bad script line or failed script command,\n"
           "  3 frame cap reached (a script that never ends), 64 bad command line.";
}

CommandLine usageError(const std::string& message) {
    CommandLine c;
    c.exitCode = kExitUsage;
    c.err = "skyline: " + message + "\n" + CommandLine::kUsage + "Run with --help for more information.\n";
    return c;
}

} // namespace

CommandLine CommandLine::parse(const std::vector<std::string>& args, const std::vector<std::string>& scenes) {
    ProgramOptions o;
    int level = -1, frames = -1;
    double secondsLimit = -1;
    std::string prefs, script, trace;

    CLI::App cli{"Skyline: a third-person superhero action game", "skyline"};
    cli.footer(footer(scenes));
    cli.add_flag("--headless", o.headless, "Run without a window: fixed frame step, scripted input, JSON trace");
    cli.add_option("--scene", o.game.scene, "Scene to start in (default: build index 0)")->type_name("NAME");
    cli.add_option("--level", level, "Level to play in the gameplay scene, 0 to 4")->check(levelNumber())->type_name("N");
    cli.add_option("--prefs", prefs, "Preferences file (default: under the user's data directory)")->type_name("FILE");
    cli.add_option("--seed", o.game.seed, "Seed of the random generator (default 1)")
        ->check(wholeNumber("a seed"))
        ->type_name("S");
    cli.add_option("--script", script, "Input script to play")->check(readableFile())->type_name("FILE");
    cli.add_option("--trace", trace, "Write the trace (JSON lines) to this file")->type_name("FILE");
    cli.add_option("--frames", frames, "Stop after this many frames")->check(wholeNumber("a number of frames"))->type_name("N");
    cli.add_option("--seconds", secondsLimit, "Stop after this many seconds of frames")->check(seconds())->type_name("T");
    cli.add_option("--screenshot", o.screenshot, "Render the frames, then write a PNG of the last one and exit")
        ->type_name("FILE");
    cli.add_flag("--fullscreen", o.fullscreen, "Start in fullscreen");

    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        cli.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        CommandLine help;
        help.out = cli.help();
        return help;
    } catch (const CLI::ArgumentMismatch& e) {
        const std::string what = e.what();
        return usageError(what.substr(0, what.find(':')) + " needs a value");
    } catch (const CLI::ParseError& e) {
        return usageError(e.what());
    }
    if (!o.game.scene.empty() && std::find(scenes.begin(), scenes.end(), o.game.scene) == scenes.end())
        return usageError("--scene: no scene named " + inQuotes(o.game.scene) + "; the scenes are " + joined(scenes));
    if (frames >= 0 && secondsLimit >= 0) return usageError("--frames and --seconds cannot be given together");
    if (o.headless && !o.screenshot.empty()) return usageError("--screenshot draws in a window and cannot be used with --headless");

    if (level >= 0) o.game.level = level;
    if (!prefs.empty()) o.game.prefs = prefs;
    if (!script.empty()) o.game.script = script;
    if (!trace.empty()) o.game.trace = trace;
    if (frames >= 0) o.game.frames = frames;
    if (secondsLimit >= 0) o.game.seconds = secondsLimit;
    CommandLine ok;
    ok.options = std::move(o);
    return ok;
}

} // namespace sky::app
