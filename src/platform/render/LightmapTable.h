#pragma once
#include <string>
#include <vector>

namespace sky {

// The baked lightmaps of the loaded level by index, as renderers' lightmap indices refer to them.
// Content fills it when a scene is built; the renderer reads it.
class LightmapTable {
public:
    static const std::vector<std::string>& lightmaps() { return maps(); }
    static void set(std::vector<std::string> names) { maps() = std::move(names); }
    // The lightmap's texture name, or empty for an index outside the table.
    static std::string at(int index);

private:
    static std::vector<std::string>& maps();
};

} // namespace sky
