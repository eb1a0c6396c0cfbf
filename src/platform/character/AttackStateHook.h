#pragma once
#include <string>
#include <vector>

#include "platform/animation/StateHook.h"
#include "platform/character/DamageRecord.h"

namespace sky::kit {

// Placed on every attack state of a fighter's animator: tells the melee manager when the attack
// starts and ends, and arms the listed hit boxes between `hitStart` and `hitEnd` (normalized
// state time) with this attack's damage record.
//
// On the hero it also publishes the attack's progress for the game's attack-button gate:
// `attackProgress` is 0 on entry, the fractional part of the normalized time on every update and
// 0 after the exit; `attackInputUsed` is true from the entry until the exit.
class AttackStateHook : public StateHook {
public:
    float hitStart = 0.3f;
    float hitEnd = 0.6f;
    // Body parts whose hit boxes this attack uses; empty uses all of them.
    std::vector<std::string> bodyParts;
    DamageRecord damage;
    std::string attackName;

    static inline float attackProgress = 0;
    static inline bool attackInputUsed = false;

    void onStateEnter(Animator& animator, const StateInfo& info) override;
    void onStateUpdate(Animator& animator, const StateInfo& info) override;
    void onStateExit(Animator& animator, const StateInfo& info) override;

private:
    static bool publishes(const Animator& animator);

    bool open_ = false;
    int openedPass_ = -1;
};

} // namespace sky::kit
