#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <array>
#include <limits>
#include <cmath>

#include "platform/Entity.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsRecords.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/ShapeSweep.h"
#include "platform/physics/StaticQueryTree.h"

namespace sky {

using namespace detail;

namespace {

// Solid contacts this close count as touching: resting contacts hover around zero separation.
constexpr float kTouchSlop = 0.005f;
constexpr float kMaxBoxMargin = 0.04f;
constexpr float kMinDimension = 1e-4f;

ColliderRecord* recordOfShape(const btCollisionShape* s) {
    return s ? static_cast<ColliderRecord*>(s->getUserPointer()) : nullptr;
}

// The collider behind a Bullet object; `child` picks the collider of a body's compound shape.
ColliderRecord* resolve(const btCollisionObject* o, int child) {
    if (!o) return nullptr;
    if (o->getUserIndex() == kColliderObject) return static_cast<ColliderRecord*>(o->getUserPointer());
    if (o->getUserIndex() != kBodyObject) return nullptr;
    const auto* compound = static_cast<const btCompoundShape*>(o->getCollisionShape());
    if (child < 0 || child >= compound->getNumChildShapes()) return nullptr;
    return recordOfShape(compound->getChildShape(child));
}

bool accepts(const ColliderRecord& r, LayerMask mask, QueryTriggers triggers) {
    return mask.contains(r.layer) && (triggers == QueryTriggers::Collide || !r.trigger);
}

bool objectMayPass(const btCollisionObject* o, LayerMask mask, QueryTriggers triggers) {
    if (!o) return false;
    if (o->getUserIndex() == kColliderObject) return accepts(*static_cast<ColliderRecord*>(o->getUserPointer()), mask, triggers);
    if (o->getUserIndex() != kBodyObject) return false;
    // A body passes when one of its colliders does; the hit itself is checked again per collider.
    // Testing here keeps Bullet from working out contacts with bodies the query cannot report.
    const auto* compound = static_cast<const btCompoundShape*>(o->getCollisionShape());
    for (int i = 0; i < compound->getNumChildShapes(); ++i)
        if (const ColliderRecord* r = recordOfShape(compound->getChildShape(i)); r && accepts(*r, mask, triggers))
            return true;
    return false;
}

bool proxyMayPass(const btBroadphaseProxy* proxy, LayerMask mask, QueryTriggers triggers) {
    return proxy && objectMayPass(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
}

Pose colliderPose(const Collider& c) { return {c.worldCenter(), c.worldRotation()}; }
Pose entityPose(const Entity& e) { return {e.transform().position(), e.transform().rotation()}; }

// Bullet's damping is a per-second factor; the game's drag is the usual engines' 1 / (1 + drag dt) per step.
float bulletDamping(float drag) {
    constexpr float dt = 0.02f;
    return std::clamp(1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt), 0.0f, 1.0f);
}

std::unique_ptr<btCollisionShape> makeShape(const ColliderShape& d) {
    switch (d.kind) {
    case ColliderShape::Kind::Box: {
        const Vec3 h = glm::max(d.halfExtents, Vec3(kMinDimension));
        auto box = std::make_unique<btBoxShape>(toBt(h));
        // The margin lies inside the box; thin boxes need a thinner one.
        box->setMargin(std::min(kMaxBoxMargin, std::min({h.x, h.y, h.z}) * 0.5f));
        return box;
    }
    case ColliderShape::Kind::Sphere: return std::make_unique<btSphereShape>(std::max(d.radius, kMinDimension));
    case ColliderShape::Kind::Capsule: {
        const float r = std::max(d.radius, kMinDimension);
        const float h = d.halfLength * 2;
        if (d.axis == CapsuleAxis::X) return std::make_unique<btCapsuleShapeX>(r, h);
        if (d.axis == CapsuleAxis::Z) return std::make_unique<btCapsuleShapeZ>(r, h);
        return std::make_unique<btCapsuleShape>(r, h);
    }
    }
    return std::make_unique<btSphereShape>(0.5f);
}

// Which Bullet pairs are worth tracking: the layers meet, they are not parts of one body, and
// something can come of it (a trigger event needs a body on one side; a solid contact needs a
// dynamic body on one side).
class PairFilter final : public btOverlapFilterCallback {
public:
    std::array<uint32_t, Layers::kCount> matrix{};

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (!a || !b) return false;
        const Side sa = describe(*a);
        const Side sb = describe(*b);
        if (sa.owner && sa.owner == sb.owner) return false;
        if (!((matrix[sa.layer] >> sb.layer) & 1u)) return false;
        if (sa.trigger || sb.trigger) return sa.hasBody || sb.hasBody;
        return sa.dynamic || sb.dynamic;
    }

private:
    struct Side {
        int layer = 0;
        bool trigger = false;
        bool hasBody = false;
        bool dynamic = false;
        const void* owner = nullptr;
    };
    static Side describe(const btCollisionObject& o) {
        if (o.getUserIndex() == kBodyObject) {
            const auto* b = static_cast<const BodyRecord*>(o.getUserPointer());
            return {b->layer, false, true, !o.isStaticOrKinematicObject(), b};
        }
        const auto* c = static_cast<const ColliderRecord*>(o.getUserPointer());
        return {c->layer, c->trigger, c->body != nullptr, false, c->body};
    }
};

// Whether two convex shapes touch or overlap. Bullet's GJK answers "apart, and by how much"
// without the costly penetration depth that triggers never need.
bool convexOverlap(const btCollisionShape& a, const btTransform& ta, const btCollisionShape& b, const btTransform& tb) {
    const auto& ca = static_cast<const btConvexShape&>(a);
    const auto& cb = static_cast<const btConvexShape&>(b);
    btGjkEpaSolver2::sResults r;
    if (!btGjkEpaSolver2::Distance(&ca, ta, &cb, tb, tb.getOrigin() - ta.getOrigin(), r))
        return r.status == btGjkEpaSolver2::sResults::Penetrating;
    // The distance is between the shapes' cores; the margins make up the rest of them.
    return r.distance <= ca.getMargin() + cb.getMargin();
}

// Calls f(record, world frame) for each collider shape of a Bullet object.
template <class F>
void forEachShape(const btCollisionObject* o, F&& f) {
    if (o->getUserIndex() == kColliderObject) {
        f(*static_cast<ColliderRecord*>(o->getUserPointer()), o->getWorldTransform());
        return;
    }
    if (o->getUserIndex() != kBodyObject) return;
    const auto* compound = static_cast<const btCompoundShape*>(o->getCollisionShape());
    for (int i = 0; i < compound->getNumChildShapes(); ++i)
        if (ColliderRecord* r = recordOfShape(compound->getChildShape(i)))
            f(*r, o->getWorldTransform() * compound->getChildTransform(i));
}

bool isTriggerObject(const btCollisionObject* o) {
    return o->getUserIndex() == kColliderObject && static_cast<const ColliderRecord*>(o->getUserPointer())->trigger;
}

// Leaves trigger pairs out of Bullet's narrow phase, which would compute contact manifolds (and,
// for deep overlaps, penetration depths) nobody reads; it tests them for overlap instead and
// keeps the touching pairs for the step's events.
class StepDispatcher final : public btCollisionDispatcher {
public:
    struct TriggerTouch {
        ColliderRecord* a;
        ColliderRecord* b;
    };
    std::vector<TriggerTouch> triggerTouches;
    const std::array<uint32_t, Layers::kCount>* matrix = nullptr;

    explicit StepDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
        setNearCallback(&nearCallback);
    }

private:
    static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
        const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        if (!isTriggerObject(o0) && !isTriggerObject(o1)) {
            defaultNearCallback(pair, d, info);
            return;
        }
        auto& self = static_cast<StepDispatcher&>(d);
        forEachShape(o0, [&](ColliderRecord& a, const btTransform& ta) {
            forEachShape(o1, [&](ColliderRecord& b, const btTransform& tb) {
                if (!((*self.matrix)[a.layer] >> b.layer & 1u)) return;
                if (convexOverlap(*a.shape, ta, *b.shape, tb)) self.triggerTouches.push_back({&a, &b});
            });
        });
    }
};

