#pragma once
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Fresh.h"
#include "platform/Ref.h"

namespace sky {
class MeshDrawer;
}

// A short near-white flash of the rim colour ("_RimColor") of an enemy's materials when it is hit.
// The colour goes on the shared materials, so whatever shares them flashes along.
class OutlineOnHit : public sky::Behaviour {
    SKY_COMPONENT(OutlineOnHit, sky::Behaviour)
public:
    static constexpr const char* kRimColor = "_RimColor";
    static constexpr float kResetDelay = 0.2f;

    std::vector<sky::Ref<sky::MeshDrawer>> bodyparts;
    float waitBeforeStart = 0.1f;
    // Seconds of game time the flash lasts (counted once per pass over the body parts).
    float GlowDuration = 0.1f;
    sky::Fresh<float> GlowTime;
    // A flash is running; hits meanwhile are ignored.
    sky::Fresh<bool> ShowingOutline;

    void awake() override;
    void ShowOutLine();

private:
    sky::Routine flash();
};
