/*
 * Sorts the boxes offered during a frame into waters, grounds, buildings and other solids,
 * restyles some of their draws, and adds the city props derived from them. A frame runs begin,
 * then an offer for each box, then finish. Every offer folds its box and texture layer into a
 * running key, and finish derives the props again only when that key differs from the last one.
 * The props, their draws and their radii therefore outlive the frame, while the input, the key and
 * the harbour flag start afresh in begin.
 */
#include "app/gl/CityDresser.h"

#include <algorithm>
#include <cctype>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "app/gl/MeshLibrary.h"
#include "app/gl/NameWords.h"
#include "app/gl/TextureLibrary.h"
#include "platform/Entity.h"
#include "platform/render/MeshDrawer.h"

namespace sky::app {

namespace {

// What the instance's fourth parameter tells the world program (see ShaderSources.h).
constexpr float kSurfaceWater = 2, kSurfaceSelfLit = 3;

// Folds raw bytes in one at a time, so order matters: the same boxes offered in another order give
// another key and a new layout.
void mix(uint64_t& key, const void* data, size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < bytes; ++i) key = (key ^ p[i]) * 1099511628211ull;
}

// Summing the absolute columns covers rotation: a box 4 by 2 turned 45 degrees about y has x parts
// of 2.83 and 1.41, so its half width becomes 2.12.
DressBox boundsOf(const Mat4& m) {
    // The world box round a unit cube under the model matrix.
    const Vec3 half = (glm::abs(Vec3(m[0])) + glm::abs(Vec3(m[1])) + glm::abs(Vec3(m[2]))) * 0.5f;
    return {Vec3(m[3]), half};
}

// The words of a name: "OverpassEast" is "overpass" and "east", never "sea".
std::vector<std::string> wordsOf(std::string_view name) {
    std::vector<std::string> words;
    std::string word;
    char last = 0;
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        // A capital splits only after a small letter, so "HQRoof" stays one word, "hqroof". Digits
        // and signs split too and are dropped, so "Dock2" gives "dock".
        const bool split = !std::isalpha(u) || (std::isupper(u) && last && std::islower(static_cast<unsigned char>(last)));
        // The moved-from string has unspecified content, so it is cleared before the next word is
        // gathered in it.
        if (split && !word.empty()) words.push_back(std::move(word)), word.clear();
        if (std::isalpha(u)) word += static_cast<char>(std::tolower(u));
        last = c;
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

// The words must be given in lower case and match whole: "docks" does not match "dock", which is
// why inPort lists both.
bool hasName(std::string_view name, std::initializer_list<std::string_view> words) {
    for (const std::string& w : wordsOf(name))
        for (std::string_view k : words)
            if (w == k) return true;
    return false;
}

bool named(const Entity& e, std::initializer_list<std::string_view> words, const MeshDrawer& d) {
    if (hasName(e.name, words)) return true;
    const auto& m = d.sharedMaterial();
    return m && hasName(m->name, words);
}

bool inPort(const Entity& e) {
    for (const Transform* t = &e.transform(); t; t = t->parent())
        if (hasName(t->entity().name, {"harbour", "harbor", "dock", "docks", "wharf", "quay", "pier", "port"})) return true;
    return false;
}

uint32_t placeHash(const Vec3& p) {
    // Rounding to whole units keeps the hash steady under small shifts. The signed step is needed
    // because converting a negative float straight to unsigned is undefined.
    const auto q = [](float f) { return static_cast<uint32_t>(static_cast<int32_t>(std::lround(f))); };
    uint32_t h = q(p.x) * 73856093u ^ q(p.y) * 19349663u ^ q(p.z) * 83492791u;
    return (h ^ (h >> 13)) * 2654435761u;
}

// The water surface: the finely divided plane over the top of the box, swelling in the program.
void asWater(MeshDraw& draw, const DressBox& b) {
    // A little above the box, so the troughs of its swell stay clear of the ground around it.
    const Vec3 top{b.centre.x, b.max().y + 0.05f, b.centre.z};
    draw.mesh = MeshLibrary::WaterGrid;
    // The scale is a tenth of the box's full size, so a box 40 wide gives 4 and the grid has to be
    // 10 units across to cover it. Height keeps scale 1, whatever the box's thickness.
    draw.instance.model = glm::translate(Mat4(1), top) * glm::scale(Mat4(1), Vec3(b.half.x * 0.2f, 1, b.half.z * 0.2f));
    draw.instance.color = {0.16f, 0.34f, 0.42f, 1};
    draw.instance.params = {0, static_cast<float>(TextureLibrary::Water), 0, kSurfaceWater};
    draw.instance.uv = {b.half.x / 3, b.half.z / 3, 0, 0};
    draw.blend = Blend::Opaque;
    draw.cutout = false;
}

} // namespace

bool CityDresser::nameHas(std::string_view name, std::initializer_list<std::string_view> words) { return hasName(name, words); }

int CityDresser::layerOf(PropSurface s) {
    switch (s) {
    case PropSurface::Facade: return TextureLibrary::Facade;
    case PropSurface::Roof: return TextureLibrary::Roof;
    case PropSurface::Pavement: return TextureLibrary::Pavement;
    case PropSurface::Road: return TextureLibrary::Road;
    case PropSurface::Concrete: return TextureLibrary::Concrete;
    case PropSurface::Metal: return TextureLibrary::Metal;
    case PropSurface::Stripes: return TextureLibrary::Stripes;
    case PropSurface::Water: return TextureLibrary::Water;
    case PropSurface::Plain:
    case PropSurface::Lamp: return TextureLibrary::White;
    }
    return TextureLibrary::White;
}

MeshDraw CityDresser::drawOf(const Prop& p) {
    MeshDraw d;
    // The far land and sea lie beyond the shadow map; the far blocks would only shade them.
    d.castsShadow = p.kind != PropKind::FarGround && p.kind != PropKind::Sea && p.kind != PropKind::Backdrop;
    d.receivesShadow = d.castsShadow;
    if (p.kind == PropKind::Sea) {
        asWater(d, {p.centre, p.size * 0.5f});
        d.castsShadow = d.receivesShadow = false;
        return d;
    }
    // Thin cylinders such as bollards (0.4 across) and lamp poles (0.16) take the coarser mesh; a
    // water tank (2.6) takes the finer one.
    d.mesh = p.shape == PropShape::Cylinder ? (p.size.x < 0.5f ? MeshLibrary::LowCylinder : MeshLibrary::Cylinder) : MeshLibrary::Box;
    d.instance.model = glm::translate(Mat4(1), p.centre) * glm::scale(Mat4(1), p.size);
    d.instance.color = {p.color.r, p.color.g, p.color.b, 1};
    const float surface = p.surface == PropSurface::Facade ? kSurfaceSelfLit : 0.0f;
    d.instance.params = {0, static_cast<float>(layerOf(p.surface)), p.glow, surface};
    d.instance.uv = {p.tiles.x, p.tiles.y, 0, 0};
    if (p.kind == PropKind::Backdrop) {
        // Shifts the facade by quarter tiles: a hash of 14 gives 14 % 4 = 2, so 0.5 across, and 14
        // >> 2 = 3, so 0.75 up.
        const uint32_t h = placeHash(p.centre);
        d.instance.uv.z = static_cast<float>(h % 4) * 0.25f;
        d.instance.uv.w = static_cast<float>((h >> 2) % 4) * 0.25f;
    }
    return d;
}

void CityDresser::begin(double) {
    // The last layout and its key are kept, so finish can reuse them when the same boxes come in
    // again.
    input_ = DressingInput{};
    key_ = 1469598103934665603ull;
    harbour_ = false;
}

void CityDresser::offer(const MeshDrawer& drawer, const Mat4& model, MeshDraw& draw) {
    const Entity& e = drawer.entity();
    const DressBox b = boundsOf(model);
    // Read before any restyling, since asWater and the asphalt below overwrite this parameter; the
    // key must see the layer the drawer came with.
    const int layer = static_cast<int>(draw.instance.params.y);
    const Vec3 size = b.half * 2.0f;
    // The tests run from water to ground to building, and the first match wins: a wide flat box
    // with a facade texture counts as ground.
    if (named(e, {"water", "sea", "river", "lake", "canal"}, drawer) || layer == TextureLibrary::Water) {
        input_.waters.push_back(b);
        asWater(draw, b);
        harbour_ = true;
    } else if (size.x >= 30 && size.z >= 30 && size.y <= 3) {
        input_.grounds.push_back(b);
        if (layer == TextureLibrary::White) {
            draw.instance.params.y = static_cast<float>(TextureLibrary::Road);
            // The level's plain grey, lightened to make up for the asphalt's own darkness.
            draw.instance.color = glm::min(draw.instance.color * Vec4(1.3f, 1.3f, 1.3f, 1), Vec4(1));
            draw.instance.uv = {size.x / 8, size.z / 8, 0, 0};
        }
    } else if (layer == TextureLibrary::Facade || layer == TextureLibrary::Brick) {
        input_.buildings.push_back(b);
        // Windows and bricks do not line up from one building to the next.
        const uint32_t h = placeHash(b.centre);
        // Added to the offset the draw already has, not put in its place.
        draw.instance.uv.z += static_cast<float>(h % 4) * 0.25f;
        draw.instance.uv.w += static_cast<float>((h >> 2) % 4) * 0.25f;
        if (layer == TextureLibrary::Facade) {
            // Windows of an office's size: four to a tile of 10 m by 13 m (storeys of 3.3 m).
            draw.instance.uv.x = std::max(1.0f, std::round(size.x / 10));
            draw.instance.uv.y = std::max(1.0f, std::round(size.y / 13));
            draw.instance.params.w = kSurfaceSelfLit;
        }
    } else {
        input_.solids.push_back(b);
    }
    harbour_ = harbour_ || inPort(e);
    // The raw box goes into the key, so a box that moves even slightly makes finish derive the
    // whole layout again.
    mix(key_, &b, sizeof b);
    mix(key_, &layer, sizeof layer);
}

void CityDresser::rebuild() {
    props_ = dressCity(input_);
    draws_.clear();
    radii_.clear();
    for (const Prop& p : props_) {
        draws_.push_back(drawOf(p));
        // Half the diagonal bounds the prop at its centre: a size of 3 by 4 by 12 gives 6.5. The
        // props, draws and radii share one index, which finish relies on.
        radii_.push_back(glm::length(p.size) * 0.5f);
    }
}

void CityDresser::finish(RenderFrame& frame, const std::function<bool(const Vec3&, float)>& visible) {
    input_.harbour = harbour_;
    // Mixed in only here, because any offer of the frame may still have raised the flag.
    mix(key_, &harbour_, sizeof harbour_);
    if (key_ != lastKey_) {
        lastKey_ = key_;
        rebuild();
    }
    drawn_ = 0;
    frame.farBlocks = !input_.grounds.empty();
    if (!input_.grounds.empty()) {
        // Starts from a real ground so the bounds grow from true values; with no ground the
        // frame's shadow bounds are left untouched.
        frame.shadowMin = input_.grounds[0].min();
        frame.shadowMax = input_.grounds[0].max();
        for (const DressBox& g : input_.grounds) {
            frame.shadowMin = glm::min(frame.shadowMin, g.min());
            frame.shadowMax = glm::max(frame.shadowMax, g.max());
        }
    }
    for (size_t i = 0; i < draws_.size(); ++i) {
        if (!visible(props_[i].centre, radii_[i])) {
            // A prop out of view can still throw its shadow into view, so it goes to the casters
            // and is not counted as drawn.
            if (draws_[i].castsShadow) frame.shadowCasters.push_back(draws_[i]);
            continue;
        }
        frame.meshes.push_back(draws_[i]);
        ++drawn_;
    }
}

} // namespace sky::app
