#pragma once
#include "platform/Ref.h"
#include "platform/animation/StateHook.h"

class ThrowStones;

// On a thrower's throw states: makes the rock in the hand on entry and releases it early in the
// state. On the brute's jump states (`isJump`, `isStone` clear) it sets off the latest brute's
// landing (VadoJumpAttack) once per visit, early in the state.
class throwAnimManager : public sky::StateHook {
public:
    // This state throws a rock.
    bool isStone = true;
    // This state is the brute's jump.
    bool isJump = false;
    bool once = false;
    sky::Ref<ThrowStones> throwManager;

    void onStateEnter(sky::Animator& animator, const sky::StateInfo& info) override;
    void onStateUpdate(sky::Animator& animator, const sky::StateInfo& info) override;
    void onStateExit(sky::Animator& animator, const sky::StateInfo& info) override;
};
