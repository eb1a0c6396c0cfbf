#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "platform/Math.h"
#include "platform/SceneSystem.h"
#include "platform/navigation/NavDebugMesh.h"
#include "platform/navigation/NavGeometry.h"
#include "platform/navigation/NavSettings.h"

struct dtCrowdAgent;

namespace sky {

class NavAgent;

// The scene's navigation: a Recast mesh built from its static colliders on walkable layers when
// the scene starts (or on first use, or on request), path queries on it, and a Detour crowd that
// moves the NavAgents. Agents move after the behaviours' updates, so a destination set in an
// update is planned the same frame.
class Navigation final : public SceneSystem {
public:
    Navigation();
    ~Navigation() override;
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    void sceneBuilt(Scene& scene) override;
    void afterUpdate(Scene& scene, float dt) override;
    void sceneEnding(Scene& scene) override;

    const NavSettings& settings() const { return settings_; }
    // Used by the next build.
    void setSettings(const NavSettings& s) { settings_ = s; }
    // Builds the mesh again from the scene's colliders now; agents stay where they are and plan
    // their destinations again. Returns whether a mesh came out.
    bool rebuild();
    // These build the mesh first when nothing has yet (the system was made after the scene started).
    bool hasMesh();
    int tileCount();
    int polygonCount();
    double lastBuildMilliseconds() const;
    // The geometry the last build used.
    const NavGeometry& geometry() const { return geometry_; }

    // The nearest point of the mesh within `maxDistance` (horizontally and vertically).
    std::optional<Vec3> samplePosition(const Vec3& p, float maxDistance);
    // Corner points of a path from `from` to `to` (both snapped to the mesh), empty when none.
    // `complete` tells whether it reaches `to` or stops where the mesh ends.
    std::vector<Vec3> findPath(const Vec3& from, const Vec3& to, bool* complete = nullptr);
    NavDebugMesh debugGeometry();

    size_t agentCount() const { return agents_.size(); }

    // Agents register while enabled.
    void addAgent(NavAgent& a);
    void removeAgent(NavAgent& a);
    // For the agents: their crowd state (null when off the mesh), their path, moves and stops.
    const dtCrowdAgent* crowdAgent(const NavAgent& a) const;
    float pathLength(const NavAgent& a) const;
    std::vector<Vec3> pathCorners(const NavAgent& a) const;
    bool warp(NavAgent& a, const Vec3& p);
    void resetPath(NavAgent& a);

    struct Impl;

private:
    void ensureBuilt();
    void collectGeometry(Scene& scene);
    void placeAgent(NavAgent& a);

    NavSettings settings_;
    NavGeometry geometry_;
    std::unique_ptr<Impl> impl_;
    std::vector<NavAgent*> agents_;
    Scene* scene_ = nullptr;
    bool built_ = false;
    bool ending_ = false;
};

} // namespace sky
