#pragma once
#include "platform/Behaviour.h"

// Raises a human's hands above the head while its animator's "Arrested" is set, through the hand
// goals of the animator's IK pass (the drawn figure follows them).
class SurrenderPose : public sky::Behaviour {
    SKY_COMPONENT(SurrenderPose, sky::Behaviour)
public:
    static constexpr const char* kArrestedParameter = "Arrested";
    // Hand goals in the character's own space.
    float handHeight = 2.05f;
    float handSpread = 0.25f;

    void onAnimatorIk() override;
};
