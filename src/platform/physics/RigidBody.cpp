/*
 * Setters for a rigid body keep its settings in fields and pass changes on to the physics world,
 * while motion lives in one of two places. While the body has a record, velocities, forces and
 * poses go straight to its Bullet body. Without one, velocities are held in the component and
 * poses come from the transform. The code therefore tests the record before touching Bullet.
 * Kinematic bodies ignore velocities, forces and torques, and moves go through the transform for
 * them and for dynamic bodies alike.
 */
#include "platform/physics/RigidBody.h"

#include <cmath>

#include "platform/Clock.h"
#include "platform/Entity.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/physics/PhysicsRecords.h"
#include "platform/physics/PhysicsWorld.h"

namespace sky {

using detail::toBt;
using detail::toVec;

SKY_METHODS(RigidBody) {}

namespace {
// One NaN or infinite component makes the sum non-finite, and opposite infinities add up to NaN,
// so a single test covers all three. Finite components whose sum overflows are refused too.
bool finite(const Vec3& v) { return std::isfinite(v.x + v.y + v.z); }
} // namespace

RigidBody::~RigidBody() {
    if (*world_ && *record_) (*world_)->removeBody(*this);
}

void RigidBody::onEnable() { scene().system<PhysicsWorld>().addBody(*this); }

void RigidBody::onDisable() {
    if (*world_) (*world_)->removeBody(*this);
}

// Without a record there is nothing to update, so setters may run before the body is enabled; the
// fields keep the values.
void RigidBody::configChanged() {
    if (*world_ && *record_) (*world_)->bodyConfigChanged(*this);
}

void RigidBody::setMass(float mass) {
    // Written as a negated comparison so that NaN, which fails every comparison, is refused along
    // with zero and negatives. addForce divides by the mass, so it must never be zero.
    if (!(mass > 0) || !std::isfinite(mass)) {
        log::warn("rigid body: mass must be positive; keeping " + std::to_string(mass_));
        return;
    }
    mass_ = mass;
    configChanged();
}

void RigidBody::setDrag(float drag) {
    // Negative, NaN and infinite drag all become 0: -0.5 and infinity both give no damping.
    drag_ = std::isfinite(drag) ? std::max(0.0f, drag) : 0.0f;
    configChanged();
}

void RigidBody::setAngularDrag(float drag) {
    angularDrag_ = std::isfinite(drag) ? std::max(0.0f, drag) : 0.0f;
    configChanged();
}

void RigidBody::setUseGravity(bool use) {
    if (use == useGravity_) return;
    useGravity_ = use;
    configChanged();
}

void RigidBody::setKinematic(bool kinematic) {
    if (kinematic == kinematic_) return;
    kinematic_ = kinematic;
    // Clears the held velocities so that motion from before the switch is not kept in them.
    if (kinematic) *velocity_ = *angularVelocity_ = Vec3(0);
    configChanged();
}

void RigidBody::setFreezeRotation(AxisLock lock) {
    freezeRotation_ = lock;
    configChanged();
}

void RigidBody::setFreezePosition(AxisLock lock) {
    freezePosition_ = lock;
    configChanged();
}

Vec3 RigidBody::velocity() const { return *record_ ? toVec((*record_)->rb->getLinearVelocity()) : *velocity_; }

void RigidBody::setVelocity(const Vec3& v) {
    if (!finite(v)) {
        log::warn("rigid body: velocity must be finite");
        return;
    }
    if (kinematic_) return;   // a kinematic body moves only with its transform
    if (!*record_) {
        *velocity_ = v;
        return;
    }
    (*record_)->rb->setLinearVelocity(toBt(v));
    (*record_)->rb->activate(true);
}

Vec3 RigidBody::angularVelocity() const {
    if (!*record_) return *angularVelocity_;
    (*record_)->settleSpin();
    return toVec((*record_)->rb->getAngularVelocity());
}

void RigidBody::setAngularVelocity(const Vec3& w) {
    if (!finite(w)) {
        log::warn("rigid body: angular velocity must be finite");
        return;
    }
    if (kinematic_) return;
    if (!*record_) {
        *angularVelocity_ = w;
        return;
    }
    (*record_)->rb->setAngularVelocity(toBt(w));
    (*record_)->rb->activate(true);
}

void RigidBody::addForce(const Vec3& force, ForceMode mode) {
    if (!finite(force)) {
        log::warn("rigid body: force must be finite");
        return;
    }
    if (kinematic_) return;
    // With mass 2, an impulse of 6 adds 3 to the held velocity, while a velocity change of 6 adds
    // all 6.
    if (!*record_) {
        // Out of the world nothing integrates forces; the instantaneous modes still apply.
        if (mode == ForceMode::Impulse) *velocity_ += force / mass_;
        else if (mode == ForceMode::VelocityChange) *velocity_ += force;
        return;
    }
    btRigidBody& rb = *(*record_)->rb;
    // Bullet does not integrate a sleeping body, so it is woken before the force is applied.
    rb.activate(true);
    switch (mode) {
    case ForceMode::Force: rb.applyCentralForce(toBt(force)); break;
    // Bullet divides by mass when it integrates, so multiplying first cancels it: mass 2 and
    // acceleration 3 give force 6, hence 3 again.
    case ForceMode::Acceleration: rb.applyCentralForce(toBt(force * mass_)); break;
    case ForceMode::Impulse: rb.applyCentralImpulse(toBt(force)); break;
    case ForceMode::VelocityChange:
        // Setting a velocity bypasses the linear factor that Bullet's impulses apply, so it is
        // applied here; an axis with factor 0 keeps its velocity.
        rb.setLinearVelocity(rb.getLinearVelocity() + toBt(force) * rb.getLinearFactor());
        break;
    }
}

void RigidBody::addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
    if (!finite(force) || !finite(worldPoint)) {
        log::warn("rigid body: force and point must be finite");
        return;
    }
    if (kinematic_) return;
    if (!*record_) {
        // The point is dropped here, so only the held linear velocity can change, not the spin.
        addForce(force, mode);
        return;
    }
    btRigidBody& rb = *(*record_)->rb;
    rb.activate(true);
    // Bullet wants the offset from the centre of mass in world axes, not a world point. An offset
    // of 2 along x with a force of 3 along y gives a torque of 6 about z.
    const btVector3 rel = toBt(worldPoint) - rb.getCenterOfMassPosition();
    switch (mode) {
    case ForceMode::Force: rb.applyForce(toBt(force), rel); break;
    case ForceMode::Acceleration: rb.applyForce(toBt(force * mass_), rel); break;
    case ForceMode::Impulse: rb.applyImpulse(toBt(force), rel); break;
    // Mass cancels only in the linear part; the resulting spin still depends on the body's
    // inertia.
    case ForceMode::VelocityChange: rb.applyImpulse(toBt(force * mass_), rel); break;
    }
}

