#pragma once
#include "platform/animation/StateHook.h"

// Animator state hook of the swing states: hides the old web on entry and casts a new one once
// per visit, when the state's normalized time passes `timeFrame`.
class vWebRenderCalling : public sky::StateHook {
public:
    float timeFrame = 0;
    bool isPlaying = false;

    void onStateEnter(sky::Animator& animator, const sky::StateInfo& info) override;
    void onStateUpdate(sky::Animator& animator, const sky::StateInfo& info) override;
    void onStateExit(sky::Animator& animator, const sky::StateInfo& info) override;
};