// Bullet refreshes the bounds of every object each step. A static collider's bounds change only
// when a script moves it, and the world refreshes them then; refreshing them every step would
// also move them out of the broadphase's set of resting objects each time, so the pair search
// would walk them all as if they moved.
class StepWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void updateAabbs() override {
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* o = m_collisionObjects[i];
            if (o->isStaticObject() && o->getUserIndex() == kColliderObject) continue;
            if (m_forceUpdateAllAabbs || o->isActive()) updateSingleAabb(o);
        }
    }
};

template <class T>
void eraseValue(std::vector<T*>& v, T* x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

// The objects a broadphase tree holds in a box.
struct Candidates final : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*> objects;
    bool process(const btBroadphaseProxy* proxy) override {
        objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

} // namespace

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    StepDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    PairFilter filter;
    StepWorld world{&dispatcher, &broadphase, &solver, &config};
    // Queries whose layers hold nothing that moves walk this tree of static colliders alone: in
    // the shared tree they would visit, and refuse, every moving body along their way.
    StaticQueryTree staticTree;
    // Colliders moving with a body, per layer, solid and trigger apart.
    std::array<int, Layers::kCount> movingSolids{}, movingTriggers{};
    uint32_t movingSolidBits = 0, movingTriggerBits = 0;
    // Kinematic bodies that can pair with triggers only, kept out of Bullet's pair search: the
    // few triggers look them up here instead (see triggerOnlyTouches).
    btNullPairCache triggerOnlyPairs;
    btDbvtBroadphase triggerOnlyBodies{&triggerOnlyPairs};
    int triggerOnlyCount = 0;
    uint64_t triggerOnlyPlacements = 0;   // bodies put into that tree so far
    uint64_t syncs = 0;                   // syncBefore calls so far
    // Dynamic bodies in the world, per layer.
    std::array<int, Layers::kCount> dynamicCounts{};
    uint32_t dynamicBits = 0;
    std::vector<std::unique_ptr<ColliderRecord>> colliders;
    std::vector<std::unique_ptr<BodyRecord>> bodies;
    ContactTracker contacts;
    uint64_t nextSerial = 1;
    uint64_t matrixVersion = 0;
    uint64_t steps = 0;
    bool ending = false;

    Impl() {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // One tree-against-tree pair search per step instead of one per moved object.
        broadphase.m_deferedcollide = true;
        triggerOnlyBodies.m_deferedcollide = true;
        dispatcher.matrix = &filter.matrix;
        refreshMatrix();
    }

    void refreshMatrix() {
        for (int i = 0; i < Layers::kCount; ++i) filter.matrix[i] = Layers::collisionRow(i);
        matrixVersion = Layers::matrixVersion();
    }

    // --- colliders ---------------------------------------------------------------------------

    BodyRecord* bodyFor(const Collider& c, const RigidBody* exclude) const {
        for (const Transform* t = &c.transform(); t; t = t->parent()) {
            RigidBody* b = t->entity().getComponent<RigidBody>();
            if (b && b != exclude && *b->record_ && b->isActiveAndEnabled()) return *b->record_;
        }
        return nullptr;
    }

    void attach(ColliderRecord& r) {
        const Collider& c = *r.collider;
        r.desc = c.shape();
        r.scale = c.transform().lossyScale();
        r.layer = Layers::sanitize(c.entity().layer);
        r.trigger = c.isTrigger();
        r.configVersion = c.configVersion();
        r.shape = makeShape(r.desc);
        r.shape->setUserPointer(&r);
        r.body = bodyFor(c, nullptr);
        if (r.body) countMoving(r, +1);
        if (r.body && !r.trigger) {
            r.ownPose = &r.body->body->entity() == &c.entity();
            r.body->children.push_back(&r);
            rebuildCompound(*r.body);
            return;
        }
        if (r.body) r.body->triggers.push_back(&r);
        addOwnObject(r);
    }

    void addOwnObject(ColliderRecord& r) {
        r.object = std::make_unique<btCollisionObject>();
        btCollisionObject& o = *r.object;
        o.setCollisionShape(r.shape.get());
        o.setUserPointer(&r);
        o.setUserIndex(kColliderObject);
        int flags = r.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o.setCollisionFlags(flags);
        // Carried triggers move every step; Bullet must not put them to sleep.
        if (r.body) o.setActivationState(DISABLE_DEACTIVATION);
        r.lastPose = colliderPose(*r.collider);
        o.setWorldTransform(toBt(r.lastPose));
        world.addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        if (!r.body) addToQueryTree(r);
    }

    void removeOwnObject(ColliderRecord& r) {
        if (!r.object) return;
        if (r.queryLeaf >= 0) {
            staticTree.remove(r.queryLeaf);
            r.queryLeaf = -1;
        }
        world.removeCollisionObject(r.object.get());
        r.object.reset();
    }

    // --- the static query tree ---------------------------------------------------------------

    // The world's proxy already holds the object's bounds, margins and thresholds included.
    void addToQueryTree(ColliderRecord& r) {
        const btBroadphaseProxy& p = *r.object->getBroadphaseHandle();
        r.queryLeaf = staticTree.insert(r, toVec(p.m_aabbMin), toVec(p.m_aabbMax), r.layer, r.trigger);
    }
    void moveInQueryTree(ColliderRecord& r) {
        const btBroadphaseProxy& p = *r.object->getBroadphaseHandle();
        staticTree.move(r.queryLeaf, toVec(p.m_aabbMin), toVec(p.m_aabbMax));
    }

    void countMoving(const ColliderRecord& r, int delta) {
        auto& counts = r.trigger ? movingTriggers : movingSolids;
        uint32_t& bits = r.trigger ? movingTriggerBits : movingSolidBits;
        counts[r.layer] += delta;
        const uint32_t bit = 1u << r.layer;
        bits = counts[r.layer] > 0 ? bits | bit : bits & ~bit;
    }
    void leaveBody(ColliderRecord& r) {
        if (r.body) countMoving(r, -1);
        r.body = nullptr;
    }

    // Every layer the query may hit holds static colliders only.
    bool staticOnly(LayerMask mask, QueryTriggers triggers) const {
        const uint32_t moving = movingSolidBits | (triggers == QueryTriggers::Collide ? movingTriggerBits : 0u);
        return (mask.bits() & moving) == 0;
    }
    static StaticQueryTree::Filter treeFilter(LayerMask mask, QueryTriggers triggers) {
        return {mask.bits(), triggers == QueryTriggers::Collide};
    }
    // Calls f(tree) for each Bullet tree that may hold what a query that is not static-only can hit.
    template <class F>
    void forSharedTrees(F&& f) {
        f(static_cast<btBroadphaseInterface&>(broadphase));
        if (triggerOnlyCount > 0) f(static_cast<btBroadphaseInterface&>(triggerOnlyBodies));
    }

    void detach(ColliderRecord& r) {
        removeOwnObject(r);
        if (BodyRecord* b = r.body) {
            leaveBody(r);
            if (r.trigger) {
                eraseValue(b->triggers, &r);
            } else {
                eraseValue(b->children, &r);
                rebuildCompound(*b);
            }
        }
        r.childIndex = -1;
        r.shape.reset();
    }

    // Teardown without disable callbacks: components other than the one going may already be
    // gone, so touch nothing but Bullet and the records.
    void drop(ColliderRecord& r) {
        removeOwnObject(r);
        if (BodyRecord* b = r.body) {
            if (r.trigger) {
                eraseValue(b->triggers, &r);
            } else {
                eraseValue(b->children, &r);
                b->compound->removeChildShape(r.shape.get());
                b->localBoundsKnown = false;
                for (ColliderRecord* child : b->children)
                    for (int i = 0; i < b->compound->getNumChildShapes(); ++i)
                        if (b->compound->getChildShape(i) == child->shape.get()) child->childIndex = i;
            }
        }
        leaveBody(r);
        r.shape.reset();
    }

    void eraseCollider(ColliderRecord& r) {
        const size_t i = r.index;
        if (i + 1 != colliders.size()) {
            std::swap(colliders[i], colliders.back());
            colliders[i]->index = i;
        }
        colliders.pop_back();
    }

    // --- bodies ------------------------------------------------------------------------------

    void createBody(BodyRecord& r) {
        RigidBody& b = *r.body;
        r.compound = std::make_unique<btCompoundShape>(true, 1);
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, r.compound.get());
        r.rb = std::make_unique<btRigidBody>(info);
        r.rb->setUserPointer(&r);
        r.rb->setUserIndex(kBodyObject);
        r.layer = Layers::sanitize(b.entity().layer);
        r.lastPose = entityPose(b.entity());
        r.rb->setWorldTransform(toBt(r.lastPose));
        r.rb->setInterpolationWorldTransform(toBt(r.lastPose));
        applyConfig(r);
        if (!b.kinematic_) {
            r.rb->setLinearVelocity(toBt(*b.velocity_));
            r.rb->setAngularVelocity(toBt(*b.angularVelocity_));
        }
    }

    btVector3 inertiaOf(const BodyRecord& r, float mass) const {
        btVector3 inertia(0, 0, 0);
        if (r.compound->getNumChildShapes() > 0) r.compound->calculateLocalInertia(mass, inertia);
        else inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);   // a 0.5 m ball
        return inertia;
    }

    // Only while the body is out of the Bullet world.
    void applyConfig(BodyRecord& r) {
        const RigidBody& b = *r.body;
        btRigidBody& rb = *r.rb;
        const int flags = rb.getCollisionFlags() &
                          ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        if (b.kinematic_) {
            // A zero mass marks the body static; a kinematic one must not be, or Bullet never
            // reads its moves.
            rb.setMassProps(0, btVector3(0, 0, 0));
            rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
            rb.setLinearVelocity(btVector3(0, 0, 0));
            rb.setAngularVelocity(btVector3(0, 0, 0));
            rb.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            rb.setCollisionFlags(flags);
            rb.setMassProps(b.mass_, inertiaOf(r, b.mass_));
            rb.forceActivationState(ACTIVE_TAG);
            rb.setDeactivationTime(0);
        }
        if (b.useGravity_) {
            rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            rb.setGravity(world.getGravity());
        } else {
            rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            rb.setGravity(btVector3(0, 0, 0));
        }
        rb.setDamping(bulletDamping(b.drag_), bulletDamping(b.angularDrag_));
        const AxisLock& fr = b.freezeRotation_;
        const AxisLock& fp = b.freezePosition_;
        rb.setAngularFactor(btVector3(fr.x ? 0.f : 1.f, fr.y ? 0.f : 1.f, fr.z ? 0.f : 1.f));
        rb.setLinearFactor(btVector3(fp.x ? 0.f : 1.f, fp.y ? 0.f : 1.f, fp.z ? 0.f : 1.f));
        rb.updateInertiaTensor();
    }

    void addToWorld(BodyRecord& r) {
        if (r.inWorld) return;
        r.placedLayer = r.layer;
        r.placedDynamic = !r.rb->isStaticOrKinematicObject();
        if (pairsWithTriggersOnly(r)) {
            loosenBounds(r);
            r.triggerOnlyProxy =
                triggerOnlyBodies.createProxy(r.fatMin, r.fatMax, COMPOUND_SHAPE_PROXYTYPE, r.rb.get(), 0, 0, nullptr);
            ++triggerOnlyCount;
            ++triggerOnlyPlacements;
        } else {
            world.addRigidBody(r.rb.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        }
        r.inWorld = true;
        if (r.placedDynamic) countDynamic(r.placedLayer, +1);
    }
    void removeFromWorld(BodyRecord& r) {
        if (!r.inWorld) return;
        if (r.triggerOnlyProxy) {
            r.settleSpin();
            triggerOnlyBodies.destroyProxy(r.triggerOnlyProxy, nullptr);
            r.triggerOnlyProxy = nullptr;
            --triggerOnlyCount;
        } else {
            world.removeRigidBody(r.rb.get());
        }
        r.inWorld = false;
        if (r.placedDynamic) countDynamic(r.placedLayer, -1);
    }

    // Kinematic bodies meet dynamic bodies and triggers only (see PairFilter).
    bool pairsWithTriggersOnly(const BodyRecord& r) const {
        return r.rb->isKinematicObject() && (filter.matrix[r.layer] & dynamicBits) == 0;
    }
    void countDynamic(int layer, int delta) {
        const uint32_t before = dynamicBits;
        dynamicCounts[layer] += delta;
        const uint32_t bit = 1u << layer;
        dynamicBits = dynamicCounts[layer] > 0 ? dynamicBits | bit : dynamicBits & ~bit;
        if (dynamicBits != before) replaceKinematicBodies();
    }
    // A dynamic body came or went: kinematic bodies it can meet go into the shared pair search,
    // those nothing dynamic can meet any more leave it.
    void replaceKinematicBodies() {
        for (auto& b : bodies)
            if (b->inWorld && b->rb->isKinematicObject() && (b->triggerOnlyProxy != nullptr) != pairsWithTriggersOnly(*b)) {
                removeFromWorld(*b);
                addToWorld(*b);
            }
    }
    // Brings a trigger-only body's bounds to its pose; with `dt`, also its velocity. Once a sync.
    void refreshTriggerOnly(BodyRecord& b, float dt) {
        if (b.refreshedAt == syncs) return;
        b.refreshedAt = syncs;
        if (dt > 0) b.saveKinematicState(dt);
        if (loosenBounds(b)) triggerOnlyBodies.setAabb(b.triggerOnlyProxy, b.fatMin, b.fatMax, nullptr);
    }
    // The tree holds each trigger-only body in bounds a little larger than it, so that a walker
    // is re-filed only every few steps rather than every step. Whatever the tree offers is tested
    // exactly afterwards, so looser bounds change no answer. False while the body is inside them.
    static bool loosenBounds(BodyRecord& r) {
        constexpr float kSlack = 0.5f;
        if (!r.localBoundsKnown) {
            btVector3 lo, hi;
            r.compound->getAabb(btTransform::getIdentity(), lo, hi);
            r.localCentre = (lo + hi) * 0.5f;
            r.localHalf = (hi - lo) * 0.5f;
            r.localBoundsKnown = true;
        }
        const btTransform& pose = r.rb->getWorldTransform();
        const btMatrix3x3 a = pose.getBasis().absolute();
        const btVector3 centre = pose(r.localCentre);
        const btVector3 extent = r.localHalf.dot3(a[0], a[1], a[2]);
        const btVector3 lo = centre - extent, hi = centre + extent;
        const bool inside = r.triggerOnlyProxy && r.fatMin.x() <= lo.x() && r.fatMin.y() <= lo.y() &&
                            r.fatMin.z() <= lo.z() && hi.x() <= r.fatMax.x() && hi.y() <= r.fatMax.y() &&
                            hi.z() <= r.fatMax.z();
        if (inside) return false;
        r.fatMin = lo - btVector3(kSlack, kSlack, kSlack);
        r.fatMax = hi + btVector3(kSlack, kSlack, kSlack);
        return true;
    }
    // The trigger touches Bullet's pair search would have found with the trigger-only bodies.
    Candidates found;   // kept for its storage: the step allocates nothing
    void triggerOnlyTouches() {
        if (triggerOnlyCount == 0) return;
        for (auto& cp : colliders) {
            ColliderRecord& t = *cp;
            if (!t.trigger || !t.object) continue;
            const btTransform& tt = t.object->getWorldTransform();
            btVector3 lo, hi;
            t.shape->getAabb(tt, lo, hi);
            found.objects.clear();
            triggerOnlyBodies.aabbTest(lo, hi, found);
            const uint32_t row = filter.matrix[t.layer];
            for (const btCollisionObject* o : found.objects) {
                const auto* b = static_cast<const BodyRecord*>(o->getUserPointer());
                if (b == t.body || !((row >> b->layer) & 1u)) continue;
                forEachShape(o, [&](ColliderRecord& s, const btTransform& ts) {
                    if ((row >> s.layer) & 1u && convexOverlap(*t.shape, tt, *s.shape, ts))
                        dispatcher.triggerTouches.push_back({&t, &s});
                });
            }
        }
    }

    void rebuildCompound(BodyRecord& r) {
        const bool was = r.inWorld;
        removeFromWorld(r);
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(r.children.size()));
        const btTransform inverseBody = toBt(entityPose(r.body->entity())).inverse();
        for (size_t i = 0; i < r.children.size(); ++i) {
            ColliderRecord& child = *r.children[i];
            const btTransform local = inverseBody * toBt(colliderPose(*child.collider));
            compound->addChildShape(local, child.shape.get());
            child.childIndex = static_cast<int>(i);
            child.lastPose = toPose(local);
        }
        r.rb->setCollisionShape(compound.get());
        r.compound = std::move(compound);
        r.localBoundsKnown = false;
        if (!r.rb->isStaticOrKinematicObject()) {
            r.rb->setMassProps(r.body->mass_, inertiaOf(r, r.body->mass_));
            r.rb->updateInertiaTensor();
        }
        if (was) addToWorld(r);
    }

    void eraseBody(BodyRecord& r) {
        const size_t i = r.index;
        if (i + 1 != bodies.size()) {
            std::swap(bodies[i], bodies.back());
            bodies[i]->index = i;
        }
        bodies.pop_back();
    }

    void adoptColliders(Entity& e, BodyRecord& r) {
        for (Collider* c : e.getComponents<Collider>())
            if (*c->record_ && (*c->record_)->body != &r && bodyFor(*c, nullptr) == &r) {
                detach(**c->record_);
                attach(**c->record_);
            }
        for (Transform* child : e.transform().children()) adoptColliders(child->entity(), r);
    }

    // --- stepping ----------------------------------------------------------------------------

    // Scripts' changes into Bullet; with `dt`, the start of a step of that length. Trigger-only
    // bodies are refreshed in the same pass over the bodies, while their records are at hand.
    void syncBefore(float dt) {
        if (Layers::matrixVersion() != matrixVersion) {
            refreshMatrix();
            refilterAll();
        }
        ++syncs;
        const uint64_t placements = triggerOnlyPlacements;
        // By index: refreshing a collider never adds or removes records.
        for (size_t i = 0; i < colliders.size(); ++i) syncCollider(*colliders[i]);
        for (size_t i = 0; i < bodies.size(); ++i) {
            syncBody(*bodies[i]);
            if (bodies[i]->triggerOnlyProxy) refreshTriggerOnly(*bodies[i], dt);
        }
        // A layer change on the way may have sent bodies already passed out of Bullet's world.
        if (placements != triggerOnlyPlacements)
            for (auto& b : bodies)
                if (b->triggerOnlyProxy) refreshTriggerOnly(*b, dt);
    }

    // Pairs are filtered when Bullet first sees them: re-adding makes it ask again.
    void refilterAll() {
        for (auto& c : colliders)
            if (c->object) {
                world.removeCollisionObject(c->object.get());
                world.addCollisionObject(c->object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
            }
        for (auto& b : bodies)
            if (b->inWorld) {
                removeFromWorld(*b);
                addToWorld(*b);
            }
    }

    void syncCollider(ColliderRecord& r) {
        const Collider& c = *r.collider;
        const Vec3 scale = c.transform().lossyScale();
        if (c.configVersion() != r.configVersion || scale != r.scale || Layers::sanitize(c.entity().layer) != r.layer) {
            detach(r);
            attach(r);
            return;
        }
        if (r.object) {
            const Pose p = colliderPose(c);
            if (p == r.lastPose) return;
            r.lastPose = p;
            r.object->setWorldTransform(toBt(p));
            // Carried triggers are kinematic objects that Bullet refreshes itself.
            if (!r.body) {
                world.updateSingleAabb(r.object.get());
                moveInQueryTree(r);
            }
        } else if (r.body && !r.ownPose) {
            // A collider on a child entity of its body, which may be animated.
            const btTransform local = toBt(entityPose(r.body->body->entity())).inverse() * toBt(colliderPose(c));
            const Pose lp = toPose(local);
            if (lp == r.lastPose) return;
            r.lastPose = lp;
            r.body->compound->updateChildTransform(r.childIndex, local, true);
            r.body->localBoundsKnown = false;
        }
    }

    void syncBody(BodyRecord& r) {
        const RigidBody& b = *r.body;
        btRigidBody& rb = *r.rb;
        const int layer = Layers::sanitize(b.entity().layer);
        if (layer != r.layer) {
            r.layer = layer;
            removeFromWorld(r);
            addToWorld(r);
        }
        const Pose p = entityPose(b.entity());
        if (rb.isKinematicObject()) {
            // Bullet derives the kinematic velocity from the previous pose.
            if (p != r.lastPose) {
                r.lastPose = p;
                rb.setWorldTransform(toBt(p));
            }
        } else if (p != r.lastPose) {
            // A script set the transform: teleport.
            r.lastPose = p;
            rb.setWorldTransform(toBt(p));
            rb.setInterpolationWorldTransform(toBt(p));
            rb.activate(true);
        }
        if (!rb.isKinematicObject()) r.velocityBeforeStep = toVec(rb.getLinearVelocity());
    }

    void syncAfter() {
        for (auto& rp : bodies) {
            BodyRecord& r = *rp;
            btRigidBody& rb = *r.rb;
            if (rb.isStaticOrKinematicObject() || !rb.isActive()) continue;
            const Pose p = toPose(rb.getWorldTransform());
            Transform& t = r.body->entity().transform();
            t.setPosition(p.position);
            t.setRotation(p.rotation);
            // What the transform reads back, so that the next sync sees no script move.
            r.lastPose = entityPose(r.body->entity());
        }
    }

    Vec3 velocityOf(const ColliderRecord& r) const {
        if (!r.body) return Vec3(0);
        const btRigidBody& rb = *r.body->rb;
        return rb.isKinematicObject() ? toVec(rb.getLinearVelocity()) : r.body->velocityBeforeStep;
    }

    void collectContacts() {
        for (const StepDispatcher::TriggerTouch& t : dispatcher.triggerTouches)
            contacts.touch(t.a->serial, *t.a->collider, t.b->serial, *t.b->collider, true, {});
        dispatcher.triggerTouches.clear();
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const int points = m->getNumContacts();
            for (int j = 0; j < points; ++j) {
                const btManifoldPoint& pt = m->getContactPoint(j);
                ColliderRecord* a = resolve(m->getBody0(), pt.m_index0);
                ColliderRecord* b = resolve(m->getBody1(), pt.m_index1);
                // Trigger pairs never reach Bullet's narrow phase (see StepDispatcher).
                if (!a || !b || a == b || a->trigger || b->trigger) continue;
                const float d = pt.getDistance();
                if (d > kTouchSlop) continue;
                ContactTracker::Contact c;
                c.point = (toVec(pt.getPositionWorldOnA()) + toVec(pt.getPositionWorldOnB())) * 0.5f;
                c.normal = toVec(pt.m_normalWorldOnB);
                c.separation = d;
                c.velocityA = velocityOf(*a);
                c.velocityB = velocityOf(*b);
                contacts.touch(a->serial, *a->collider, b->serial, *b->collider, false, c);
            }
        }
    }

    RayHit toHit(const ColliderRecord& r, const Vec3& point, const Vec3& normal, float distance) const {
        RayHit h;
        h.point = point;
        h.normal = math::normalized(normal);
        h.distance = distance;
        h.collider = r.collider;
        h.entity = &r.collider->entity();
        h.transform = &r.collider->transform();
        h.body = r.body ? r.body->body : nullptr;
        return h;
    }
};

