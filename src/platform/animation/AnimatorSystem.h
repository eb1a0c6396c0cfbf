#pragma once
#include <vector>

#include "platform/Ref.h"
#include "platform/SceneSystem.h"

namespace sky {

class Animator;

// Steps every enabled animator of a scene once per frame in the animation phase, in the order they
// were enabled: state machine, hooks, events and root motion, then that animator's IK pass.
class AnimatorSystem final : public SceneSystem {
public:
    void animate(Scene& scene, float dt) override;
    void sceneEnding(Scene&) override { animators_.clear(); }

    void add(Animator& a);
    void remove(Animator& a);
    size_t count() const;

private:
    std::vector<Ref<Animator>> animators_;
    bool stepping_ = false;
};

} // namespace sky
