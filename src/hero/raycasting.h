#pragma once
#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace sky {
class Entity;
}

// The dash to cover. A ray 40 m along this object's forward remembers the last cover object
// (tagged "cover") it met; the dash button or the G key carries the hero there, half the
// remaining way each frame, with the dash effect showing until a second after arrival.
//
// Scene wiring: the dash button to Dash.
class raycasting : public sky::Behaviour {
    SKY_COMPONENT(raycasting, sky::Behaviour)
public:
    static constexpr float kReach = 40;
    static constexpr float kArrival = 0.75f;
    static constexpr const char* kCoverTag = "cover";
    static constexpr const char* kDashKey = "g";

    sky::Ref<sky::Entity> Player;
    sky::Ref<sky::Entity> MoveParticle;
    sky::Ref<sky::Entity> lookingAtCover;
    bool dashtowards = false;

    void Dash();
    sky::Routine hideEffectLater();

    void update() override;

private:
    void lookForCover();
    void dashStep();
    bool hasCover() const;
};
