/*
 * Closes the play area with four box colliders and a floor check, all under one "PlayArea" entity.
 * The sizes derive from the PlayArea constants, so changing the extent there moves walls and floor
 * together.
 */
#include "content/LevelBounds.h"

#include <string>

#include "level/FallOutOfWorld.h"
#include "level/Level.h"
#include "platform/Entity.h"
#include "platform/Scene.h"
#include "platform/physics/BoxCollider.h"

namespace content {

namespace {

using sky::Entity;
using sky::Vec3;

constexpr float kThickness = 2;

void wall(Entity& area, const std::string& name, Vec3 centre, Vec3 size) {
    Entity& e = area.scene().createEntity(name, &area.transform());
    e.transform().setPosition(centre);
    // No drawer: the walls are where the streets end, not something to see.
    e.addComponent<sky::BoxCollider>(size);
}

} // namespace

void addLevelBounds(sky::Scene& scene, Entity& levelRoot, Level& level, sky::Transform& respawn) {
    using P = PlayArea;
    Entity& area = scene.createEntity("PlayArea", &levelRoot.transform());
    const float midX = (P::kMinX + P::kMaxX) / 2, midZ = (P::kMinZ + P::kMaxZ) / 2;
    // Two thicknesses longer than the area, so the walls overlap at the corners and leave no gap:
    // on x, 120 + 2 * 2 = 124.
    const float spanX = P::kMaxX - P::kMinX + 2 * kThickness, spanZ = P::kMaxZ - P::kMinZ + 2 * kThickness;
    // The walls stand on the floor height: the centre is 120 / 2 - 5 = 55, so they reach from -5
    // to 115.
    const float y = P::kWallHeight / 2 + P::kFloorHeight;
    const float h = P::kWallHeight;
    // Pushed out by half a thickness, so the inner face lies on the edge itself: centre 81, inner
    // face 80.
    wall(area, "WallNorth", {midX, y, P::kMaxZ + kThickness / 2}, {spanX, h, kThickness});
    wall(area, "WallSouth", {midX, y, P::kMinZ - kThickness / 2}, {spanX, h, kThickness});
    wall(area, "WallEast", {P::kMaxX + kThickness / 2, y, midZ}, {kThickness, h, spanZ});
    wall(area, "WallWest", {P::kMinX - kThickness / 2, y, midZ}, {kThickness, h, spanZ});
    auto& floor = area.addComponent<FallOutOfWorld>();
    // Read once here, so level.Player has to be set before this call.
    floor.player = level.Player;
    floor.respawnPoint = &respawn;
    floor.floorHeight = P::kFloorHeight;
    floor.LevelFail.bind(level, &Level::OnDeath);
}

} // namespace content
