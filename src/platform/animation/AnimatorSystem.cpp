/*
 * Holds references to the registered animators and steps them in the order they were added,
 * running each one's IK pass before the next one's step. The list may change during that walk: add
 * appends to it, and remove only empties a slot, which is erased once the walk is over.
 */
#include "platform/animation/AnimatorSystem.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/animation/Animator.h"

namespace sky {

void AnimatorSystem::add(Animator& a) {
    for (const auto& r : animators_)
        if (r.get() == &a) return;
    animators_.emplace_back(&a);
}

void AnimatorSystem::remove(Animator& a) {
    for (auto& r : animators_)
        if (r.get() == &a) r.reset();
    // Erasing during a pass would shift later animators down one place and make the index loop
    // skip one.
    if (!stepping_) std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
}

size_t AnimatorSystem::count() const {
    return static_cast<size_t>(std::count_if(animators_.begin(), animators_.end(), [](const Ref<Animator>& r) { return bool(r); }));
}

void AnimatorSystem::animate(Scene&, float dt) {
    stepping_ = true;
    // Animators enabled during the pass have not started yet; they join next frame.
    const size_t n = animators_.size();
    for (size_t i = 0; i < n; ++i) {
        Animator* a = animators_[i].get();
        if (!a || !a->started() || !a->isActiveAndEnabled()) continue;
        a->step(a->updateInRealTime ? clock().unscaledDeltaTime() : dt);
        // Asked again because the step itself may have disabled the animator.
        if (a->isActiveAndEnabled()) a->runIkPass();
    }
    stepping_ = false;
    std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
}

} // namespace sky
