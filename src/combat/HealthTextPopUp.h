#pragma once
#include "platform/Behaviour.h"
#include "platform/Fresh.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace sky {
class TextMesh3D;
}

// One damage number: pops in (grows past its size and settles), drifts up and aside, slowing as it
// nears its point, and goes after its life.
class HealthTextPopUp : public sky::Behaviour {
    SKY_COMPONENT(HealthTextPopUp, sky::Behaviour)
public:
    // Seconds left.
    float lifeTime = 1;
    // Seconds of game time from appearing to its own size, and the size it overshoots to.
    float popSeconds = 0.25f;
    float popPeak = 1.35f;
    static constexpr float kPopStart = 0.4f;
    sky::Fresh<sky::Vec3> destination;
    sky::Fresh<float> speed;
    sky::Fresh<sky::Ref<sky::TextMesh3D>> txt;
    sky::Fresh<float> age;
    sky::Fresh<sky::Vec3> size;

    // Its scale against its own size `age` seconds after appearing: kPopStart rising to popPeak at
    // half the pop, back to exactly 1 at its end and after.
    float popScale(float seconds) const;

    void start() override;
    void update() override;
};
