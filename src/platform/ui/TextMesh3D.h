#pragma once
#include <string>

#include "platform/Behaviour.h"
#include "platform/Math.h"

namespace sky {

enum class TextAnchor3D {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// Text drawn in the world at the entity's transform, facing along its forward (damage numbers).
// Not traced: these are effects, many per fight.
class TextMesh3D final : public Behaviour {
    SKY_COMPONENT(TextMesh3D, Behaviour)
public:
    std::string text;
    Color color = Color::white();
    // World units per text line.
    float characterSize = 0.1f;
    int fontSize = 32;
    TextAnchor3D anchor = TextAnchor3D::MiddleCenter;
};

} // namespace sky
