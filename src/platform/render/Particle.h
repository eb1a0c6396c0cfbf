#pragma once
#include "platform/Math.h"

namespace sky {

// One simulated particle, in world space: the renderer draws it as a camera-facing square.
struct Particle {
    Vec3 position{0};
    Vec3 velocity{0};
    float age = 0;
    float lifetime = 1;
    float size = 1;
    Color color = Color::white();
};

} // namespace sky
