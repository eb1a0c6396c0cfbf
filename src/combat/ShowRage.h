#pragma once
#include "platform/Behaviour.h"
#include "platform/Entity.h"
#include "platform/Ref.h"
#include "platform/ui/UiImage.h"

// The HUD's rage bar: `Rage1` fills with the meter up to full, `Rage2` with what lies above full.
// Each change of the meter pulses the bar ("RagaeScale" on Rage1's object).
class ShowRage : public sky::Behaviour {
    SKY_COMPONENT(ShowRage, sky::Behaviour)
public:
    ShowRage() = default;
    ShowRage(const ShowRage&) = default;

    static constexpr const char* kPulseClip = "RagaeScale";

    sky::Ref<sky::UiImage> Rage1;
    sky::Ref<sky::UiImage> Rage2;
    // The rage-available highlight; hidden when the meter changes while below full.
    sky::Ref<sky::Entity> innerRage;
    float r1 = 0;
    float r2 = 0;
    float oldr1 = 0;

    void start() override;
    void update() override;

private:
    void pulse();
};