namespace {

// A ray's clipped length, and the rounding slack that lets a hit exactly at the end count.
struct RaySpan {
    Vec3 dir{0};
    float maxDistance = 0;
    float castLength = 0;
    float slack = 0;
};

// Out of line, so that the checks of every query stay small enough to inline.
[[gnu::cold, gnu::noinline]] void warnQuery(const char* what, const char* problem) {
    log::warn(std::string(what) + ": " + problem);
}

std::optional<RaySpan> raySpan(const Vec3& origin, const Vec3& direction, float maxDistance, const char* what) {
    const float len = glm::length(direction);
    if (!std::isfinite(origin.x + origin.y + origin.z) || !std::isfinite(len)) {
        warnQuery(what, "origin and direction must be finite");
        return std::nullopt;
    }
    if (len < 1e-8f) {
        warnQuery(what, "direction is zero");
        return std::nullopt;
    }
    if (std::isnan(maxDistance) || maxDistance < 0) return std::nullopt;
    RaySpan s;
    s.dir = direction / len;
    s.maxDistance = std::min(maxDistance, PhysicsWorld::kMaxQueryDistance);
    s.slack = 1e-5f * (1.0f + s.maxDistance);
    s.castLength = s.maxDistance + 2 * s.slack;
    return s;
}

// Exact ray tests against the collider shapes, in the shape's frame. A ray that starts inside a
// shape does not hit it (Bullet's own ray test behaves so for convex shapes too).
bool rayBox(const Vec3& o, const Vec3& d, const Vec3& h, float& t, Vec3& n) {
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) {
            if (std::abs(o[i]) > h[i]) return false;
            continue;
        }
        float t1 = (-h[i] - o[i]) / d[i];
        float t2 = (h[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > enter) {
            enter = t1;
            axis = i;
        }
        exit = std::min(exit, t2);
    }
    if (axis < 0 || enter > exit || enter < 0) return false;
    t = enter;
    n = Vec3(0);
    n[axis] = d[axis] > 0 ? -1.0f : 1.0f;
    return true;
}

