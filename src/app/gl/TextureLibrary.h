#pragma once
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace sky::app {

// The game's textures, painted procedurally at start-up (the content names textures but ships no
// pictures). All live in one texture array so instanced draws pick theirs per instance; a texture
// name maps to a layer by the words it contains ("web", "brick", "road", ...). Unknown names get
// the plain white layer, reported once each.
class TextureLibrary {
public:
    enum Layer : int {
        White = 0, Web, Checker, Facade, Asphalt, Grass, Water, Concrete, Brick, Wood, Metal, SoftDot, Spark, Smoke, Stripes,
        Tiles, Roof, Pavement, Road, Count
    };
    static constexpr int kSize = 128;

    TextureLibrary() = default;
    TextureLibrary(const TextureLibrary&) = delete;
    TextureLibrary& operator=(const TextureLibrary&) = delete;
    ~TextureLibrary();

    void create();
    unsigned texture() const { return texture_; }
    // The layer for a texture name; White for an empty name.
    int layerFor(std::string_view name);
    // Whether a layer has transparent texels (drawn with the cutout program).
    static bool seeThrough(int layer) {
        return layer == Web || layer == SoftDot || layer == Spark || layer == Smoke || layer == Water;
    }

private:
    unsigned texture_ = 0;
    std::map<std::string, int, std::less<>> cache_;
};

} // namespace sky::app
