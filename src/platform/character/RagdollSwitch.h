#pragma once
#include "platform/Behaviour.h"
#include "platform/Fresh.h"

namespace sky::kit {

// Switches every rigid body of a character (its entity and all descendants) between kinematic,
// so the animation holds the limbs, and simulated, so the body falls as a ragdoll.
class RagdollSwitch : public Behaviour {
    SKY_COMPONENT(RagdollSwitch, Behaviour)
public:
    // Applied when the switch first starts.
    bool kinematicOnStart = true;

    void start() override;
    void setKinematic(bool kinematic);
    void makeRigid() { setKinematic(true); }
    void makeLimp() { setKinematic(false); }
    // Rigid bodies found at the last switch.
    int bodyCount() const { return *bodies_; }

private:
    Fresh<int> bodies_;
};

} // namespace sky::kit
