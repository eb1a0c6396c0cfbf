#pragma once
#include <cstdint>

#include "platform/animation/StateHook.h"

class ShowWeapon;

// What an ActivateWeapon state does with its weapon. Persisted in scene data: the numbers are fixed.
enum class wAction : int32_t { Show = 0, Hide = 1, Show_Hide = 2, HideOnStart = 3 };

// Animator state hook of the hero's attack states: shows or hides melee weapon `Weapon_ID` of the
// hero's ShowWeapon as the state is entered and left.
class ActivateWeapon : public sky::StateHook {
public:
    wAction Action = wAction::Show;
    int Weapon_ID = 0;
    // Found among the animator object's children on every state enter.
    ShowWeapon* showWeapon = nullptr;

    void onStateEnter(sky::Animator& animator, const sky::StateInfo& info) override;
    void onStateExit(sky::Animator& animator, const sky::StateInfo& info) override;
};
