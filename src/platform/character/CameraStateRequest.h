#pragma once
#include <string>

namespace sky::kit {

// A camera-state change asked of the hero's combat input, which hands it to the follow camera at
// its next update and clears `changeRequested`.
struct CameraStateRequest {
    std::string stateName = "Default";
    bool smooth = true;
    // A child of the hero (by name or path) for the camera to orbit; empty for the hero itself.
    std::string lookAtPointName;
    bool changeRequested = false;
};

} // namespace sky::kit
