#pragma once
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Math.h"
#include "platform/SceneSystem.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/QueryTriggers.h"
#include "platform/physics/RayHit.h"

namespace sky {

class Collider;
class RigidBody;

// The scene's Bullet world. Each engine physics step it brings kinematic bodies and static
// colliders to their transforms, runs one Bullet step of the engine's fixed step, writes dynamic
// bodies back to their transforms and delivers trigger and collision events.
//
// Queries see the world as of the last step plus what was added since; call syncTransforms() to
// make them see transforms moved since. A ray that starts inside a collider does not hit that
// collider; a hit exactly at the maximum distance counts.
class PhysicsWorld final : public SceneSystem {
public:
    static constexpr float kUnlimited = std::numeric_limits<float>::infinity();
    // Rays and sweeps longer than this are cut to it (Bullet needs finite ends).
    static constexpr float kMaxQueryDistance = 100000.0f;

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Before the other systems' steps, so they see this step's poses.
    int order() const override { return -100; }
    void fixedStep(Scene& scene, float dt) override;
    void sceneEnding(Scene& scene) override;

    Vec3 gravity() const;
    void setGravity(const Vec3& g);

    // The nearest hit along a ray. `direction` need not be normalised.
    std::optional<RayHit> rayCast(const Vec3& origin, const Vec3& direction, float maxDistance = kUnlimited,
                                  LayerMask mask = LayerMask::defaultQuery(),
                                  QueryTriggers triggers = QueryTriggers::Ignore);
    // The nearest hit between two points.
    std::optional<RayHit> lineCast(const Vec3& from, const Vec3& to, LayerMask mask = LayerMask::defaultQuery(),
                                   QueryTriggers triggers = QueryTriggers::Ignore);
    // Every collider along a ray, nearest first, each once.
    std::vector<RayHit> rayCastAll(const Vec3& origin, const Vec3& direction, float maxDistance = kUnlimited,
                                   LayerMask mask = LayerMask::defaultQuery(),
                                   QueryTriggers triggers = QueryTriggers::Ignore);
    // Every collider touching or inside the sphere, each once, in registration order.
    std::vector<Collider*> overlapSphere(const Vec3& center, float radius, LayerMask mask = LayerMask::defaultQuery(),
                                         QueryTriggers triggers = QueryTriggers::Ignore);
    bool checkSphere(const Vec3& center, float radius, LayerMask mask = LayerMask::defaultQuery(),
                     QueryTriggers triggers = QueryTriggers::Ignore);
    // Sweeps: the first collider the moving shape touches. Colliders the shape overlaps at its
    // start are not reported.
    std::optional<RayHit> sphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                     float maxDistance = kUnlimited, LayerMask mask = LayerMask::defaultQuery(),
                                     QueryTriggers triggers = QueryTriggers::Ignore);
    // Every collider the moving sphere touches, nearest first, each once.
    std::vector<RayHit> sphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                                      float maxDistance = kUnlimited, LayerMask mask = LayerMask::defaultQuery(),
                                      QueryTriggers triggers = QueryTriggers::Ignore);
    // A capsule between the cap centres p1 and p2.
    std::optional<RayHit> capsuleCast(const Vec3& p1, const Vec3& p2, float radius, const Vec3& direction,
                                      float maxDistance = kUnlimited, LayerMask mask = LayerMask::defaultQuery(),
                                      QueryTriggers triggers = QueryTriggers::Ignore);

    // Pushes transforms moved by scripts into Bullet now instead of at the next step.
    void syncTransforms();

    size_t colliderCount() const;
    size_t bodyCount() const;
    // Trigger and collision pairs being tracked.
    size_t contactPairCount() const;
    uint64_t stepCount() const;

    // Registration, called by the components as they are enabled and disabled.
    void addCollider(Collider& c);
    // `withExits`: deliver trigger exits for everything it was touching.
    void removeCollider(Collider& c, bool withExits);
    void addBody(RigidBody& b);
    void removeBody(RigidBody& b);
    // Mass, kinematic, gravity, damping or locks changed.
    void bodyConfigChanged(RigidBody& b);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace sky
