#include "platform/ui/SpriteAtlas.h"

namespace sky {

std::map<std::string, Vec2, std::less<>>& SpriteAtlas::sizes() {
    static std::map<std::string, Vec2, std::less<>> table;
    return table;
}

void SpriteAtlas::add(std::string name, Vec2 size) { sizes()[std::move(name)] = size; }

std::optional<Vec2> SpriteAtlas::size(std::string_view name) {
    auto it = sizes().find(name);
    if (it == sizes().end()) return std::nullopt;
    return it->second;
}

} // namespace sky
