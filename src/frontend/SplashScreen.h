#pragma once
#include "platform/Behaviour.h"

// The plain splash: the main menu after two seconds.
class SplashScreen : public sky::Behaviour {
    SKY_COMPONENT(SplashScreen, sky::Behaviour)
public:
    float Seconds = 2;

    void LoadMainMenu();
    void start() override;
};
