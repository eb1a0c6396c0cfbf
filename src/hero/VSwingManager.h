#pragma once
#include "platform/Behaviour.h"
#include "platform/Fresh.h"
#include "platform/Ref.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RayHit.h"

namespace sky {
class Animator;
class RigidBody;
class Transform;
namespace kit {
class HeroController;
class OrbitCamera;
}
}

// On the hero: web swinging. The swing button launches the hero up and forward with gravity and
// collision off; the swing states' root motion carries it through the arc while their hooks draw
// the web. A swing ends in a fall (ExitSwing, from the swing's animation event) or against a wall
// met by the head probe (ExitSwingToClimb).
//
// Scene wiring: the swing button to SwingButtonDown; the hero controller's onRevive to ExitSwing.
class VSwingManager : public sky::Behaviour {
    SKY_COMPONENT(VSwingManager, sky::Behaviour)
public:
    static inline VSwingManager* instance = nullptr;

    static constexpr const char* kDebugWallEnd = "Swing Ending on RayCast";
    // The launch's speeds, world axes: up (only at or below kHighestUpwardLaunch) and along z.
    static constexpr float kLaunchUp = 35;
    static constexpr float kLaunchForward = 35;
    static constexpr float kHighestUpwardLaunch = 180;
    static constexpr float kInputLock = 1;
    static constexpr float kFallingTime = 3;

    // The hero's, taken at start when unset.
    sky::Ref<sky::Animator> animator;
    sky::Ref<sky::RigidBody> rb;
    // The follow camera whose lock the swing holds; found at start when unset.
    sky::Ref<sky::kit::OrbitCamera> followCamera;
    bool isSwinging = false;
    bool cangetInput = true;
    // At the head; its forward is the wall probe.
    sky::Ref<sky::Transform> headRayCast;
    float HeadRayCastDistance = 1;
    sky::LayerMask headlayer;
    sky::RayHit headHit;

    void SwingButtonDown();
    void ExitSwing();
    void ExitSwingToClimb();
    void unlockInput();
    void resetFalling();
    void UnKinematic();

    void start() override;
    void update() override;
    void onDestroy() override;

    // The launch velocity for a hero at height `y` moving at `current`.
    static sky::Vec3 launchVelocity(const sky::Vec3& current, float y);

private:
    bool probeWall();
    void setCameraLockAndLockOn(bool swinging);
    sky::kit::HeroController* controller() const;

    // Whether a swing switched the lock-on off: a normal end gives back only what a swing took,
    // so a revive or a swing in shooter mode does not turn it on behind the mode switch.
    sky::Fresh<bool> lockOnTaken_;
};