bool raySphere(const Vec3& o, const Vec3& d, float r, float& t) {
    const float b = glm::dot(o, d);
    const float c = glm::dot(o, o) - r * r;
    if (c < 0) return false;   // starts inside
    if (b > 0) return false;
    const float disc = b * b - c;
    if (disc < 0) return false;
    t = std::max(0.0f, -b - std::sqrt(disc));
    return true;
}

bool rayCapsule(const Vec3& o, const Vec3& d, const Vec3& a, float h, float r, float& t, Vec3& n) {
    const float y0 = std::clamp(glm::dot(o, a), -h, h);
    if (math::sqrMagnitude(o - a * y0) < r * r) return false;   // starts inside
    float best = std::numeric_limits<float>::infinity();
    const Vec3 oc = o - a * glm::dot(o, a);
    const Vec3 dc = d - a * glm::dot(d, a);
    const float A = glm::dot(dc, dc);
    if (A > 1e-12f) {
        const float B = glm::dot(oc, dc);
        const float C = glm::dot(oc, oc) - r * r;
        const float disc = B * B - A * C;
        if (disc >= 0) {
            const float tc = (-B - std::sqrt(disc)) / A;
            const float y = glm::dot(o + d * tc, a);
            if (tc >= 0 && std::abs(y) <= h) {
                best = tc;
                n = math::normalized(o + d * tc - a * y);
            }
        }
    }
    // The capsule is the cylinder and its two end spheres: its first surface is the nearest of theirs.
    for (float s : {-h, h}) {
        float ts = 0;
        if (raySphere(o - a * s, d, r, ts) && ts < best) {
            best = ts;
            n = math::normalized(o + d * ts - a * s);
        }
    }
    if (!std::isfinite(best)) return false;
    t = best;
    return true;
}

