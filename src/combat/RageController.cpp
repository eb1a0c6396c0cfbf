/*
 * Turns attack presses into animator triggers and queued weak attacks, and runs rage mode from the
 * shared meter GameConstants::RageVal. An accepted press passes through Check_RageMode, which
 * opens or shuts the rage button and ends rage mode once the meter is below 100. StartRage enters
 * the mode and schedules RageAttack. The attack progress read in update decides whether presses
 * count.
 */
#include "combat/RageController.h"

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/character/DamageDealer.h"
#include "platform/character/DamageRecord.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsQueries.h"
#include "state/GameConstants.h"

SKY_METHODS(RageController) {
    m.add("ButtonPressed", &RageController::ButtonPressed);
    m.add("StartRage", &RageController::StartRage);
    m.add("RageAttack", &RageController::RageAttack);
    m.add("Check_RageMode", &RageController::Check_RageMode);
}

void RageController::start() {
    GameConstants::RageVal = 0;
    setRageButton(false);
    input = entity().getComponent<sky::kit::HeroCombatInput>();
    anim = entity().getComponent<sky::Animator>();
}

void RageController::update() {
    if (StateTime > 0) {
        // With InputTime at 0.8, a press at progress 0.5 is dropped; from 0.8 on, the used mark is
        // cleared as well and the next press counts.
        if (StateTime >= InputTime) {
            InputUsed = false;
            inputLocked = false;
        } else {
            inputLocked = true;
        }
        return;
    }
    inputLocked = false;
}

void RageController::ButtonPressed(int ButtonNo) {
    if (inputLocked || InputUsed) return;
    ButtonIndex = ButtonNo;
    // Comes before the trigger, so a meter that fell below 100 has already ended rage mode when
    // the attack is requested.
    Check_RageMode();
    if (anim) anim->setTrigger("Button" + std::to_string(ButtonIndex));
    requestWeakAttack();
}

void RageController::Check_RageMode() {
    const float rage = GameConstants::RageVal;
    if (anim) anim->setFloat("RageVal", rage);
    // A full meter during rage mode takes the else branch, so the button stays shut while rage
    // runs.
    if (rage >= kFullRage && !GameConstants::RageMode) {
        setRageButton(true);
        if (innerrage) innerrage->setActive(true);
        sky::Preferences& prefs = sky::engine().prefs();
        // The key's existence, not its value, marks the tip as already shown: StartRage sets it to
        // 0 and never removes it.
        if (!prefs.hasKey(GameConstants::SpecialMoveTipPref)) {
            prefs.setInt(GameConstants::SpecialMoveTipPref, 1);
            if (SpecialMoveTip) SpecialMoveTip->setActive(true);
            sky::clock().setTimeScale(0);
        }
    } else {
        setRageButton(false);
    }
    if (rage < kFullRage) {
        Rage_ID = 0;
        GameConstants::RageMode = false;
        if (anim) anim->setInt("Rage_ID", 0);
    }
}

void RageController::StartRage() {
    sky::Preferences& prefs = sky::engine().prefs();
    // Only 1 means the tip is up and the clock stopped; 0 or a missing key (-1) leaves the time
    // scale alone.
    if (prefs.getInt(GameConstants::SpecialMoveTipPref, -1) == 1) {
        prefs.setInt(GameConstants::SpecialMoveTipPref, 0);
        sky::clock().setTimeScale(1);
        if (SpecialMoveTip) SpecialMoveTip->setActive(false);
    }
    if (anim) anim->setTrigger("RageStart");
    invoke("RageAttack", kBlastDelay);
    setRageButton(false);
    if (anim) anim->setBool("RageCombo", true);
    GameConstants::RageMode = true;
    // The upper bound is exclusive: this gives 1 or 2.
    Rage_ID = sky::engine().random.range(1, 3);
    // Drops presses still waiting in the animator, so they cannot fire an ordinary attack over the
    // rage start.
    if (anim) {
        anim->resetTrigger("Button1");
        anim->resetTrigger("Button2");
    }
    requestWeakAttack();
    if (anim) anim->setInt("Rage_ID", Rage_ID);
}

void RageController::RageAttack() {
    // The centre is read when the blast goes off, not when rage starts, so it follows the hero's
    // movement in between.
    const std::vector<sky::Collider*> inRange = sky::physics::overlapSphere(
        transform().position(), kBlastRadius, sky::LayerMask::everything(), sky::QueryTriggers::Collide);
    sky::kit::DamageRecord blast(kBlastDamage);
    blast.sender = &transform();
    blast.reactionId = kBlastReaction;
    // A receiver may switch things off or destroy them: hold the objects weakly.
    std::vector<sky::Ref<sky::Entity>> struck;
    struck.reserve(inRange.size());
    for (sky::Collider* c : inRange)
        if (&c->entity() != &entity()) struck.emplace_back(&c->entity());
    for (const sky::Ref<sky::Entity>& e : struck)
        if (e) sky::kit::DamageDealer::deliver(*e, blast, true);
}

void RageController::setRageButton(bool usable) {
    if (RageButton) RageButton->setInteractable(usable);
}

void RageController::requestWeakAttack() {
    if (input) input->weakAttack();
}
