#pragma once
#include "platform/Behaviour.h"
#include "platform/Fresh.h"
#include "platform/Routine.h"

// Fades the screen in from black: the image on its object turns opaque black and its alpha falls
// to 0 over 2 seconds of play.
class FadeOut : public sky::Behaviour {
    SKY_COMPONENT(FadeOut, sky::Behaviour)
public:
    static constexpr float kSeconds = 2;

    void FadeFromBlack();

private:
    sky::Routine fade();

    sky::Fresh<sky::RoutineHandle> fading_;
};
