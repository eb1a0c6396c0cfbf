#pragma once
#include "platform/Behaviour.h"
#include "platform/Routine.h"

// An effect object that switches itself off 3 seconds of real time after each activation, so a
// hit flash or burst left on during a pause still goes away. Reactivating it starts the count again
// (switching off stops the routine with the object).
class TempActive : public sky::Behaviour {
    SKY_COMPONENT(TempActive, sky::Behaviour)
public:
    static constexpr float kSeconds = 3;

    void onEnable() override;
    void switchOffs();
    // The routine started by name on each activation.
    sky::Routine switchOff();
};
