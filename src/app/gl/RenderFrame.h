#pragma once
#include <cstdint>
#include <vector>

#include "platform/Math.h"

namespace sky::app {

// One mesh instance as the instanced world shader reads it (attributes 3..10).
struct MeshInstance {
    Mat4 model{1};
    Vec4 color{1};
    // Rim colour and its falloff power; power 0 means no rim.
    Vec4 rim{0};
    // Dissolve amount, texture layer, emission, unlit flag.
    Vec4 params{0};
    // Texture scale (xy) and offset (zw).
    Vec4 uv{1, 1, 0, 0};
};

enum class Blend { Opaque, Alpha, Additive };

struct MeshDraw {
    int mesh = 0;   // index into the mesh library
    MeshInstance instance;
    Blend blend = Blend::Opaque;
    // Holes in the surface: a dissolve in progress or a texture with transparent texels.
    bool cutout = false;
    // Throws a shadow of the sun. Posed characters do not (they have soft shadows of their own,
    // and leaving what moves every frame out keeps the shadow map still), nor the far land and sea.
    bool castsShadow = true;
    // Lies where the sun's shadow map may reach; the far land, sea and blocks do not, and are drawn
    // by a program that skips the map.
    bool receivesShadow = true;
};

// World-space vertex of lines, billboards and world text.
struct EffectVertex {
    Vec3 position{0};
    Vec2 uv{0};
    Vec4 color{1};
};

// A run of effect triangles sharing a texture and blending.
struct EffectBatch {
    enum class Mode { Texture = 0, Glyphs = 1 };
    Mode mode = Mode::Texture;
    Blend blend = Blend::Alpha;
    int layer = 0;
    Vec4 uvTransform{1, 1, 0, 0};
    // Depth of the batch's centre from the camera, for back-to-front order.
    float depth = 0;
    std::vector<EffectVertex> vertices;   // triangles
};

struct DebugVertex {
    Vec3 position{0};
    Vec4 color{1};
};

struct PointLight {
    Vec3 position{0};
    float range = 10;
    Vec3 color{1};
};

// Everything the world pass draws in one frame, gathered from the scene.
struct RenderFrame {
    Mat4 view{1};
    Mat4 projection{1};
    Vec3 cameraPosition{0};
    float farClip = 1000;

    Vec3 sunDirection = math::normalized(Vec3{0.55f, -0.75f, 0.4f});
    Vec3 sunColor{1.0f, 0.96f, 0.88f};
    Vec3 skyAmbient{0.42f, 0.48f, 0.58f};
    Vec3 groundAmbient{0.26f, 0.24f, 0.22f};
    std::vector<PointLight> pointLights;

    std::vector<MeshDraw> meshes;
    // Opaque meshes outside the view that may still throw a shadow into it.
    std::vector<MeshDraw> shadowCasters;
    // The ground the sun's shadow map covers (the level's grounds); empty (min above max) for
    // a square round the camera.
    Vec3 shadowMin{1}, shadowMax{0};
    // The scene has far blocks of its own round the horizon (the city's backdrop).
    bool farBlocks = false;
    std::vector<EffectBatch> effects;
    std::vector<DebugVertex> debugLines;   // pairs
    double time = 0;

    void clear() {
        meshes.clear();
        shadowCasters.clear();
        farBlocks = false;
        effects.clear();
        debugLines.clear();
        pointLights.clear();
    }
};

} // namespace sky::app
