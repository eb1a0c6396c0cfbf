#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Math.h"
#include "platform/ui/NineSlice.h"

namespace sky {

// Pixel sizes of the game's sprites by name, registered by the content (or the interface's own
// generated images) so that images can take their sprite's native size without loading any
// picture; sliced and tiled sprites also carry their border widths.
class SpriteAtlas {
public:
    static void add(std::string name, Vec2 size, SliceBorder border = {});
    static std::optional<Vec2> size(std::string_view name);
    // No border for an unknown sprite.
    static SliceBorder border(std::string_view name);
    static void clear() { entries().clear(); }

private:
    struct Entry {
        Vec2 size{0};
        SliceBorder border;
    };
    static std::map<std::string, Entry, std::less<>>& entries();
};

} // namespace sky