bool rayShape(const ColliderShape& shape, const btTransform& frame, const Vec3& origin, const Vec3& dir, float& t,
              Vec3& normal) {
    const Vec3 o = toVec(frame.invXform(toBt(origin)));
    const Vec3 d = toVec(frame.getBasis().transpose() * toBt(dir));
    Vec3 n{0};
    bool hit = false;
    switch (shape.kind) {
    case ColliderShape::Kind::Box: hit = rayBox(o, d, shape.halfExtents, t, n); break;
    case ColliderShape::Kind::Sphere:
        hit = raySphere(o, d, shape.radius, t);
        if (hit) n = math::normalized(o + d * t);
        break;
    case ColliderShape::Kind::Capsule: {
        Vec3 a(0);
        a[static_cast<int>(shape.axis)] = 1;
        hit = rayCapsule(o, d, a, shape.halfLength, shape.radius, t, n);
        break;
    }
    }
    if (hit) normal = toVec(frame.getBasis() * toBt(n));
    return hit;
}

// Walks Bullet's broadphase along a ray and tests the shapes it meets exactly.
struct RayVisitor final : btBroadphaseRayCallback {
    struct Found {
        ColliderRecord* record = nullptr;
        float distance = 0;
        Vec3 normal{0};
    };
    Vec3 origin, dir;
    float limit;
    LayerMask mask;
    QueryTriggers triggers;
    bool collectAll;
    Found best;
    std::vector<Found> all;

