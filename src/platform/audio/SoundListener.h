#pragma once
#include "platform/Behaviour.h"

namespace sky {

class Scene;

// The ears of the scene, usually on the main camera; an output places voices relative to it.
class SoundListener final : public Behaviour {
    SKY_COMPONENT(SoundListener, Behaviour)
public:
    // The first active, enabled listener of the scene, or null.
    static SoundListener* find(const Scene& scene);
};

} // namespace sky
