#pragma once
#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace sky {
class LineDrawer;
class Transform;
}

// On a gun's laser: the beam runs from the muzzle to where the shots go, along the aim
// camera's forward to the first thing it meets, so the sight agrees with the shot even while the
// hero faces elsewhere.
class LaserSightAim : public sky::Behaviour {
    SKY_COMPONENT(LaserSightAim, sky::Behaviour)
public:
    // The camera the hero's shooter manager aims with; the main camera when unset.
    sky::Ref<sky::Transform> aimCamera;
    float range = 60;

    void lateUpdate() override;

private:
    sky::Vec3 aimPoint(const sky::Transform& cam);
};