    RayVisitor(const Vec3& o, const Vec3& d, float lim, LayerMask m, QueryTriggers t, bool everyHit)
        : origin(o), dir(d), limit(lim), mask(m), triggers(t), collectAll(everyHit) {
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = d[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / d[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = lim;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (!proxyMayPass(proxy, mask, triggers)) return true;
        forEachShape(static_cast<const btCollisionObject*>(proxy->m_clientObject),
                     [&](ColliderRecord& r, const btTransform& frame) { test(r, frame); });
        return true;
    }

    void test(ColliderRecord& r, const btTransform& frame) {
        float t = 0;
        Vec3 n{0};
        if (!accepts(r, mask, triggers) || !rayShape(r.desc, frame, origin, dir, t, n) || t > limit) return;
        const Found f{&r, t, n};
        if (collectAll) all.push_back(f);
        else if (!best.record || t < best.distance || (t == best.distance && r.serial < best.record->serial)) best = f;
    }

    // Walks the static tree instead of Bullet's. For the nearest hit, bounds entered beyond the
    // best hit so far are left out; the allowance covers the rounding apart of the bounds' and
    // the shape's own ray tests, so that an equally near hit can still win on registration order.
    void walk(StaticQueryTree& tree, StaticQueryTree::Filter filter) {
        tree.ray(origin, dir, limit, filter, [&](ColliderRecord& r, float) {
            test(r, r.object->getWorldTransform());
            if (collectAll || !best.record) return limit;
            return best.distance + 1e-5f * (1.0f + best.distance);
        });
    }
};

// The static tree for static-only queries, Bullet's trees for the others.
void walkRay(PhysicsWorld::Impl& m, RayVisitor& v, const Vec3& end) {
    if (m.staticOnly(v.mask, v.triggers)) {
        v.walk(m.staticTree, PhysicsWorld::Impl::treeFilter(v.mask, v.triggers));
        return;
    }
    m.forSharedTrees([&](btBroadphaseInterface& tree) { tree.rayTest(toBt(v.origin), toBt(end), v); });
}

// The volume a sphere or capsule sweeps: its core segment (centre ± half axis) moved along
// `motion`, fattened by its radius.
struct SweptVolume {
    btVector3 centre{0, 0, 0}, halfAxis{0, 0, 0}, motion{0, 0, 0};
    btScalar radius = 0;
};

SweptVolume sweptVolume(const btConvexShape& shape, const btTransform& from, const btVector3& motion) {
    SweptVolume v;
    v.centre = from.getOrigin();
    v.motion = motion;
    v.radius = shape.getMargin();   // a sphere's and a capsule's margin is their radius
    if (shape.getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        v.halfAxis = from.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight();
    }
    return v;
}

// Whether the swept volume stays clear of a box by more than Bullet's sweep reports hits at
// (a millimetre): then the box cannot be hit and Bullet's iterative sweep is not worth running.
// Along walls, where every step's second sweep slides, most candidates are such near misses.
bool clearOfBox(const SweptVolume& v, const btCollisionObject& o) {
    constexpr btScalar kClearance = 0.01f;
    const auto& box = static_cast<const btBoxShape&>(*o.getCollisionShape());
    const btTransform& frame = o.getWorldTransform();
    const btMatrix3x3& basis = frame.getBasis();
    const btVector3 c = frame.invXform(v.centre);
    const btVector3 a = basis.transpose() * v.halfAxis;
    const btVector3 m = basis.transpose() * v.motion;
    const btVector3 h = box.getHalfExtentsWithMargin();
    const btScalar pad = v.radius + kClearance;
    for (int i = 0; i < 3; ++i) {
        const btScalar lo = c[i] - btFabs(a[i]) + btMin(btScalar(0), m[i]) - pad;
        const btScalar hi = c[i] + btFabs(a[i]) + btMax(btScalar(0), m[i]) + pad;
        if (lo > h[i] || hi < -h[i]) return true;
    }
    return false;
}

// Which objects a sweep tests exactly: those the mask lets through and it can reach.
struct SweepFilter : btCollisionWorld::ConvexResultCallback {
    LayerMask mask;
    QueryTriggers triggers;
    SweptVolume volume;
    // Ties go to the earlier registered collider (see the static tree's sweep walk).
    virtual const ColliderRecord* nearest() const { return nullptr; }

    SweepFilter(LayerMask m, QueryTriggers t) : mask(m), triggers(t) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!proxyMayPass(proxy, mask, triggers)) return false;
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o->getUserIndex() != kColliderObject || !clearOf(*o);
    }
    // A static collider of the query's layers.
    bool needsCollision(const ColliderRecord& r) const { return accepts(r, mask, triggers) && !clearOf(*r.object); }

private:
    bool clearOf(const btCollisionObject& o) const {
        return o.getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE && clearOfBox(volume, o);
    }
};

struct SweepQuery final : SweepFilter {
    ColliderRecord* best = nullptr;
    Vec3 normal{0};
    Vec3 point{0};

    using SweepFilter::SweepFilter;
    const ColliderRecord* nearest() const override { return best; }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRecord* rec = resolve(r.m_hitCollisionObject, child);
        // A hit at the very start is an overlap at the start, which sweeps leave out.
        if (!rec || !accepts(*rec, mask, triggers) || r.m_hitFraction <= 0) return m_closestHitFraction;
        best = rec;
        normal = toVec(normalInWorldSpace ? r.m_hitNormalLocal
                                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal);
        point = toVec(r.m_hitPointLocal);
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
};

// Every collider a sweep touches: the closest fraction is never lowered, so Bullet reports them all.
struct SweepAllQuery final : SweepFilter {
    struct Found {
        ColliderRecord* record = nullptr;
        float fraction = 1;
        Vec3 normal{0};
        Vec3 point{0};
    };
    std::vector<Found> all;

    using SweepFilter::SweepFilter;

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRecord* rec = resolve(r.m_hitCollisionObject, child);
        if (!rec || !accepts(*rec, mask, triggers) || r.m_hitFraction <= 0) return m_closestHitFraction;
        const Vec3 n = toVec(normalInWorldSpace ? r.m_hitNormalLocal
                                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal);
        const float f = static_cast<float>(r.m_hitFraction);
        auto same = std::find_if(all.begin(), all.end(), [&](const Found& x) { return x.record == rec; });
        if (same == all.end()) all.push_back({rec, f, n, toVec(r.m_hitPointLocal)});
        else if (f < same->fraction) *same = {rec, f, n, toVec(r.m_hitPointLocal)};
        return m_closestHitFraction;
    }
};

} // namespace

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
    Impl& m = *impl_;
    m.contacts.clear();
    for (auto& c : m.colliders) {
        m.removeOwnObject(*c);
        *c->collider->record_ = nullptr;
        *c->collider->world_ = nullptr;
    }
    for (auto& b : m.bodies) {
        m.removeFromWorld(*b);
        *b->body->record_ = nullptr;
        *b->body->world_ = nullptr;
    }
    // Shapes go before the compounds that list them; Bullet holds no pointer to either any more.
    m.colliders.clear();
    m.bodies.clear();
}

void PhysicsWorld::fixedStep(Scene&, float dt) {
    Impl& m = *impl_;
    m.syncBefore(dt);
    m.dispatcher.triggerTouches.clear();
    m.world.stepSimulation(dt, 0);
    m.triggerOnlyTouches();
    ++m.steps;
    m.syncAfter();
    m.collectContacts();
    m.contacts.endStep();
    m.contacts.dispatch();
}

void PhysicsWorld::sceneEnding(Scene&) {
    impl_->ending = true;
    impl_->contacts.clear();
}

Vec3 PhysicsWorld::gravity() const { return toVec(impl_->world.getGravity()); }

void PhysicsWorld::setGravity(const Vec3& g) {
    Impl& m = *impl_;
    m.world.setGravity(toBt(g));
    for (auto& b : m.bodies)
        if (b->body->useGravity_) {
            b->rb->setGravity(toBt(g));
            b->rb->activate(true);
        }
}

void PhysicsWorld::syncTransforms() {
    impl_->syncBefore(0);
    impl_->world.updateAabbs();
}

size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size(); }
size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }
size_t PhysicsWorld::contactPairCount() const { return impl_->contacts.pairCount(); }
uint64_t PhysicsWorld::stepCount() const { return impl_->steps; }

// --- registration ------------------------------------------------------------------------------

void PhysicsWorld::addCollider(Collider& c) {
    Impl& m = *impl_;
    if (*c.record_ || m.ending) return;
    auto owned = std::make_unique<ColliderRecord>();
    ColliderRecord& r = *owned;
    r.collider = &c;
    r.serial = m.nextSerial++;
    r.index = m.colliders.size();
    m.colliders.push_back(std::move(owned));
    *c.record_ = &r;
    *c.world_ = this;
    m.attach(r);
}

void PhysicsWorld::removeCollider(Collider& c, bool withExits) {
    Impl& m = *impl_;
    ColliderRecord* r = *c.record_;
    if (!r) return;
    const bool exits = withExits && !m.ending;
    if (c.alive()) m.detach(*r);
    else m.drop(*r);
    m.contacts.forget(r->serial, exits);
    m.eraseCollider(*r);
    *c.record_ = nullptr;
    *c.world_ = nullptr;
    if (exits) m.contacts.dispatch();
}

void PhysicsWorld::addBody(RigidBody& b) {
    Impl& m = *impl_;
    if (*b.record_ || m.ending) return;
    auto owned = std::make_unique<BodyRecord>();
    BodyRecord& r = *owned;
    r.body = &b;
    r.serial = m.nextSerial++;
    r.index = m.bodies.size();
    m.bodies.push_back(std::move(owned));
    *b.record_ = &r;
    *b.world_ = this;
    m.createBody(r);
    m.adoptColliders(b.entity(), r);
    m.addToWorld(r);
}

