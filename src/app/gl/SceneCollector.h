#pragma once
#include <array>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "app/gl/CharacterPoser.h"
#include "app/gl/CityDresser.h"
#include "app/gl/RenderFrame.h"

namespace sky {
class Entity;
class RenderMaterial;
class Scene;
class LineDrawer;
class ParticleEffect;
class BurstEmitter;
class TextMesh3D;
class MeshDrawer;
struct Particle;
} // namespace sky

namespace sky::app {

class FontAtlas;
class MeshLibrary;
class TextureLibrary;

// Reads what the render-data components describe and fills a frame for the world renderer: the
// main camera, lights, mesh drawers (materials with their rim and dissolve properties), line
// drawers, particles, world texts and posed characters. Nothing in the scene is changed.
class SceneCollector {
public:
    SceneCollector(MeshLibrary& meshes, TextureLibrary& textures, const FontAtlas& font)
        : meshes_(meshes), textures_(textures), font_(font), dresser_(textures) {}

    struct Options {
        bool physicsShapes = false;
        bool navigationMesh = false;
    };

    // `dt` is the real frame delta, `clock` a running time in seconds.
    void collect(Scene& scene, RenderFrame& frame, float dt, double clock, const Options& options);

    // The instance values a material asks for (colour, rim, dissolve, texture).
    MeshInstance materialInstance(const RenderMaterial* material, Blend& blend) const;

    // What the debug overlay shows: the posed action of the character tagged "Player".
    const std::string& heroAction() const { return heroAction_; }
    int drawnMeshes() const { return drawnMeshes_; }
    int culledMeshes() const { return culledMeshes_; }
    int characters() const { return characters_; }
    const CityDresser& dresser() const { return dresser_; }

private:
    void camera(Scene& scene, RenderFrame& frame);
    void warnWithoutCamera(const Scene& scene, const RenderFrame& frame);
    void lights(Scene& scene, RenderFrame& frame);
    void findCharacters(Scene& scene, RenderFrame& frame, float dt, double clock);
    // The drawer that stands for a character's body; the figure replaces it.
    const MeshDrawer* skinOf(const Entity& character) const;
    FigureLook lookOf(const Entity& character, const MeshDrawer* skin) const;
    void shadowUnder(Scene& scene, const Vec3& feet, float scale, float opacity, RenderFrame& frame);
    void meshDrawers(Scene& scene, RenderFrame& frame);
    void line(const LineDrawer& line, RenderFrame& frame);
    // A line drawer inside a character (the web) starts at the drawn hand nearest its first point.
    void holdInHand(const LineDrawer& line, std::vector<Vec3>& points) const;
    void particles(const std::vector<Particle>& ps, const RenderMaterial* material, RenderFrame& frame);
    void text(const TextMesh3D& text, RenderFrame& frame);
    void physicsShapes(Scene& scene, RenderFrame& frame);
    void navigationMesh(Scene& scene, RenderFrame& frame);
    bool visible(const Vec3& centre, float radius) const;
    Blend blendFor(const RenderMaterial* material, float alpha) const;

    MeshLibrary& meshes_;
    TextureLibrary& textures_;
    const FontAtlas& font_;
    CharacterPoser poser_;
    CityDresser dresser_;
    std::unordered_set<const void*> skins_;   // drawers replaced by a posed figure
    // This frame's drawn hands (left, right) of each posed character.
    std::unordered_map<const Entity*, std::array<Vec3, 2>> hands_;
    Vec4 planes_[6];
    Vec3 cameraRight_{1, 0, 0}, cameraUp_{0, 1, 0};
    std::string heroAction_;
    int drawnMeshes_ = 0, culledMeshes_ = 0, characters_ = 0;
    // The scene last warned about drawing its world without a camera.
    std::string warnedNoCamera_;
    bool drawnWithoutCamera_ = false;
    // The navigation mesh's lines, rebuilt only when the mesh is.
    const void* navSource_ = nullptr;
    double navBuildStamp_ = -1;
    std::vector<DebugVertex> navLines_;
};

} // namespace sky::app
