// The real levels' navigation meshes: no floor inside a building, and no enemy standing in one.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GamePlayFixture.h"
#include "platform/Engine.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/Navigation.h"

namespace {

using namespace sky;

// Loads the real levels and tests their navigation meshes against the solid boxes the meshes were
// built around. For each scene it counts mesh vertices that lie inside a building and checks the
// position of agents standing on the mesh.
class NavMeshIslandsTest : public GamePlayFixture {
protected:
    // Inside an upright solid box taller than an agent, away from its walls and under its roof.
    static const NavSolidBox* buildingAround(const Navigation& nav, const Vec3& p) {
        for (const NavSolidBox& b : nav.geometry().solids()) {
            // Skips boxes tilted by more than about 2.6 degrees (cosine 0.999) and those lower
            // than an agent.
            if (std::abs((b.rotation * Vec3(0, 1, 0)).y) < 0.999f || 2 * b.halfExtents.y < nav.settings().agentHeight) continue;
            // In the box's own axes a turned building can be tested with plain ranges.
            const Vec3 local = glm::inverse(b.rotation) * (p - b.center);
            const float margin = 0.3f;
            // With a half-height of 3, local heights from -3.5 to 2.5 count as inside: floor just
            // below the base is caught, while walking on the roof is allowed.
            if (std::abs(local.x) < b.halfExtents.x - margin && std::abs(local.z) < b.halfExtents.z - margin &&
                local.y < b.halfExtents.y - 0.5f && local.y > -b.halfExtents.y - 0.5f)
                return &b;
        }
        return nullptr;
    }
    static void expectNoneInside(const std::string& where) {
        SCOPED_TRACE(where);
        Navigation& nav = engine().scene()->system<Navigation>();
        // Without a mesh the loops would find nothing and the test would pass for no reason.
        ASSERT_TRUE(nav.hasMesh());
        int floorInside = 0;
        for (const Vec3& p : nav.debugGeometry().triangles)
            if (buildingAround(nav, p)) ++floorInside;
        EXPECT_EQ(floorInside, 0) << "mesh vertices inside buildings";
        for (NavAgent* a : engine().scene()->findObjectsOfType<NavAgent>()) {
            if (!a->isOnNavMesh()) continue;
            EXPECT_EQ(buildingAround(nav, a->nextPosition()), nullptr) << a->entity().path() << " stands in a building";
        }
    }
};

TEST_F(NavMeshIslandsTest, NoLevelHasFloorOrEnemiesInsideItsBuildings) {
    for (int level = 0; level < 5; ++level) {
        startLevel(level, 30);
        expectNoneInside("level " + std::to_string(level));
    }
    engine().loadScene("Sandbox");
    skytest::runFrames(30);
    expectNoneInside("Sandbox");
}

} // namespace
