#pragma once
#include <string>

#include "platform/Behaviour.h"

// The movie splash: the intro plays full screen, then the main menu loads in the background.
class SplashScreenManager : public sky::Behaviour {
    SKY_COMPONENT(SplashScreenManager, sky::Behaviour)
public:
    std::string splashName = "intro.mp4";
    // The movie stand-in shows the clip for this long (real seconds).
    float movieSeconds = 3;

    void start() override;
};
