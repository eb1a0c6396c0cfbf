#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Math.h"

namespace sky {

// Pixel sizes of the game's sprites by name, registered by the content so that images can take
// their sprite's native size without loading any picture.
class SpriteAtlas {
public:
    static void add(std::string name, Vec2 size);
    static std::optional<Vec2> size(std::string_view name);
    static void clear() { sizes().clear(); }

private:
    static std::map<std::string, Vec2, std::less<>>& sizes();
};

} // namespace sky