void PhysicsWorld::removeBody(RigidBody& b) {
    Impl& m = *impl_;
    BodyRecord* r = *b.record_;
    if (!r) return;
    m.removeFromWorld(*r);
    if (b.alive()) {
        *b.velocity_ = toVec(r->rb->getLinearVelocity());
        *b.angularVelocity_ = toVec(r->rb->getAngularVelocity());
    }
    *b.record_ = nullptr;
    std::vector<ColliderRecord*> carried = r->children;
    carried.insert(carried.end(), r->triggers.begin(), r->triggers.end());
    for (ColliderRecord* c : carried) {
        if (!b.alive() || m.ending) {
            // Teardown: the colliders leave soon too; keep them out of Bullet until then.
            m.removeOwnObject(*c);
            m.leaveBody(*c);
            c->childIndex = -1;
            continue;
        }
        // The colliders stay, now static or carried by a body further up.
        m.detach(*c);
        m.attach(*c);
    }
    *b.world_ = nullptr;
    m.eraseBody(*r);
}

void PhysicsWorld::bodyConfigChanged(RigidBody& b) {
    Impl& m = *impl_;
    BodyRecord* r = *b.record_;
    if (!r) return;
    const bool was = r->inWorld;
    m.removeFromWorld(*r);
    m.applyConfig(*r);
    if (was) m.addToWorld(*r);
}

// --- queries ---------------------------------------------------------------------------------

std::optional<RayHit> PhysicsWorld::rayCast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            LayerMask mask, QueryTriggers triggers) {
    auto span = raySpan(origin, direction, maxDistance, "ray cast");
    if (!span) return std::nullopt;
    RayVisitor v(origin, span->dir, span->maxDistance + span->slack, mask, triggers, false);
    walkRay(*impl_, v, origin + span->dir * span->castLength);
    if (!v.best.record) return std::nullopt;
    const float d = v.best.distance;
    return impl_->toHit(*v.best.record, origin + span->dir * d, v.best.normal, std::min(d, span->maxDistance));
}

std::optional<RayHit> PhysicsWorld::lineCast(const Vec3& from, const Vec3& to, LayerMask mask, QueryTriggers triggers) {
    const Vec3 d = to - from;
    const float len = glm::length(d);
    if (len < 1e-8f) return std::nullopt;
    return rayCast(from, d / len, len, mask, triggers);
}

std::vector<RayHit> PhysicsWorld::rayCastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                             LayerMask mask, QueryTriggers triggers) {
    std::vector<RayHit> out;
    auto span = raySpan(origin, direction, maxDistance, "ray cast");
    if (!span) return out;
    RayVisitor v(origin, span->dir, span->maxDistance + span->slack, mask, triggers, true);
    walkRay(*impl_, v, origin + span->dir * span->castLength);
    std::sort(v.all.begin(), v.all.end(), [](const RayVisitor::Found& a, const RayVisitor::Found& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.record->serial < b.record->serial;
    });
    out.reserve(v.all.size());
    for (const RayVisitor::Found& f : v.all)
        out.push_back(impl_->toHit(*f.record, origin + span->dir * f.distance, f.normal,
                                   std::min(f.distance, span->maxDistance)));
    return out;
}

std::vector<Collider*> PhysicsWorld::overlapSphere(const Vec3& center, float radius, LayerMask mask,
                                                   QueryTriggers triggers) {
    std::vector<Collider*> out;
    if (!(radius >= 0) || !std::isfinite(radius) || !std::isfinite(center.x + center.y + center.z)) {
        log::warn("overlap sphere: centre and radius must be finite, radius not negative");
        return out;
    }
    Candidates candidates;
    Impl& m = *impl_;
    const btVector3 c = toBt(center);
    const btVector3 r(radius, radius, radius);
    const btSphereShape sphere(std::max(radius, kMinDimension));
    const btTransform at(btQuaternion::getIdentity(), c);
    std::vector<ColliderRecord*> found;
    const auto test = [&](ColliderRecord& rec, const btTransform& t) {
        if (accepts(rec, mask, triggers) && convexOverlap(sphere, at, *rec.shape, t)) found.push_back(&rec);
    };
    if (m.staticOnly(mask, triggers)) {
        m.staticTree.overlap(toVec(c - r), toVec(c + r), Impl::treeFilter(mask, triggers),
                             [&](ColliderRecord& rec) { test(rec, rec.object->getWorldTransform()); });
    } else {
        m.forSharedTrees([&](btBroadphaseInterface& tree) { tree.aabbTest(c - r, c + r, candidates); });
        for (const btCollisionObject* o : candidates.objects)
            if (objectMayPass(o, mask, triggers)) forEachShape(o, test);
    }
    std::sort(found.begin(), found.end(), [](auto* a, auto* b) { return a->serial < b->serial; });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    out.reserve(found.size());
    for (ColliderRecord* rec : found) out.push_back(rec->collider);
    return out;
}

bool PhysicsWorld::checkSphere(const Vec3& center, float radius, LayerMask mask, QueryTriggers triggers) {
    return !overlapSphere(center, radius, mask, triggers).empty();
}

