/*
 * Waits Seconds after start, then loads the main menu by its scene name.
 */
#include "frontend/SplashScreen.h"

#include "platform/Engine.h"

SKY_METHODS(SplashScreen) { m.add("LoadMainMenu", &SplashScreen::LoadMainMenu); }

void SplashScreen::start() { invoke("LoadMainMenu", Seconds); }

void SplashScreen::LoadMainMenu() { sky::engine().loadScene("MainMenu"); }
