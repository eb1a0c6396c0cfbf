#pragma once
#include "platform/Behaviour.h"
#include "platform/Fresh.h"
#include "platform/Math.h"

namespace sky {

class PhysicsWorld;
namespace detail {
struct BodyRecord;
}

// How addForce and addTorque apply their vector.
enum class ForceMode {
    Force,           // newtons over the next step; mass matters
    Acceleration,    // metres per second squared over the next step; mass ignored
    Impulse,         // newton-seconds at once; mass matters
    VelocityChange,  // metres per second at once; mass ignored
};

// Per-axis locks for a body's motion, in world axes.
struct AxisLock {
    bool x = false, y = false, z = false;
    static constexpr AxisLock all() { return {true, true, true}; }
    static constexpr AxisLock none() { return {}; }
    friend bool operator==(const AxisLock&, const AxisLock&) = default;
};

// A rigid body driven by Bullet. Its colliders are the solid colliders on its entity and on
// children that have no body of their own. Dynamic bodies write their pose to the transform after
// each step; kinematic bodies follow their transform, so scripts move them by setting it. Setting
// the transform of a dynamic body teleports it.
class RigidBody final : public Behaviour {
    SKY_COMPONENT(RigidBody, Behaviour)
public:
    ~RigidBody() override;

    float mass() const { return mass_; }
    void setMass(float mass);
    // Linear and angular damping per second (Bullet's damping factors, 0 = none).
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);
    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool kinematic);
    // Rotation freezing keeps, for example, a character's capsule upright.
    AxisLock freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(AxisLock lock);
    void setFreezeRotation(bool all) { setFreezeRotation(all ? AxisLock::all() : AxisLock::none()); }
    AxisLock freezePosition() const { return freezePosition_; }
    void setFreezePosition(AxisLock lock);

    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    // Radians per second about each world axis.
    Vec3 angularVelocity() const;
    void setAngularVelocity(const Vec3& w);
    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
    void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    // Velocity of a world point carried by the body.
    Vec3 pointVelocity(const Vec3& worldPoint) const;

    // Bullet's deactivation: a body that stays slow for a while sleeps until something wakes it.
    bool isSleeping() const;
    void sleep();
    void wakeUp();

    // The body's pose in the simulation (the transform's pose when not simulated).
    Vec3 position() const;
    Quat rotation() const;
    // Moves the body's entity; a kinematic body carries what it pushes along on the next step.
    void movePosition(const Vec3& p);
    void moveRotation(const Quat& q);

    bool registered() const { return *record_ != nullptr; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    void configChanged();

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool kinematic_ = false;
    AxisLock freezeRotation_;
    AxisLock freezePosition_;
    // Velocities and sleep belong to one body's life. Held while the body is out of the world;
    // handed to Bullet when it joins.
    Fresh<Vec3> velocity_{Vec3(0)};
    Fresh<Vec3> angularVelocity_{Vec3(0)};
    Fresh<PhysicsWorld*> world_;
    Fresh<detail::BodyRecord*> record_;
};

} // namespace sky
