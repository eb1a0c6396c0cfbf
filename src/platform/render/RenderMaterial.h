#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Math.h"

namespace sky {

// A texture by name with its placement on the surface.
struct TextureSlot {
    std::string name;
    Vec2 offset{0, 0};
    Vec2 scale{1, 1};
};

// How a surface looks: a shader by name and properties by name (colours, floats, textures) that the
// shader reads, as the game's effects set them ("_RimColor", "_SliceAmount"). "_Color" is the main
// colour and "_MainTex" the main texture. Reading a property that was never set gives a neutral
// default (white, 0, no texture).
class RenderMaterial {
public:
    static constexpr std::string_view kColor = "_Color";
    static constexpr std::string_view kMainTexture = "_MainTex";

    explicit RenderMaterial(std::string name = "Default", std::string shader = "Standard");

    std::string name;
    std::string shader;

    Color color() const { return getColor(kColor); }
    void setColor(Color c) { setColor(kColor, c); }
    void setColor(std::string_view property, Color c);
    Color getColor(std::string_view property) const;
    bool hasColor(std::string_view property) const;

    void setFloat(std::string_view property, float v);
    float getFloat(std::string_view property) const;
    bool hasFloat(std::string_view property) const;

    void setTexture(std::string_view property, std::string textureName);
    std::string getTexture(std::string_view property) const;
    void setTextureOffset(std::string_view property, Vec2 offset);
    Vec2 getTextureOffset(std::string_view property) const;
    void setTextureScale(std::string_view property, Vec2 scale);
    Vec2 getTextureScale(std::string_view property) const;

    std::string mainTexture() const { return getTexture(kMainTexture); }
    void setMainTexture(std::string textureName) { setTexture(kMainTexture, std::move(textureName)); }
    Vec2 mainTextureOffset() const { return getTextureOffset(kMainTexture); }
    void setMainTextureOffset(Vec2 o) { setTextureOffset(kMainTexture, o); }
    Vec2 mainTextureScale() const { return getTextureScale(kMainTexture); }
    void setMainTextureScale(Vec2 s) { setTextureScale(kMainTexture, s); }

    const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }
    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
    const std::map<std::string, TextureSlot, std::less<>>& textures() const { return textures_; }

    // A separate copy with the same properties (a renderer's own material).
    std::shared_ptr<RenderMaterial> copy() const { return std::make_shared<RenderMaterial>(*this); }

private:
    TextureSlot& slot(std::string_view property);

    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, TextureSlot, std::less<>> textures_;
};

} // namespace sky
