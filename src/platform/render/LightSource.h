#pragma once
#include "platform/Behaviour.h"
#include "platform/Math.h"

namespace sky {

enum class LightKind { Directional, Point, Spot };

// A light at the entity (directional lights shine along its forward). Disabled, it gives no light.
class LightSource final : public Behaviour {
    SKY_COMPONENT(LightSource, Behaviour)
public:
    LightSource() = default;
    explicit LightSource(LightKind k) : kind(k) {}

    LightKind kind = LightKind::Point;
    Color color = Color::white();
    float intensity = 1;
    // World units a point or spot light reaches.
    float range = 10;
    // Full cone angle of a spot light, degrees.
    float spotAngle = 30;
    bool castShadows = false;
};

} // namespace sky
