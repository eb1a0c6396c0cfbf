#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/ScriptRunner.h"

namespace sky::app {

struct HeadlessOptions {
    std::string scene;                         // empty: build index 0
    std::optional<int> level;                  // handed to `setLevel` before the first scene loads
    std::optional<std::filesystem::path> prefs;
    uint64_t seed = 1;
    std::optional<std::filesystem::path> script;
    std::optional<std::string> scriptText;     // a script given inline (the demo); used when no file is
    std::optional<std::filesystem::path> trace;
    std::optional<std::filesystem::path> record; // --record: every input written as a script
    std::optional<int> frames;
    std::optional<double> seconds;
};

struct HeadlessHooks {
    std::function<void(int)> setLevel;
    ScriptUiActions ui;
    // A player program (a bot): called in each frame's input phase, before the script runs, to
    // push that frame's inputs. With one, a run without a script has an empty one to push into,
    // and a run with no limit goes on until a quit (or the frame cap), not until the script ends.
    std::function<void(ScriptRunner&)> controller;
};

// Reads and parses a script; reports an unreadable file or a bad line on standard error.
std::optional<std::vector<ScriptCommand>> loadScript(const std::filesystem::path& file);

// A fixed frame step of 1/60 s of real time.
inline constexpr double kHeadlessFrame = 1.0 / 60.0;

// A scripted run with no --frames or --seconds stops here: ten minutes of game at 1/60 s. A script
// that gets this far is almost always stuck on a game-time wait while the game is frozen.
inline constexpr int kDefaultFrameCap = 36000;

// The program's exit codes, documented in docs/headless.md and the README.
enum ExitCode : int {
    kExitDone = 0,
    kExitSetupFailed = 1,   // no scene, unwritable trace, no window
    kExitScriptFailed = 2,  // a bad script line or a failed script command
    kExitFrameCap = 3,      // a run with no limit reached kDefaultFrameCap with its script unfinished
    kExitUsage = 64,        // a bad command line (the usual EX_USAGE)
};

// Runs the game without a window and returns one of the exit codes above.
int runHeadless(const HeadlessOptions& options, const HeadlessHooks& hooks);

} // namespace sky::app
