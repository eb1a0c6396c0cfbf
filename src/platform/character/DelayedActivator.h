#pragma once
#include <functional>

#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/SceneEvent.h"

namespace sky::kit {

// Effects helper: every time it is enabled it switches its target off, and after `delay` seconds
// of game time switches it on again and calls its activation hook. Built on a delayed call, so the
// countdown survives the activator's own object being switched off meanwhile.
class DelayedActivator : public Behaviour {
    SKY_COMPONENT(DelayedActivator, Behaviour)
public:
    Ref<Entity> target;
    float delay = 2;
    // Marks an ice effect: the activation then also calls `freezeHook` (the game melts the hero's
    // ice there). The kit itself gives the flag no other meaning.
    bool freeze = false;

    // Raised when the target is activated.
    SceneEvent onActivated;
    // Called at each activation of an activator whose freeze flag is set; set once by the game.
    static inline std::function<void(DelayedActivator&)> freezeHook;

    void onEnable() override;
    // Activates the target now (the delayed call lands here).
    void activateTarget();

protected:
    // For subclasses: runs after the target was switched on and before the event.
    virtual void activated() {}
};

} // namespace sky::kit
