#pragma once
#include "platform/Behaviour.h"
#include "platform/Ref.h"

class LockOn_Target;

// The hero's lock-on volume: a trigger collider on its own child object whose entering colliders
// feed the hero's lock-on candidates, also while the lock-on itself is switched off.
class LockOnTrigger : public sky::Behaviour {
    SKY_COMPONENT(LockOnTrigger, sky::Behaviour)
public:
    LockOnTrigger() = default;
    LockOnTrigger(const LockOnTrigger&) = default;

    // The lock-on it feeds; found among the ancestors when unset.
    sky::Ref<LockOn_Target> lockOn;

    void awake() override;
    void onTriggerEnter(sky::Collider& other) override;
};
