#pragma once
// The renderer picks shapes, poses, textures and sounds by words in names ("arrow", "punch"):
// these are the word tests they share.
#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <string>
#include <string_view>

namespace sky::app {

inline std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Whether `s` (already lower case) holds any of the words.
inline bool has(std::string_view s, std::initializer_list<std::string_view> words) {
    for (std::string_view w : words)
        if (s.find(w) != std::string_view::npos) return true;
    return false;
}

// Whether a name holds any of the words, case aside.
inline bool containsWord(std::string_view name, std::initializer_list<std::string_view> words) {
    return has(lower(name), words);
}

} // namespace sky::app
