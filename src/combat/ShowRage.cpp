/*
 * Polls the shared rage meter each frame, spreads it over two fill images and pulses the first
 * when the value changes.
 */
#include "combat/ShowRage.h"

#include <algorithm>

#include "combat/RageController.h"
#include "platform/animation/LegacyClipPlayer.h"
#include "state/GameConstants.h"

SKY_METHODS(ShowRage) {}

void ShowRage::start() {
    if (Rage1) Rage1->setFillAmount(0);
    if (Rage2) Rage2->setFillAmount(0);
    oldr1 = 0;
}

void ShowRage::update() {
    const float rage = GameConstants::RageVal;
    // A meter of 150 gives r1 = 150 and r2 = 50: the first bar full, the second half full. At 80,
    // r2 is 0.
    r2 = std::max(0.0f, rage - RageController::kFullRage);
    r1 = rage;
    if (r1 != oldr1) {
        pulse();
        // Remembered so that one change pulses once.
        oldr1 = r1;
        if (rage < RageController::kFullRage && innerRage) innerRage->setActive(false);
    }
    // Fills saturate at both ends: a meter spent below zero shows empty.
    if (Rage1) Rage1->setFillAmount(r1 * 0.01f);
    if (Rage2) Rage2->setFillAmount(r2 * 0.01f);
}

void ShowRage::pulse() {
    if (!Rage1) return;
    auto* clips = Rage1->entity().getComponent<sky::LegacyClipPlayer>();
    if (clips && clips->hasClip(kPulseClip)) clips->play(kPulseClip);
}
