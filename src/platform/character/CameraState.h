#pragma once
#include <string>

namespace sky::kit {

// One named framing of the follow camera.
struct CameraState {
    std::string name;
    // Metres behind the pivot.
    float distance = 4;
    // Metres above the target's origin: the pivot the camera orbits.
    float height = 1.6f;
    // Metres to the right of the pivot (over-the-shoulder framing).
    float sideOffset = 0;
    // Vertical field of view, degrees.
    float fieldOfView = 60;
    // Pitch limits while the player turns the camera, degrees (positive looks down).
    float minPitch = -35;
    float maxPitch = 65;
};

} // namespace sky::kit
