#pragma once
#include "platform/Behaviour.h"

// A transient message panel: each time it is switched on, it switches itself off 4 seconds later.
class MSG : public sky::Behaviour {
    SKY_COMPONENT(MSG, sky::Behaviour)
public:
    static constexpr float kShowSeconds = 4;

    void hide();

    void onEnable() override;
};
