/*
 * Forwards each query to the physics world of the engine's current scene. The world is looked up
 * again on every call and no pointer is kept, so a scene change between calls needs no handling
 * here. Argument checks, filtering and hit ordering happen in PhysicsWorld; these functions only
 * add the answer for a missing scene: nullopt, an empty vector or false.
 */
#include "platform/physics/PhysicsQueries.h"

#include "platform/Engine.h"

namespace sky::physics {

PhysicsWorld* world() {
    Scene* s = engine().scene();
    // The scene hands out its system by reference, so null here means only that no scene is
    // active.
    return s ? &s->system<PhysicsWorld>() : nullptr;
}

std::optional<RayHit> rayCast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                              QueryTriggers triggers) {
    PhysicsWorld* w = world();
    return w ? w->rayCast(origin, direction, maxDistance, mask, triggers) : std::nullopt;
}

std::optional<RayHit> lineCast(const Vec3& from, const Vec3& to, LayerMask mask, QueryTriggers triggers) {
    PhysicsWorld* w = world();
    return w ? w->lineCast(from, to, mask, triggers) : std::nullopt;
}

std::vector<RayHit> rayCastAll(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                               QueryTriggers triggers) {
    PhysicsWorld* w = world();
    // The empty vector is spelled out because a conditional expression cannot take a bare {} as a
    // branch.
    return w ? w->rayCastAll(origin, direction, maxDistance, mask, triggers) : std::vector<RayHit>{};
}

std::vector<Collider*> overlapSphere(const Vec3& center, float radius, LayerMask mask, QueryTriggers triggers) {
    PhysicsWorld* w = world();
    return w ? w->overlapSphere(center, radius, mask, triggers) : std::vector<Collider*>{};
}

bool checkSphere(const Vec3& center, float radius, LayerMask mask, QueryTriggers triggers) {
    PhysicsWorld* w = world();
    // Without a world the && stops first and reports the sphere as free.
    return w && w->checkSphere(center, radius, mask, triggers);
}

std::optional<RayHit> sphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                                 LayerMask mask, QueryTriggers triggers) {
    PhysicsWorld* w = world();
    return w ? w->sphereCast(origin, radius, direction, maxDistance, mask, triggers) : std::nullopt;
}

std::vector<RayHit> sphereCastAll(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                                  LayerMask mask, QueryTriggers triggers) {
    PhysicsWorld* w = world();
    return w ? w->sphereCastAll(origin, radius, direction, maxDistance, mask, triggers) : std::vector<RayHit>{};
}

std::optional<RayHit> capsuleCast(const Vec3& p1, const Vec3& p2, float radius, const Vec3& direction,
                                  float maxDistance, LayerMask mask, QueryTriggers triggers) {
    PhysicsWorld* w = world();
    return w ? w->capsuleCast(p1, p2, radius, direction, maxDistance, mask, triggers) : std::nullopt;
}

void syncTransforms() {
    // Without a scene there are no transforms to bring over, so the call does nothing.
    if (PhysicsWorld* w = world()) w->syncTransforms();
}

} // namespace sky::physics
