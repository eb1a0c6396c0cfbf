#pragma once
#include "platform/Behaviour.h"
#include "platform/Entity.h"
#include "platform/Ref.h"
#include "platform/animation/Animator.h"
#include "platform/character/AttackStateHook.h"
#include "platform/character/HeroCombatInput.h"
#include "platform/ui/UiButton.h"

// The hero's two attack buttons and the rage button. Each accepted attack press fires "Button1" or
// "Button2" and queues one weak attack; presses are dropped while the attack playing is early in
// its course. A full rage meter makes the rage button usable at the next accepted press; rage picks
// one of two rage move sets and, half a second later, a blast hurts everything within 10 units.
class RageController : public sky::Behaviour {
    SKY_COMPONENT(RageController, sky::Behaviour)
public:
    RageController() = default;
    RageController(const RageController&) = default;

    sky::Ref<sky::UiButton> RageButton;
    // The one-time special-move tip; the game waits frozen behind it until rage starts.
    sky::Ref<sky::Entity> SpecialMoveTip;
    // Highlight shown when rage becomes available.
    sky::Ref<sky::Entity> innerrage;
    // The rage move set: 1 or 2 in rage mode, 0 otherwise.
    int Rage_ID = 1;
    int ButtonIndex = 1;
    sky::Ref<sky::kit::HeroCombatInput> input;
    sky::Ref<sky::Animator> anim;
    // Share of an attack animation after which presses count again.
    float InputTime = 0.8f;
    // Presses are being dropped (recomputed every frame).
    bool inputLocked = false;

    // The attack progress the hero's attack states publish (0 to below 1), and whether an attack
    // started and took the last press.
    static inline float& StateTime = sky::kit::AttackStateHook::attackProgress;
    static inline bool& InputUsed = sky::kit::AttackStateHook::attackInputUsed;

    static constexpr float kFullRage = 100;
    static constexpr float kBlastRadius = 10;
    static constexpr int kBlastDamage = 20;
    static constexpr int kBlastReaction = 22;
    static constexpr float kBlastDelay = 0.5f;

    void start() override;
    void update() override;

    void ButtonPressed(int ButtonNo);
    void StartRage();
    // The rage blast (a delayed call after StartRage).
    void RageAttack();
    void Check_RageMode();

private:
    void setRageButton(bool usable);
    void requestWeakAttack();
};
