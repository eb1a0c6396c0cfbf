#pragma once
#include "app/gl/MeshLibrary.h"
#include "app/gl/RenderFrame.h"
#include "app/gl/ShaderProgram.h"
#include "app/gl/TextureLibrary.h"

namespace sky::app {

class FontAtlas;

// Draws a gathered frame of the world: opaque meshes instanced by mesh, the sky behind them, then
// transparent meshes, lines, particles and world text back to front, then debug lines on top.
class WorldRenderer {
public:
    WorldRenderer() = default;
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;
    ~WorldRenderer();

    // Compiles the programs and uploads meshes and textures; false when a program fails.
    bool create(const FontAtlas& font);
    MeshLibrary& meshes() { return meshes_; }
    TextureLibrary& textures() { return textures_; }

    // Draws into the current framebuffer, whose size is width x height pixels.
    void draw(RenderFrame& frame, int width, int height);

    // Sky colours, also the fog's: a clear late afternoon, warm toward the horizon.
    Vec3 zenith{0.18f, 0.36f, 0.7f};
    Vec3 horizon{0.86f, 0.8f, 0.74f};
    Vec3 ground{0.42f, 0.42f, 0.44f};
    // The square round the camera that the sun's shadow map covers (metres across) and its texels.
    float shadowSpan = 90;
    int shadowSize = 1536;
    bool shadows = true;
    // Whether the last frame drew the shadow map anew (it is kept while nothing casting moves).
    bool shadowRedrawn = false;

    // Milliseconds of processor time the last frame's passes took to issue (the rasterizer may
    // finish them later, in the present).
    double shadowMs = 0, worldMs = 0;

private:
    void setLighting(const ShaderProgram& p, const RenderFrame& f) const;
    void drawMeshes(std::vector<MeshDraw>& draws, bool transparent, const RenderFrame& f);
    void useWorld(const ShaderProgram& p, const RenderFrame& f);
    void bindInstances(size_t first) const;
    void drawSky(const RenderFrame& f);
    // Renders the sun's depth of the opaque meshes near the camera; sets shadowMatrix_.
    void drawShadows(const RenderFrame& f);
    void createShadowMap();
    Mat4 shadowView(const RenderFrame& f, float& span) const;
    static constexpr float kMaxShadowSpan = 160.0f;
    void drawEffects(RenderFrame& f);
    void drawDebug(const RenderFrame& f);
    static void setBlend(Blend b);

    const FontAtlas* font_ = nullptr;
    MeshLibrary meshes_;
    TextureLibrary textures_;
    ShaderProgram world_, cutout_, far_, sky_, skyline_, effect_, debug_, shadow_;
    unsigned shadowTexture_ = 0, shadowFramebuffer_ = 0;
    int shadowTextureSize_ = 0;
    Mat4 shadowMatrix_{1};
    uint64_t shadowKey_ = 0;
    bool shadowReady_ = false;
    std::vector<MeshDraw> casters_;
    unsigned instanceBuffer_ = 0;
    unsigned effectArray_ = 0, effectBuffer_ = 0;
    unsigned debugArray_ = 0, debugBuffer_ = 0;
    unsigned emptyArray_ = 0;
    std::vector<MeshInstance> staging_;
    std::vector<MeshDraw> opaque_, far_draws_, cutouts_, transparent_;
};

} // namespace sky::app
