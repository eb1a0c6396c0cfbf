#pragma once
#include "platform/Behaviour.h"
#include "platform/Fresh.h"
#include "platform/Ref.h"

class HumanAI;

// The human AI takes hits without telling anyone; this watches its health and, for every drop,
// pops the damage number over its head (ShowDamageText) and flashes its rim (OutlineOnHit), as
// the kit's brawlers do.
class HumanDamageNumbers : public sky::Behaviour {
    SKY_COMPONENT(HumanDamageNumbers, sky::Behaviour)
public:
    static constexpr float kNumberHeight = 2.0f;

    sky::Ref<HumanAI> AI;
    // The health last seen; below zero until the first frame.
    sky::Fresh<float> lastHealth{-1.0f};

    void update() override;
};
