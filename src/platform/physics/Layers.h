#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace sky {

// The 32 object layers: their names and which pairs of layers meet in the physics world. One
// registry for the whole game, like the rest of the project's static settings; the content names
// its own layers at start-up.
class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    // Sensor volumes and helper objects: default queries skip this layer.
    static constexpr int kSensor = 2;
    // The game's own layers; the content names them ("Enemy", "Climbable", "Building") when it
    // builds a scene.
    static constexpr int kEnemy = 8;
    // Walls the hero can climb (zip targets too).
    static constexpr int kClimbable = 9;
    // Buildings the hero can zip to but not climb.
    static constexpr int kBuilding = 10;

    static constexpr bool valid(int layer) { return layer >= 0 && layer < kCount; }
    // Names a layer; an empty name frees it. Layers 0 and 2 keep their names.
    static void setName(int layer, std::string name);
    static const std::string& name(int layer);
    // The layer with this name, or -1.
    static int fromName(std::string_view name);

    // The collision matrix: whether objects on `a` and on `b` collide, trigger and touch.
    static void setCollision(int a, int b, bool collide);
    static bool collide(int a, int b);
    // Bit i set when `layer` meets layer i.
    static uint32_t collisionRow(int layer);
    // Bumped by every matrix change so the physics world can refresh its filters.
    static uint64_t matrixVersion();

    // Back to the start-up state: only "Default" and "Sensor" named, every pair colliding.
    static void reset();
    // A valid layer for `layer`, logging bad values once per value.
    static int sanitize(int layer);
};

} // namespace sky
