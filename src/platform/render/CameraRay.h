#pragma once
#include "platform/Math.h"

namespace sky {

// A half-line from a camera into the world; `direction` has length 1.
struct CameraRay {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};
    Vec3 point(float distance) const { return origin + direction * distance; }
};

} // namespace sky
