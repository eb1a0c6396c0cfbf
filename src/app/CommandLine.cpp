/*
 * Turns the arguments into options to run with, or into text and an exit code. CLI11 does the
 * splitting, and small checks judge a value as text, returning an empty string to accept it or the
 * words of the error. After the parse come the rules that span options, such as two names for one
 * file, and last the texts are converted into typed options. Those conversions dereference
 * number() without a test, which depends on the option's check having accepted the same text with
 * the same Number type.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>

#include "platform/Quoted.h"

#include <CLI/CLI.hpp>

namespace sky::app {

namespace {

constexpr int kHighestLevel = 4; // the game has five levels
// About 190 days of frames: far beyond any run, and every limit below fits an int.
constexpr long long kMaxFrames = 1'000'000'000;
// 1,000,000,000 frames at 1/60 s come to about 16,666,666.7 s, so a checked --seconds turns into
// no more frames than --frames may ask for.
constexpr double kMaxSeconds = static_cast<double>(kMaxFrames) * kHeadlessFrame;

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& n : names) text += (text.empty() ? "" : ", ") + n;
    return text;
}

std::string inQuotes(const std::string& s) { return sky::quoted(s); }

// The whole text has to be the number: from_chars stops at the first character it cannot use, so
// "12x" ends early and gives nullopt, as do an empty text, a leading space or plus sign, and a
// value beyond Number's range.
template <class Number>
std::optional<Number> number(const std::string& text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// CLI11 takes an empty string from a validator as acceptance and anything else as the error to
// throw. `problem` is captured by value because the validator outlives this call, and the empty
// second argument adds no description to the help.
CLI::Validator check(std::function<std::string(const std::string&)> problem) {
    return {[problem](std::string& s) { return problem(s); }, ""};
}

std::string levelProblem(const std::string& s) {
    const auto level = number<int>(s);
    if (!level) return "a level number from 0 to " + std::to_string(kHighestLevel) + " is expected, got " + inQuotes(s);
    // A minus sign parses as an int, so "-1" and "5" both get this range message, while "two" gets
    // the one above.
    if (*level < 0 || *level > kHighestLevel)
        return "there is no level " + s + ": levels are numbered 0 to " + std::to_string(kHighestLevel);
    return {};
}

std::string seedProblem(const std::string& s) {
    // Unsigned parsing refuses a sign, so "-1" is an error rather than a wrapped-around seed.
    return number<uint64_t>(s) ? std::string()
                               : "a seed (a whole number from 0 to " +
                                     std::to_string(std::numeric_limits<uint64_t>::max()) + ") is expected, got " +
                                     inQuotes(s);
}

std::string framesProblem(const std::string& s) {
    const auto n = number<long long>(s);
    return n && *n >= 0 && *n <= kMaxFrames ? std::string()
                                            : "a number of frames (a whole number from 0 to " +
                                                  std::to_string(kMaxFrames) + ") is expected, got " + inQuotes(s);
}

std::string secondsProblem(const std::string& s) {
    const auto t = number<double>(s);
    // from_chars also takes "inf" and "nan" for a double; isfinite turns them away.
    return t && std::isfinite(*t) && *t >= 0 && *t <= kMaxSeconds
               ? std::string()
               : "a number of seconds from 0 to " + std::to_string(static_cast<long long>(kMaxSeconds)) +
                     " is expected, got " + inQuotes(s);
}

std::string nonEmpty(const std::string& s) { return s.empty() ? "a file name is expected, got an empty one" : std::string(); }

std::string scriptProblem(const std::string& s) {
    if (s.empty()) return nonEmpty(s);
    std::error_code ec;
    const auto status = std::filesystem::status(s, ec);
    // With an error code status() does not throw, and exists() is false for a path that could not
    // be examined, so that is reported as missing too.
    if (!std::filesystem::exists(status)) return "no script file " + inQuotes(s);
    return std::filesystem::is_regular_file(status) ? std::string() : inQuotes(s) + " is not a regular file";
}

std::string prefsProblem(const std::string& s) {
    if (s.empty()) return nonEmpty(s);
    std::error_code ec;
    const auto status = std::filesystem::status(s, ec);
    // Unlike a script, a preferences file may be missing; a directory or a device is refused.
    if (!std::filesystem::exists(status) || std::filesystem::is_regular_file(status)) return {};
    return inQuotes(s) + " is not a regular file; the preferences are kept in a file of their own";
}

// Whether two names reach the same file, through links, "..", or another hard link.
bool sameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    // This compares the files themselves, hard links included, but needs them to exist.
    if (std::filesystem::equivalent(a, b, ec)) return true;
    // An output file may not exist yet, so the names are compared next: weakly_canonical resolves
    // the part that exists and tidies the rest, making logs/../logs/a and logs/a one name when
    // logs is a plain folder. A path that cannot be resolved counts as different.
    const auto left = std::filesystem::weakly_canonical(a, ec);
    if (ec) return false;
    const auto right = std::filesystem::weakly_canonical(b, ec);
    return !ec && left == right;
}

// CLI11 quotes the offending argument whole: keep its message readable.
std::string cut(std::string message) {
    constexpr size_t kLimit = 240;
    if (message.size() > kLimit) message = message.substr(0, kLimit) + "...";
    return message;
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
    // Kept as texts until the checks are done; an empty optional means the option was not given,
    // which leaves the default in ProgramOptions alone.
    std::optional<std::string> level, prefs, seed, script, trace, record, frames, secondsLimit;

    CLI::App cli{"Skyline: a third-person superhero action game", "skyline"};
    cli.footer(footer(scenes));
    cli.add_flag("--headless", o.headless, "Run without a window: fixed frame step, scripted input, JSON trace");
    const std::string firstScene = scenes.empty() ? "build index 0" : scenes.front() + ", build index 0";
    cli.add_option("--scene", o.game.scene, "Scene to start in (default: " + firstScene + ")")->type_name("NAME");
    cli.add_option("--level", level, "Level to play in the gameplay scene, 0 to 4")->check(check(levelProblem))->type_name("N");
    cli.add_option("--prefs", prefs, "Preferences file (default: under the user's data directory)")
        ->check(check(prefsProblem))
        ->type_name("FILE");
    cli.add_option("--seed", seed, "Seed of the random generator (default 1)")->check(check(seedProblem))->type_name("S");
    cli.add_option("--script", script, "Input script to play")->check(check(scriptProblem))->type_name("FILE");
    cli.add_option("--trace", trace, "Write the trace (JSON lines) to this file")->check(check(nonEmpty))->type_name("FILE");
    cli.add_option("--record", record, "Write every input of the play to this file as a headless script")
        ->check(check(nonEmpty))
        ->type_name("FILE");
    cli.add_option("--frames", frames, "Stop after this many frames")->check(check(framesProblem))->type_name("N");
    cli.add_option("--seconds", secondsLimit, "Stop after this many seconds of frames")
        ->check(check(secondsProblem))
        ->type_name("T");
    cli.add_option("--screenshot", o.screenshot, "Render the frames, then write a PNG of the last one and exit")
        ->type_name("FILE");
    cli.add_flag("--fullscreen", o.fullscreen, "Start in fullscreen");

    // CLI11's vector overload takes its arguments from the back, so they go in reversed.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        cli.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        // The help request and the argument mismatch both derive from ParseError, so they have to
        // be caught ahead of it.
        CommandLine help;
        help.out = cli.help();
        return help;
    } catch (const CLI::ArgumentMismatch& e) {
        const std::string what = e.what();
        // The option's name stands before the first colon and is all that is kept, so "--seed:
        // ..." becomes "--seed needs a value".
        return usageError(cut(what.substr(0, what.find(':'))) + " needs a value");
    } catch (const CLI::ParseError& e) {
        return usageError(cut(e.what()));
    }
    // An empty scene passes and stands for build index 0.
    if (!o.game.scene.empty() && std::find(scenes.begin(), scenes.end(), o.game.scene) == scenes.end())
        return usageError("--scene: no scene named " + inQuotes(o.game.scene) + "; the scenes are " + joined(scenes));
    if (frames && secondsLimit) return usageError("--frames and --seconds cannot be given together");
    if (o.headless && !o.screenshot.empty()) return usageError("--screenshot draws in a window and cannot be used with --headless");
    if (trace && script && sameFile(*trace, *script)) return usageError("--trace would overwrite the --script file " + inQuotes(*script));
    if (trace && prefs && sameFile(*trace, *prefs)) return usageError("--trace would overwrite the --prefs file " + inQuotes(*prefs));

    if (record) {
        for (const auto& [other, what] : {std::pair{script, "--script"}, std::pair{prefs, "--prefs"}, std::pair{trace, "--trace"}})
            if (other && sameFile(*record, *other))
                return usageError(std::string("--record would overwrite the ") + what + " file " + inQuotes(*other));
        o.game.record = *record;
    }
    if (level) o.game.level = *number<int>(*level);
    if (prefs) o.game.prefs = *prefs;
    if (seed) o.game.seed = *number<uint64_t>(*seed);
    if (script) o.game.script = *script;
    if (trace) o.game.trace = *trace;
    if (frames) o.game.frames = static_cast<int>(*number<long long>(*frames));
    if (secondsLimit) o.game.seconds = *number<double>(*secondsLimit);
    CommandLine ok;
    ok.options = std::move(o);
    return ok;
}

} // namespace sky::app
