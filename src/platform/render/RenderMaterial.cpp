/*
 * Stores shader properties by name in separate maps for colours, floats and textures. Setters
 * create or overwrite an entry, while getters return a neutral default for a missing one and never
 * add it. Texture name, offset and scale share one slot, so they can be set in any order.
 */
#include "platform/render/RenderMaterial.h"

#include <cmath>

#include "platform/Log.h"

namespace sky {

RenderMaterial::RenderMaterial(std::string n, std::string s) : name(std::move(n)), shader(std::move(s)) {}

namespace {
// Looks up by view first, so a key string is built only when the property is new.
template <class Map, class V>
void put(Map& m, std::string_view key, V v) {
    auto it = m.find(key);
    if (it == m.end()) m.emplace(std::string(key), std::move(v));
    else it->second = std::move(v);
}
} // namespace

void RenderMaterial::setColor(std::string_view property, Color c) { put(colors_, property, c); }

Color RenderMaterial::getColor(std::string_view property) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? Color::white() : it->second;
}

// Tells a colour set to white from one never set, since getColor() returns white for both.
bool RenderMaterial::hasColor(std::string_view property) const { return colors_.find(property) != colors_.end(); }

void RenderMaterial::setFloat(std::string_view property, float v) {
    // Rejects NaN and both infinities; a value stored earlier stays in place.
    if (!std::isfinite(v)) {
        log::warn("material " + name + ": " + std::string(property) + " is not a number; ignored");
        return;
    }
    put(floats_, property, v);
}

float RenderMaterial::getFloat(std::string_view property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
}

bool RenderMaterial::hasFloat(std::string_view property) const { return floats_.find(property) != floats_.end(); }

// Creates the slot on first use, so only the setters may call it; the const getters search the map
// themselves.
TextureSlot& RenderMaterial::slot(std::string_view property) {
    auto it = textures_.find(property);
    if (it == textures_.end()) it = textures_.emplace(std::string(property), TextureSlot{}).first;
    return it->second;
}

void RenderMaterial::setTexture(std::string_view property, std::string textureName) { slot(property).name = std::move(textureName); }

std::string RenderMaterial::getTexture(std::string_view property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? std::string() : it->second.name;
}

void RenderMaterial::setTextureOffset(std::string_view property, Vec2 offset) { slot(property).offset = offset; }

Vec2 RenderMaterial::getTextureOffset(std::string_view property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? Vec2(0) : it->second.offset;
}

void RenderMaterial::setTextureScale(std::string_view property, Vec2 scale) { slot(property).scale = scale; }

Vec2 RenderMaterial::getTextureScale(std::string_view property) const {
    auto it = textures_.find(property);
    // A missing texture reports scale 1, which leaves coordinates unchanged, just as the zero
    // offset above does.
    return it == textures_.end() ? Vec2(1) : it->second.scale;
}

} // namespace sky
