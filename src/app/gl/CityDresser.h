#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "app/gl/CityDressing.h"
#include "app/gl/RenderFrame.h"

namespace sky {
class MeshDrawer;
} // namespace sky

namespace sky::app {

class TextureLibrary;

// The render side of the city's dressing: while the collector walks the scene's mesh drawers it
// hands over each solid box, which this sorts into buildings, grounds, water and other solids
// (by the words of its names and textures, and its shape). When that set changes, the props are
// derived again (`dressCity`) and turned into mesh draws; each frame the visible ones are added.
// The level's own boxes keep drawing, restyled where the dressing takes them over: grounds get
// asphalt, water swells and flows, facades differ from building to building.
class CityDresser {
public:
    explicit CityDresser(TextureLibrary& textures) : textures_(textures) {}

    void begin(double time);
    // A drawer of a box with a solid collider; `draw` is what will be drawn for it (may be restyled).
    void offer(const MeshDrawer& drawer, const Mat4& model, MeshDraw& draw);
    // Adds the visible props to the frame and the others to its shadow casters, and sets the
    // shadow map's ground; `visible` tests a bounding sphere.
    void finish(RenderFrame& frame, const std::function<bool(const Vec3&, float)>& visible);

    // The props of the last layout (tests and the debug overlay).
    const std::vector<Prop>& props() const { return props_; }
    const DressingInput& input() const { return input_; }
    int drawnProps() const { return drawn_; }

    // The instance a prop is drawn with.
    static MeshDraw drawOf(const Prop& prop);
    // Whether a name holds one of the words as a word of its own ("OverpassEast" holds no "sea").
    static bool nameHas(std::string_view name, std::initializer_list<std::string_view> words);
    // The texture layer of a surface.
    static int layerOf(PropSurface surface);

private:
    void rebuild();

    TextureLibrary& textures_;
    DressingInput input_;
    uint64_t key_ = 0, lastKey_ = ~0ull;
    std::vector<Prop> props_;
    std::vector<MeshDraw> draws_;
    std::vector<float> radii_;
    bool harbour_ = false;
    int drawn_ = 0;
};

} // namespace sky::app
