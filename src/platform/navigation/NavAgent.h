#pragma once
#include <limits>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Fresh.h"
#include "platform/Math.h"

namespace sky {

class Navigation;

// An agent that walks its entity along the navigation mesh. Setting a destination is a request:
// the path is planned during the navigation update and `pathPending()` reads true until then.
// Stopping keeps the path; resuming goes on along it. While disabled the agent is off the mesh and
// does not move its entity. With `updatePosition` off the agent plans and steers but the entity's
// transform is driven by something else (physics, root motion) and the agent follows it.
class NavAgent final : public Behaviour {
    SKY_COMPONENT(NavAgent, Behaviour)
public:
    static constexpr float kUnknown = std::numeric_limits<float>::infinity();

    ~NavAgent() override;

    float speed() const { return speed_; }
    void setSpeed(float v);
    float acceleration() const { return acceleration_; }
    void setAcceleration(float v);
    // Degrees per second the entity turns toward its motion.
    float angularSpeed() const { return angularSpeed_; }
    void setAngularSpeed(float v);
    // The agent stops this far short of its destination.
    float stoppingDistance() const { return stoppingDistance_; }
    void setStoppingDistance(float v);
    // Slow down ahead of the destination instead of stopping hard at the stopping distance.
    bool autoBraking() const { return autoBraking_; }
    void setAutoBraking(bool on) { autoBraking_ = on; }
    float radius() const { return radius_; }
    void setRadius(float r);
    float height() const { return height_; }
    void setHeight(float h);
    // Height of the entity's origin above the mesh.
    float baseOffset() const { return baseOffset_; }
    void setBaseOffset(float o) { baseOffset_ = o; }
    bool updatePosition() const { return updatePosition_; }
    void setUpdatePosition(bool on) { updatePosition_ = on; }
    bool updateRotation() const { return updateRotation_; }
    void setUpdateRotation(bool on) { updateRotation_ = on; }

    // Asks for a path to `target`; false when the agent is not on a mesh or nothing walkable is
    // near the target.
    bool setDestination(const Vec3& target);
    Vec3 destination() const { return *destination_; }
    bool hasDestination() const { return *hasDestination_; }
    // Forgets the destination and path; the agent brakes to a halt.
    void resetPath();
    bool pathPending() const;
    bool hasPath() const;
    // Whether the current path ends short of the destination (it was unreachable).
    bool pathPartial() const;
    // Along the path to its end; 0 with no destination, kUnknown while planning.
    float remainingDistance() const;
    std::vector<Vec3> pathCorners() const;

    bool isStopped() const { return stopped_; }
    void setStopped(bool stopped) { stopped_ = stopped; }
    void stop() { stopped_ = true; }
    void resume() { stopped_ = false; }

    bool isOnNavMesh() const;
    // Moves the agent to `p` at once (no walking); keeps its destination. False when `p` is off
    // the mesh.
    bool warp(const Vec3& p);
    Vec3 velocity() const;
    Vec3 desiredVelocity() const;
    // Where the agent is on the mesh (the entity's position less the base offset when it follows).
    Vec3 nextPosition() const;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class Navigation;
    float speed_ = 3.5f;
    float acceleration_ = 8;
    float angularSpeed_ = 120;
    float stoppingDistance_ = 0;
    float radius_ = 0.5f;
    float height_ = 2;
    float baseOffset_ = 0;
    bool autoBraking_ = true;
    bool updatePosition_ = true;
    bool updateRotation_ = true;
    bool stopped_ = false;

    // A copy plans its own path.
    Fresh<Navigation*> nav_;
    Fresh<int> index_{-1};              // in the crowd
    Fresh<Vec3> destination_{Vec3(0)};
    Fresh<bool> hasDestination_;
    Fresh<bool> requestQueued_;         // set by setDestination until the next navigation update
    Fresh<bool> targetFailed_;
    Fresh<Vec3> lastWritten_{Vec3(0)};  // what the agent last put in the transform
};

} // namespace sky
