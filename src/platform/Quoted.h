#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace sky {

// Input quoted in a message: in double quotes, control bytes shown as '?', and cut after
// `limit` bytes so a huge token still gives a readable line.
inline std::string quoted(std::string_view text, std::size_t limit = 80) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size() && i < limit; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        out += c < 0x20 || c == 0x7f ? '?' : text[i];
    }
    out += "\"";
    if (text.size() > limit) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

} // namespace sky
