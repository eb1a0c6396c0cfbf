#pragma once
#include "platform/Behaviour.h"
#include "platform/Ref.h"

class HumanAI;

// The visible trace of a gunman's shot: each time the muzzle flash comes on, its line runs from the
// muzzle along the shot's aim to what the shot meets (or 30 m).
class MuzzleTracer : public sky::Behaviour {
    SKY_COMPONENT(MuzzleTracer, sky::Behaviour)
public:
    // Found in the parents when unset.
    sky::Ref<HumanAI> shooter;

    void onEnable() override;
};
