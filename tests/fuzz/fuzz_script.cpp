// libFuzzer target: any bytes as a headless script. Parsing never crashes, and an error names a
// line that exists and comes after every command parsed.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = sky::app::parseScript(text);
    if (parsed.error) {
        if (parsed.error->line < 1 || parsed.error->message.size() > 1000) std::abort();
        if (!parsed.commands.empty() && parsed.commands.back().line >= parsed.error->line) std::abort();
    }
    return 0;
}
