/*
 * Declares ray, line, sphere and capsule queries that by default search every layer but the sensor
 * layer and skip triggers. Moves made through transforms reach existing colliders at the next
 * physics step or syncTransforms call, so a script that moves something and queries it straight
 * away must sync in between.
 */
#pragma once
// Queries against the active scene's physics world, for scripts that do not hold the world.
// With no scene loaded they find nothing.
#include <optional>
#include <vector>

#include "platform/physics/PhysicsWorld.h"

namespace sky::physics {

PhysicsWorld* world();

std::optional<RayHit> rayCast(const Vec3& origin, const Vec3& direction, float maxDistance = PhysicsWorld::kUnlimited,
                              LayerMask mask = LayerMask::defaultQuery(), QueryTriggers triggers = QueryTriggers::Ignore);
std::optional<RayHit> lineCast(const Vec3& from, const Vec3& to, LayerMask mask = LayerMask::defaultQuery(),
                               QueryTriggers triggers = QueryTriggers::Ignore);
// Sorted by distance, with ties in registration order; a shape the ray starts inside is left out.
std::vector<RayHit> rayCastAll(const Vec3& origin, const Vec3& direction, float maxDistance = PhysicsWorld::kUnlimited,
                               LayerMask mask = LayerMask::defaultQuery(), QueryTriggers triggers = QueryTriggers::Ignore);
std::vector<Collider*> overlapSphere(const Vec3& center, float radius, LayerMask mask = LayerMask::defaultQuery(),
                                     QueryTriggers triggers = QueryTriggers::Ignore);
bool checkSphere(const Vec3& center, float radius, LayerMask mask = LayerMask::defaultQuery(),
                 QueryTriggers triggers = QueryTriggers::Ignore);
// A collider already overlapping the sphere at the start is not reported; checkSphere covers that
// case.
std::optional<RayHit> sphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                 float maxDistance = PhysicsWorld::kUnlimited, LayerMask mask = LayerMask::defaultQuery(),
                                 QueryTriggers triggers = QueryTriggers::Ignore);
std::vector<RayHit> sphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                                  float maxDistance = PhysicsWorld::kUnlimited, LayerMask mask = LayerMask::defaultQuery(),
                                  QueryTriggers triggers = QueryTriggers::Ignore);
// p1 and p2 are the centres of the end spheres: at heights 0.5 and 1.5 with radius 0.5, the
// capsule spans 0 to 2.
std::optional<RayHit> capsuleCast(const Vec3& p1, const Vec3& p2, float radius, const Vec3& direction,
                                  float maxDistance = PhysicsWorld::kUnlimited, LayerMask mask = LayerMask::defaultQuery(),
                                  QueryTriggers triggers = QueryTriggers::Ignore);
void syncTransforms();

} // namespace sky::physics
