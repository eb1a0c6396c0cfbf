// libFuzzer target: any bytes as a command line (arguments split at NUL bytes). Parsing never
// crashes, a refusal always has the usage code and a message of readable length, and accepted
// limits are in range.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) args.emplace_back();
        else args.back() += static_cast<char>(data[i]);
    }
    const auto line = sky::app::CommandLine::parse(args, {"MainMenu", "GamePlay", "Sandbox"});
    if (!line.options) {
        if (line.exitCode != sky::app::kExitDone && line.exitCode != sky::app::kExitUsage) std::abort();
        if (line.err.size() > 2000) std::abort();
        return 0;
    }
    const auto& game = line.options->game;
    if (game.frames && *game.frames < 0) std::abort();
    if (game.seconds && !(*game.seconds >= 0)) std::abort();
    if (game.level && (*game.level < 0 || *game.level > 4)) std::abort();
    return 0;
}
