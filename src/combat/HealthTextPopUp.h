#pragma once
#include "platform/Behaviour.h"
#include "platform/Fresh.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace sky {
class TextMesh3D;
}

// One damage number: drifts up and aside, slowing as it nears its point, and goes after its life.
class HealthTextPopUp : public sky::Behaviour {
    SKY_COMPONENT(HealthTextPopUp, sky::Behaviour)
public:
    // Seconds left.
    float lifeTime = 1;
    sky::Fresh<sky::Vec3> destination;
    sky::Fresh<float> speed;
    sky::Fresh<sky::Ref<sky::TextMesh3D>> txt;

    void start() override;
    void update() override;
};
