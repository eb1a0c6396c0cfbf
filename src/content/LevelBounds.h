#pragma once

namespace sky {
class Entity;
class Scene;
class Transform;
}
class Level;

namespace content {

// The play area every level shares: its ground's extent on x and z.
struct PlayArea {
    static constexpr float kMinX = -60, kMaxX = 60, kMinZ = -40, kMaxZ = 80;
    // Higher than any zip or swing takes the hero.
    static constexpr float kWallHeight = 120;
    // Below the lowest ground (the harbour's water bed) by a margin.
    static constexpr float kFloorHeight = -5;
};

// Invisible walls round the play area ("PlayArea/WallNorth" .. "WallWest", on the default layer,
// colliders only) under the level object, and the floor under the world that fails the level when
// the hero falls out of it and puts him back at `respawn`.
void addLevelBounds(sky::Scene& scene, sky::Entity& levelRoot, Level& level, sky::Transform& respawn);

} // namespace content