void RigidBody::addTorque(const Vec3& torque, ForceMode mode) {
    if (!finite(torque)) {
        log::warn("rigid body: torque must be finite");
        return;
    }
    if (kinematic_) return;
    if (!*record_) {
        // An impulse would need the inertia, which this component does not hold, so only a direct
        // change of spin is kept.
        if (mode == ForceMode::VelocityChange) *angularVelocity_ += torque;
        return;
    }
    btRigidBody& rb = *(*record_)->rb;
    rb.activate(true);
    const float dt = Clock::kFixedStep;
    switch (mode) {
    case ForceMode::Force: rb.applyTorque(toBt(torque)); break;
    case ForceMode::Impulse: rb.applyTorqueImpulse(toBt(torque)); break;
    // The inertia-free modes change the spin directly, as one step of the acceleration would.
    case ForceMode::Acceleration:
        // Takes effect at once rather than at the next step: with a step of 0.02 s, 5 rad/s² adds
        // 0.1 rad/s.
        rb.setAngularVelocity(rb.getAngularVelocity() + toBt(torque * dt) * rb.getAngularFactor());
        break;
    case ForceMode::VelocityChange:
        rb.setAngularVelocity(rb.getAngularVelocity() + toBt(torque) * rb.getAngularFactor());
        break;
    }
}

Vec3 RigidBody::pointVelocity(const Vec3& worldPoint) const {
    // Linear velocity plus spin crossed with the offset: a spin of 2 about z adds 6 along y at a
    // point 3 along x.
    if (!*record_) return *velocity_ + glm::cross(*angularVelocity_, worldPoint - transform().position());
    (*record_)->settleSpin();
    const btRigidBody& rb = *(*record_)->rb;
    return toVec(rb.getVelocityInLocalPoint(toBt(worldPoint) - rb.getCenterOfMassPosition()));
}

bool RigidBody::isSleeping() const { return *record_ && (*record_)->rb->getActivationState() == ISLAND_SLEEPING; }

void RigidBody::sleep() {
    if (!*record_ || kinematic_) return;
    btRigidBody& rb = *(*record_)->rb;
    // Velocities are zeroed first, or the body would resume its old motion when woken.
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    rb.setActivationState(ISLAND_SLEEPING);
}

void RigidBody::wakeUp() {
    if (*record_) (*record_)->rb->activate(true);
}

// While simulated, this can differ from the transform until a moved transform is pushed into
// Bullet.
Vec3 RigidBody::position() const {
    return *record_ ? toVec((*record_)->rb->getWorldTransform().getOrigin()) : transform().position();
}

Quat RigidBody::rotation() const {
    return *record_ ? detail::toQuat((*record_)->rb->getWorldTransform().getRotation()) : transform().rotation();
}

void RigidBody::movePosition(const Vec3& p) {
    // Non-finite positions are dropped without a warning. Only the transform changes here, so
    // position() keeps its old value until the world picks up the move.
    if (finite(p)) transform().setPosition(p);
}

void RigidBody::moveRotation(const Quat& q) { transform().setRotation(q); }

} // namespace sky
