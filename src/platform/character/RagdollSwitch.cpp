#include "platform/character/RagdollSwitch.h"

#include "platform/Entity.h"
#include "platform/physics/RigidBody.h"

namespace sky::kit {

SKY_METHODS(RagdollSwitch) {
    m.add("MakeRigid", &RagdollSwitch::makeRigid);
    m.add("MakeLimp", &RagdollSwitch::makeLimp);
}

void RagdollSwitch::start() { setKinematic(kinematicOnStart); }

void RagdollSwitch::setKinematic(bool kinematic) {
    // Inactive limbs count too: a ragdoll switched while a part is hidden must not leave it loose.
    auto bodies = entity().getComponentsInChildren<RigidBody>(true);
    for (RigidBody* b : bodies) b->setKinematic(kinematic);
    *bodies_ = static_cast<int>(bodies.size());
}

} // namespace sky::kit
