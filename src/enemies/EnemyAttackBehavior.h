#pragma once
#include <vector>

#include "platform/Ref.h"
#include "platform/animation/StateHook.h"
#include "platform/character/DamageRecord.h"

class Enemy;

// Which of the brawler's limb colliders an attack uses: indexes into its EnemyColliders.
struct CollidersToEnable {
    std::vector<int> ColliderToOn;
};

// On the brawler's attack states: switches the attack's limbs on as hit boxes, each with a fresh
// copy of this attack's damage, for the length of the state, and steps the brawler in while the
// hero is beyond the attack's reach.
class EnemyAttackBehavior : public sky::StateHook {
public:
    sky::kit::DamageRecord damage;
    CollidersToEnable BodyColliders;
    // Beyond this distance from the hero the brawler walks on during the swing.
    float AttackDistance = 1;
    // The brawler whose state is running (set on entry, cleared on exit).
    sky::Ref<Enemy> AIScript;

    void onStateEnter(sky::Animator& animator, const sky::StateInfo& info) override;
    void onStateUpdate(sky::Animator& animator, const sky::StateInfo& info) override;
    void onStateExit(sky::Animator& animator, const sky::StateInfo& info) override;

private:
    void switchLimbs(bool on);
    void stepIn(sky::Animator& animator);
};
