/*
 * Keeps the hero aiming for AimOutTime after the last shot or touch-pad drag. GetInShootMode turns
 * aiming on, and the fixed step runs the timer down and turns it off. Despite its name,
 * timeSinceLastShot holds the time left, not the time passed.
 */
#include "hero/vCoverShooterInput.h"

#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/Entity.h"
#include "platform/character/GunHandler.h"
#include "platform/character/HeroCombatInput.h"
#include "state/GameConstants.h"

SKY_METHODS(vCoverShooterInput) {
    m.add("GetInShootMode", &vCoverShooterInput::GetInShootMode);
    m.add("TouchPad_PointerDown", &vCoverShooterInput::TouchPad_PointerDown);
    m.add("TouchPad_PointerUP", &vCoverShooterInput::TouchPad_PointerUP);
}

void vCoverShooterInput::start() {
    timeSinceLastShot = AimOutTime;
    DragingTouchPad = false;
    combatInput = entity().getComponent<sky::kit::HeroCombatInput>();
    shooterManager = entity().getComponent<sky::kit::GunHandler>();
}

void vCoverShooterInput::GetInShootMode() {
    // A reload refuses the request outright; nothing is queued for when it ends.
    if (combatInput && combatInput->isReloading()) return;
    timeSinceLastShot = AimOutTime;
    if (shooterManager) shooterManager->alwaysAiming = true;
}

void vCoverShooterInput::TouchPad_PointerDown() { DragingTouchPad = true; }
void vCoverShooterInput::TouchPad_PointerUP() { DragingTouchPad = false; }

void vCoverShooterInput::fixedUpdate() {
    sky::kit::GunHandler* guns = shooterManager.get();
    // Checked before the drag, so a finger still on the pad cannot keep the aim up once the game
    // is over.
    if (GameConstants::isGameOver) {
        if (guns) guns->alwaysAiming = false;
        return;
    }
    if (DragingTouchPad) {
        timeSinceLastShot = AimOutTime;
        return;
    }
    countDownAim(sky::clock().fixedDeltaTime());
}

void vCoverShooterInput::countDownAim(float dt) {
    // Refilled before this step's subtraction, so a shot on the last step still extends the aim.
    if (combatInput && combatInput->shotPressed()) timeSinceLastShot = AimOutTime;
    sky::kit::GunHandler* guns = shooterManager.get();
    if (!guns || !guns->alwaysAiming) return;
    timeSinceLastShot -= dt;
    if (timeSinceLastShot > 0) return;
    guns->alwaysAiming = false;
    // Refilled so that the next spell of aiming starts with the full time.
    timeSinceLastShot = AimOutTime;
}
