#pragma once
#include "platform/Behaviour.h"
#include "platform/Ref.h"

namespace sky::kit {
class GunHandler;
class HeroCombatInput;
}

// On the hero: shooter mode's aim. The aim button (or a drag of the aiming touch pad) keeps the
// shooter manager aiming; aiming ends AimOutTime seconds after the last shot or drag, and at game
// over.
//
// Scene wiring: the aim button to GetInShootMode; the touch pad's press and release to
// TouchPad_PointerDown and TouchPad_PointerUP.
class vCoverShooterInput : public sky::Behaviour {
    SKY_COMPONENT(vCoverShooterInput, sky::Behaviour)
public:
    float AimOutTime = 1;
    bool DragingTouchPad = false;
    float timeSinceLastShot = 0;
    // Taken at start from this object.
    sky::Ref<sky::kit::HeroCombatInput> combatInput;
    sky::Ref<sky::kit::GunHandler> shooterManager;

    void GetInShootMode();
    void TouchPad_PointerDown();
    void TouchPad_PointerUP();

    void start() override;
    void fixedUpdate() override;

private:
    void countDownAim(float dt);
};
