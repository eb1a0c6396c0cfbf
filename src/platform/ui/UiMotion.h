#pragma once
#include "platform/SceneSystem.h"

namespace sky {

// Eases each open layer's entrance on real time, so dialogs fade and scale in over a frozen game
// too. A layer shown this frame starts from nothing; one that stays open runs on to 1.
class UiMotion final : public SceneSystem {
public:
    // After UiInput's focus refresh, before drawing.
    int order() const override { return 10; }
    void afterLateUpdate(Scene& scene, float dt) override;
};

} // namespace sky
