#pragma once
#include <string>

#include "app/HeadlessDriver.h"

namespace sky::app {

struct WindowOptions {
    HeadlessOptions game;
    // When set: render the frames with a fixed 1/60 s step, write the last one here as a PNG, exit.
    std::string screenshot;
    bool fullscreen = false;
};

// Plays the game in a window. Honours the headless options (scene, level, preferences, seed,
// script, trace, frame or second limits). Exit codes as the headless driver: 0 done, 1 set-up
// failure (no window, no scene, unwritable trace or screenshot), 2 bad script or failed command.
int runWindowed(const WindowOptions& options, const HeadlessHooks& hooks);

} // namespace sky::app
