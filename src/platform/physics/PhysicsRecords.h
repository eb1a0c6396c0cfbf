#pragma once
// The physics world's bookkeeping for each registered collider and body. Internal to the physics
// layer: only its sources include this (it brings in Bullet).
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/physics/ColliderShape.h"

namespace sky {
class Collider;
class RigidBody;
}

namespace sky::detail {

struct Pose {
    Vec3 position{0};
    Quat rotation = math::identity();
    friend bool operator==(const Pose&, const Pose&) = default;
};

// Tags on Bullet objects (btCollisionObject::getUserIndex) telling what the user pointer holds.
enum ObjectKind : int { kColliderObject = 1, kBodyObject = 2 };

struct BodyRecord;

struct ColliderRecord {
    Collider* collider = nullptr;
    uint64_t serial = 0;
    size_t index = 0;                  // in the world's list
    BodyRecord* body = nullptr;        // the body it moves with
    ColliderShape desc;
    std::unique_ptr<btCollisionShape> shape;
    // Its own Bullet object: static colliders and every trigger. A body's solid colliders are
    // children of the body's compound shape instead.
    std::unique_ptr<btCollisionObject> object;
    // Static colliders only: the collider's entry in the world's query tree of things that never
    // move with a body (StaticQueryTree), or -1.
    int queryLeaf = -1;
    int childIndex = -1;
    int layer = 0;
    bool trigger = false;
    uint64_t configVersion = 0;
    Vec3 scale{1};
    Pose lastPose;                     // own object: world pose; body child: pose relative to the body
    bool ownPose = false;              // the collider sits on the body's own entity

    bool isBodyChild() const { return body && !trigger; }
};

struct BodyRecord {
    RigidBody* body = nullptr;
    uint64_t serial = 0;
    size_t index = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rb;
    std::vector<ColliderRecord*> children;   // solid colliders, in compound order
    std::vector<ColliderRecord*> triggers;   // triggers carried by the body
    int layer = 0;
    Pose lastPose;                           // what the transform read after the last sync
    Vec3 velocityBeforeStep{0};
    bool inWorld = false;
    // A kinematic body that nothing dynamic can meet pairs with triggers only: it stays out of
    // Bullet's world, in the world's tree of such bodies, and this is its entry there.
    btBroadphaseProxy* triggerOnlyProxy = nullptr;
    btVector3 fatMin{0, 0, 0}, fatMax{0, 0, 0};   // the bounds that entry holds, loose round the body
    // The compound's bounds in the body's frame (centre, half size), read once per change of its
    // children rather than through Bullet's virtual bounds call every step.
    btVector3 localCentre{0, 0, 0}, localHalf{0, 0, 0};
    bool localBoundsKnown = false;
    uint64_t refreshedAt = 0;                      // the world's sync that last refreshed that entry
    int placedLayer = 0;                     // as counted when it went in
    bool placedDynamic = false;
    // A trigger-only body's last derived move: its angular velocity, which costs more to work out
    // than everything else about the move and is seldom read, waits until it is (settleSpin).
    btMatrix3x3 spinFrom, spinTo;
    float spinDt = 0;
    bool spinPending = false;

    // What Bullet does for a kinematic body in its world at the start of a step; the angular part
    // comes later, from the same rotations and with the same arithmetic.
    void saveKinematicState(float dt) {
        btRigidBody& b = *rb;
        const btTransform& from = b.getInterpolationWorldTransform();
        const btTransform& to = b.getWorldTransform();
        const btVector3 linear = (to.getOrigin() - from.getOrigin()) / dt;
        spinFrom = from.getBasis();
        spinTo = to.getBasis();
        spinDt = dt;
        spinPending = true;
        b.setLinearVelocity(linear);
        b.setInterpolationLinearVelocity(linear);
        b.setInterpolationWorldTransform(to);
    }
    void settleSpin() {
        if (!spinPending) return;
        spinPending = false;
        btVector3 axis;
        btScalar angle = 0;
        btTransformUtil::calculateDiffAxisAngle(btTransform(spinFrom), btTransform(spinTo), axis, angle);
        const btVector3 angular = axis * angle / spinDt;
        rb->setAngularVelocity(angular);
        rb->setInterpolationAngularVelocity(angular);
    }
};

inline btVector3 toBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 toVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat toQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform toBt(const Pose& p) { return btTransform(toBt(p.rotation), toBt(p.position)); }
inline Pose toPose(const btTransform& t) { return {toVec(t.getOrigin()), toQuat(t.getRotation())}; }

} // namespace sky::detail
