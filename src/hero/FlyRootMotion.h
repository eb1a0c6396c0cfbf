#pragma once
#include <cstdint>

#include "platform/animation/StateHook.h"

// What a FlyRootMotion state does with root motion. Persisted in scene data: the numbers are fixed.
enum class RootAction : int32_t { EnableOnly = 0, DisableOnly = 1, Enable_Disable = 2, Disable_Enable = 3 };

// Animator state hook: switches the animator's root motion on state entry and, for the paired
// actions, back on exit.
class FlyRootMotion : public sky::StateHook {
public:
    RootAction Action = RootAction::EnableOnly;

    void onStateEnter(sky::Animator& animator, const sky::StateInfo& info) override;
    void onStateExit(sky::Animator& animator, const sky::StateInfo& info) override;
};
