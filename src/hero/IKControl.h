#pragma once
#include "platform/Behaviour.h"
#include "platform/Fresh.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace sky {
class Animator;
class Transform;
}

// On the hero next to its animator: puts the hands on their targets during the animator's IK
// pass while either flag is on (the state hooks UseAnimIK and StateIKManager set them).
class IKControl : public sky::Behaviour {
    SKY_COMPONENT(IKControl, sky::Behaviour)
public:
    // Taken from this object at start.
    sky::Ref<sky::Animator> animator;
    bool useLeft = false;
    bool useRight = false;
    // Hand targets; either may be unset.
    sky::Ref<sky::Transform> leftHandObj;
    sky::Ref<sky::Transform> rightHandObj;

    void start() override;
    void onAnimatorIk() override;

    // Look-at goals may only be set inside the IK pass: a script outside it asks here, and every
    // later pass applies the point and weight until ClearLookAt().
    void LookAt(sky::Vec3 point, float weight);
    void ClearLookAt();
    bool lookAtRequested() const { return *lookAtOn_; }

private:
    void driveHands(sky::Animator& a);
    sky::Fresh<bool> lookAtOn_;
    sky::Fresh<sky::Vec3> lookAtPoint_;
    sky::Fresh<float> lookAtWeight_;
};