namespace {
// A sphere or capsule against a box has a closed-form answer: where Bullet's iterative sweep
// converges, for a small part of its cost. False for other pairs.
bool sweepAgainstBox(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                     btCollisionObject& object, btCollisionWorld::ConvexResultCallback& result) {
    const btCollisionShape& target = *object.getCollisionShape();
    if (target.getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    Vec3 halfAxis(0);
    if (shape.getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        halfAxis = toVec(from.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight());
    } else if (shape.getShapeType() != SPHERE_SHAPE_PROXYTYPE) {
        return false;
    }
    const auto& box = static_cast<const btBoxShape&>(target);
    const btTransform& frame = object.getWorldTransform();
    const btMatrix3x3& b = frame.getBasis();
    const glm::mat3 basis(toVec(b.getColumn(0)), toVec(b.getColumn(1)), toVec(b.getColumn(2)));
    // A sphere's and a capsule's margin is their radius; a box's margin rounds its edges.
    const auto hit = detail::sweepCapsuleBox(toVec(from.getOrigin()), halfAxis, shape.getMargin(),
                                             toVec(to.getOrigin() - from.getOrigin()), toVec(frame.getOrigin()), basis,
                                             toVec(box.getHalfExtentsWithMargin()), box.getMargin());
    // Bullet reports only what is nearer than the best so far.
    if (hit && hit->fraction < result.m_closestHitFraction) {
        btCollisionWorld::LocalConvexResult r(&object, nullptr, toBt(hit->normal), toBt(hit->point), hit->fraction);
        result.addSingleResult(r, true);
    }
    return true;
}

// The exact sweep of the shape against one object, reported to `result` when nearer than what it
// holds.
void sweepObject(const btConvexShape& shape, const btTransform& from, const btTransform& to, btCollisionObject& object,
                 btCollisionWorld::ConvexResultCallback& result) {
    if (sweepAgainstBox(shape, from, to, object, result)) return;
    btCollisionWorld::objectQuerySingle(&shape, from, to, &object, object.getCollisionShape(), object.getWorldTransform(),
                                        result, 0);
}

// The swept shape's bounds about its centre, as Bullet's getAabb gives them, without its virtual
// call for the two shapes sweeps use.
void shapeBounds(const btConvexShape& shape, const btMatrix3x3& basis, btVector3& lo, btVector3& hi) {
    const int type = shape.getShapeType();
    if (type != CAPSULE_SHAPE_PROXYTYPE && type != SPHERE_SHAPE_PROXYTYPE) {
        shape.getAabb(btTransform(basis), lo, hi);
        return;
    }
    const btScalar r = shape.getMargin();
    btVector3 half(r, r, r);
    if (type == CAPSULE_SHAPE_PROXYTYPE) {
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        half[capsule.getUpAxis()] += capsule.getHalfHeight();
    }
    const btMatrix3x3 a = basis.absolute();
    const btVector3 extent = half.dot3(a[0], a[1], a[2]);
    lo = -extent;
    hi = extent;
}

// Bullet's own sweep walk (as in btCollisionWorld::convexSweepTest), over one broadphase tree.
void sweepTree(btBroadphaseInterface& tree, const btConvexShape& shape, const btTransform& from, const btTransform& to,
               btCollisionWorld::ConvexResultCallback& result) {
    struct Visitor final : btBroadphaseRayCallback {
        const btConvexShape& shape;
        const btTransform &from, &to;
        btCollisionWorld::ConvexResultCallback& result;
        Visitor(const btConvexShape& s, const btTransform& f, const btTransform& t, btCollisionWorld::ConvexResultCallback& r)
            : shape(s), from(f), to(t), result(r) {
            const btVector3 span = to.getOrigin() - from.getOrigin();
            const btVector3 dir = span.normalized();
            for (int i = 0; i < 3; ++i) {
                m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
                m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
            }
            m_lambda_max = dir.dot(span);
        }
        bool process(const btBroadphaseProxy* proxy) override {
            if (result.m_closestHitFraction == 0) return false;
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            // The tree's own proxy: bodies kept out of Bullet's world have none there.
            if (result.needsCollision(const_cast<btBroadphaseProxy*>(proxy))) sweepObject(shape, from, to, *o, result);
            return true;
        }
    } visitor(shape, from, to, result);
    // Bullet takes the shape's bounds at the start's rotation, grown by the turn between the ends;
    // our sweeps never turn, so the bounds are all there is.
    btVector3 aabbMin, aabbMax;
    shapeBounds(shape, from.getBasis(), aabbMin, aabbMax);
    tree.rayTest(from.getOrigin(), to.getOrigin(), visitor, aabbMin, aabbMax);
}

// The same walk over the static tree. Its order is the tree's, so a hit as near as the best so
// far replaces it when it belongs to an earlier registered collider: Bullet's own test keeps only
// strictly nearer hits, hence the best fraction is raised by one step for it.
void sweepStatic(PhysicsWorld::Impl& m, const btConvexShape& shape, const btTransform& from, const btTransform& to,
                 SweepFilter& q, StaticQueryTree::Filter filter) {
    const btVector3 span = to.getOrigin() - from.getOrigin();
    const btVector3 dir = span.normalized();
    btVector3 aabbMin, aabbMax;
    shapeBounds(shape, from.getBasis(), aabbMin, aabbMax);
    const float length = dir.dot(span);
    m.staticTree.sweep(toVec(from.getOrigin()), toVec(dir), length, toVec(aabbMin), toVec(aabbMax), filter,
                       [&](ColliderRecord& r, float) {
                           if (q.m_closestHitFraction == 0) return -1.0f;
                           if (!q.needsCollision(r)) return length;
                           const btScalar best = q.m_closestHitFraction;
                           const ColliderRecord* nearest = q.nearest();
                           if (nearest && r.serial < nearest->serial)
                               q.m_closestHitFraction = std::nextafter(best, btScalar(2));
                           sweepObject(shape, from, to, *r.object, q);
                           if (q.m_closestHitFraction > best) q.m_closestHitFraction = best;
                           return length;
                       });
}

// The static tree for static-only sweeps; otherwise Bullet's own walk for its world's tree and
// ours for the tree of trigger-only bodies.
void sweepAll(PhysicsWorld::Impl& m, const btConvexShape& shape, const btTransform& start, const btTransform& end,
              SweepFilter& q) {
    if (m.staticOnly(q.mask, q.triggers)) {
        sweepStatic(m, shape, start, end, q, PhysicsWorld::Impl::treeFilter(q.mask, q.triggers));
        return;
    }
    m.forSharedTrees([&](btBroadphaseInterface& tree) { sweepTree(tree, shape, start, end, q); });
}

std::optional<RayHit> sweep(PhysicsWorld::Impl& m, const btConvexShape& shape, const btTransform& start,
                            const Vec3& direction, float maxDistance, LayerMask mask, QueryTriggers triggers,
                            const char* what) {
    auto span = raySpan(toVec(start.getOrigin()), direction, maxDistance, what);
    if (!span) return std::nullopt;
    btTransform end = start;
    end.setOrigin(start.getOrigin() + toBt(span->dir * span->castLength));
    SweepQuery q(mask, triggers);
    q.volume = sweptVolume(shape, start, end.getOrigin() - start.getOrigin());
    sweepAll(m, shape, start, end, q);
    if (!q.best) return std::nullopt;
    const float d = static_cast<float>(q.m_closestHitFraction) * span->castLength;
    if (d > span->maxDistance + span->slack) return std::nullopt;
    return m.toHit(*q.best, q.point, q.normal, std::min(d, span->maxDistance));
}
} // namespace

std::optional<RayHit> PhysicsWorld::sphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                                               LayerMask mask, QueryTriggers triggers) {
    if (!(radius > 0) || !std::isfinite(radius)) {
        log::warn("sphere cast: radius must be positive");
        return std::nullopt;
    }
    btSphereShape shape(radius);
    return sweep(*impl_, shape, btTransform(btQuaternion::getIdentity(), toBt(origin)), direction, maxDistance, mask,
                 triggers, "sphere cast");
}

std::vector<RayHit> PhysicsWorld::sphereCastAll(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                                                LayerMask mask, QueryTriggers triggers) {
    std::vector<RayHit> out;
    if (!(radius > 0) || !std::isfinite(radius)) {
        log::warn("sphere cast: radius must be positive");
        return out;
    }
    auto span = raySpan(origin, direction, maxDistance, "sphere cast");
    if (!span) return out;
    const btSphereShape shape(radius);
    const btTransform start(btQuaternion::getIdentity(), toBt(origin));
    btTransform end = start;
    end.setOrigin(start.getOrigin() + toBt(span->dir * span->castLength));
    SweepAllQuery q(mask, triggers);
    q.volume = sweptVolume(shape, start, end.getOrigin() - start.getOrigin());
    sweepAll(*impl_, shape, start, end, q);
    std::sort(q.all.begin(), q.all.end(), [](const SweepAllQuery::Found& a, const SweepAllQuery::Found& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction : a.record->serial < b.record->serial;
    });
    for (const SweepAllQuery::Found& f : q.all) {
        const float d = f.fraction * span->castLength;
        if (d > span->maxDistance + span->slack) break;
        out.push_back(impl_->toHit(*f.record, f.point, f.normal, std::min(d, span->maxDistance)));
    }
    return out;
}

std::optional<RayHit> PhysicsWorld::capsuleCast(const Vec3& p1, const Vec3& p2, float radius, const Vec3& direction,
                                                float maxDistance, LayerMask mask, QueryTriggers triggers) {
    if (!(radius > 0) || !std::isfinite(radius)) {
        log::warn("capsule cast: radius must be positive");
        return std::nullopt;
    }
    const Vec3 axis = p2 - p1;
    const float len = glm::length(axis);
    // Bullet's capsule lies along its local y: turn y onto the p1-p2 axis (upright characters
    // need no turn).
    const bool upright = axis.x == 0 && axis.z == 0 && axis.y > 0;
    const Quat q = len > 1e-6f && !upright ? math::fromToRotation(math::kUp, axis / len) : math::identity();
    btCapsuleShape shape(radius, len);
    return sweep(*impl_, shape, btTransform(toBt(q), toBt((p1 + p2) * 0.5f)), direction, maxDistance, mask, triggers,
                 "capsule cast");
}

} // namespace sky
