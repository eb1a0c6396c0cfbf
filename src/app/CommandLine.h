#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/HeadlessDriver.h"

namespace sky::app {

// Everything the command line chose.
struct ProgramOptions {
    HeadlessOptions game;
    bool headless = false;
    std::string screenshot;
    bool fullscreen = false;
};

// The program's command line: either options to run with, or text to print and a code to exit
// with (0 after --help, kExitUsage for any mistake, with the usage line and what was wrong).
class CommandLine {
public:
    static constexpr const char* kUsage =
        "Usage: skyline [--headless] [--scene NAME] [--level N] [--prefs FILE] [--seed S]\n"
        "               [--script FILE] [--trace FILE] [--record FILE] [--frames N | --seconds T]\n"
        "               [--screenshot FILE] [--fullscreen]\n";

    // `scenes` are the names --scene accepts, listed in --help and in its error.
    static CommandLine parse(const std::vector<std::string>& args, const std::vector<std::string>& scenes);

    std::optional<ProgramOptions> options; // empty: exit with exitCode after printing
    int exitCode = kExitDone;
    std::string out; // for standard output (--help)
    std::string err; // for standard error
};

} // namespace sky::app
