/*
 * Steers both hand goals on each IK pass from the animator's arrested flag.
 */
#include "content/SurrenderPose.h"

#include "platform/Entity.h"
#include "platform/animation/Animator.h"

SKY_METHODS(SurrenderPose) {}

void SurrenderPose::onAnimatorIk() {
    sky::Animator* a = entity().getComponent<sky::Animator>();
    if (!a) return;
    // The weight is written even when it is 0; otherwise the hands would stay raised after the
    // flag is cleared.
    const float weight = a->getBool(kArrestedParameter) ? 1.0f : 0.0f;
    const struct {
        sky::IkGoal goal;
        float side;
    } hands[] = {{sky::IkGoal::LeftHand, -1}, {sky::IkGoal::RightHand, 1}};
    for (const auto& h : hands) {
        a->setIkPositionWeight(h.goal, weight);
        // The left hand's local goal is (-0.25, 2.05, 0.05) by default, turned into world space so
        // it follows the character.
        if (weight > 0) a->setIkPosition(h.goal, transform().transformPoint({h.side * handSpread, handHeight, 0.05f}));
    }
}
