#pragma once
#include "platform/Behaviour.h"

// Gives an object placed at run time the baked lighting of the spot it was made for: its drawer's
// lightmap index and the lightmap's scale (x, y) and offset (tx, ty).
class GenerateLight : public sky::Behaviour {
    SKY_COMPONENT(GenerateLight, sky::Behaviour)
public:
    int index = 0;
    float x = 0;
    float y = 0;
    float tx = 0;
    float ty = 0;

    void start() override;
};
