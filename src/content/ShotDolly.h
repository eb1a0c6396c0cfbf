#pragma once
#include "platform/Behaviour.h"
#include "platform/Math.h"

// A cut-scene camera's slow move while its shot lasts: it travels at `velocity` (metres a second
// of game time) and keeps looking at `target`.
class ShotDolly : public sky::Behaviour {
    SKY_COMPONENT(ShotDolly, sky::Behaviour)
public:
    sky::Vec3 velocity{0};
    sky::Vec3 target{0};

    void update() override;
};
