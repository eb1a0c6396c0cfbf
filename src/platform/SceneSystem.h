#pragma once

namespace sky {

class Scene;

// A per-scene engine service (physics, navigation, animation, UI, audio) driven by the frame loop.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    // Lower runs first within each phase.
    virtual int order() const { return 0; }
    // After the scene's builder ran and its entities were activated.
    virtual void sceneBuilt(Scene&) {}
    // At the end of the input phase, once devices and scripts have reported this frame's input.
    virtual void afterInput(Scene&) {}
    // One physics step: after the behaviours' fixed updates, before routines waiting for the step.
    virtual void fixedStep(Scene&, float /*dt*/) {}
    // After the behaviours' updates, before routines and delayed calls.
    virtual void afterUpdate(Scene&, float /*dt*/) {}
    // The animation phase: after routines, before late updates.
    virtual void animate(Scene&, float /*dt*/) {}
    // After late updates, before rendering.
    virtual void afterLateUpdate(Scene&, float /*dt*/) {}
    // Before the scene is torn down.
    virtual void sceneEnding(Scene&) {}
};

} // namespace sky
