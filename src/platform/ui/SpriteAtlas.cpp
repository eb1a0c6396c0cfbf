/*
 * Keeps sprite sizes and borders in one table shared by the whole process and built on first use.
 * The transparent comparator lets size() and border() search by string_view without making a
 * string.
 */
#include "platform/ui/SpriteAtlas.h"

namespace sky {

std::map<std::string, SpriteAtlas::Entry, std::less<>>& SpriteAtlas::entries() {
    static std::map<std::string, Entry, std::less<>> table;
    return table;
}

// Adding a known name again replaces its entry.
void SpriteAtlas::add(std::string name, Vec2 size, SliceBorder border) { entries()[std::move(name)] = {size, border}; }

std::optional<Vec2> SpriteAtlas::size(std::string_view name) {
    auto it = entries().find(name);
    if (it == entries().end()) return std::nullopt;
    return it->second.size;
}

SliceBorder SpriteAtlas::border(std::string_view name) {
    auto it = entries().find(name);
    return it == entries().end() ? SliceBorder{} : it->second.border;
}

} // namespace sky
