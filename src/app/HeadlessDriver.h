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
    std::optional<int> frames;
    std::optional<double> seconds;
};

struct HeadlessHooks {
    std::function<void(int)> setLevel;
    ScriptUiActions ui;
};

// Reads and parses a script; reports an unreadable file or a bad line on standard error.
std::optional<std::vector<ScriptCommand>> loadScript(const std::filesystem::path& file);

// A fixed frame step of 1/60 s of real time.
inline constexpr double kHeadlessFrame = 1.0 / 60.0;

// Runs the game without a window. Exit codes: 0 done, 1 set-up failure, 2 bad script or failed
// script command.
int runHeadless(const HeadlessOptions& options, const HeadlessHooks& hooks);

} // namespace sky::app
