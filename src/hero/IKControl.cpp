/*
 * Feeds the animator's IK pass from values kept between passes: the hand flags and targets, and a
 * stored look-at request. Each pass sets the hands first and the look-at second, because
 * driveHands zeroes the look-at weight when both flags are off and a standing request has to win
 * over that.
 */
#include "hero/IKControl.h"

#include "platform/Entity.h"
#include "platform/animation/Animator.h"

SKY_METHODS(IKControl) { m.add("ClearLookAt", &IKControl::ClearLookAt); }

namespace {
// A missing target gives weight 0 and leaves the goal's position and rotation untouched.
void placeHand(sky::Animator& a, sky::IkGoal goal, const sky::Transform* target) {
    const float weight = target ? 1.0f : 0.0f;
    a.setIkPositionWeight(goal, weight);
    a.setIkRotationWeight(goal, weight);
    if (!target) return;
    a.setIkPosition(goal, target->position());
    a.setIkRotation(goal, target->rotation());
}
} // namespace

void IKControl::start() { animator = entity().getComponent<sky::Animator>(); }

void IKControl::onAnimatorIk() {
    sky::Animator* a = animator.get();
    if (!a) return;
    driveHands(*a);
    if (*lookAtOn_) {
        a->setLookAtPosition(*lookAtPoint_);
        a->setLookAtWeight(*lookAtWeight_);
    }
}

void IKControl::driveHands(sky::Animator& a) {
    if (!useLeft && !useRight) {
        placeHand(a, sky::IkGoal::LeftHand, nullptr);
        placeHand(a, sky::IkGoal::RightHand, nullptr);
        a.setLookAtWeight(0);
        return;
    }
    // Either flag puts both hands on their targets.
    placeHand(a, sky::IkGoal::LeftHand, leftHandObj.get());
    placeHand(a, sky::IkGoal::RightHand, rightHandObj.get());
}

void IKControl::LookAt(sky::Vec3 point, float weight) {
    *lookAtOn_ = true;
    *lookAtPoint_ = point;
    *lookAtWeight_ = weight;
}

// The point and weight stay stored but are no longer applied; the next pass with both hand flags
// off sets the look-at weight to 0.
void IKControl::ClearLookAt() { *lookAtOn_ = false; }
