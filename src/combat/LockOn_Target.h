#pragma once
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/Transform.h"
#include "platform/animation/Animator.h"

// The hero's lock target: while the player gives neither movement nor camera input, keeps the
// nearest enemy (one with the kit's AI controller or a brawler's Enemy) as the target and turns
// the hero on the ground plane to face it, so melee blows go its way. While the brute is alive it
// is the target, whatever else is near. "MoveSet_ID" on the animator tells whether the candidate
// list gave a target (1) or not (0).
class LockOn_Target : public sky::Behaviour {
    SKY_COMPONENT(LockOn_Target, sky::Behaviour)
public:
    LockOn_Target() = default;
    LockOn_Target(const LockOn_Target&) = default;

    static inline LockOn_Target* instance = nullptr;

    // Other behaviours may set it (an enemy that catches sight of the hero).
    sky::Ref<sky::Transform> target;
    // Candidates; entries that went away are pruned lazily.
    std::vector<sky::Ref<sky::Transform>> Targets;
    // A target within this distance is followed.
    float LockOnDistance = 10;
    bool LockTarget = true;
    sky::Ref<sky::Animator> anim;
    // The brute, the target while isVadoAlive; the scene binds VadoAwake and VadoDied to its
    // appearance and death. Unset, VadoAwake takes the object tagged "Vado".
    sky::Ref<sky::Transform> vadoTarget;
    bool isVadoAlive = false;

    void start() override;
    void fixedUpdate() override;
    void onDestroy() override;

    void VadoAwake();
    void VadoDied() { isVadoAlive = false; }
    // The first candidate after one pruning-or-sorting pass, or none; writes "MoveSet_ID".
    sky::Transform* GetTargetTransform();
    // A collider entered the hero's lock-on volume (see LockOnTrigger): an AI enemy becomes a
    // candidate, and the target when there is none. Works while this behaviour is switched off.
    void TriggerEntered(sky::Collider& other);

    // The nearest enemy of the scene, or none.
    sky::Transform* closestEnemy() const;
    static bool isEnemy(const sky::Entity& e);
    static bool hasAiController(const sky::Transform* t);

private:
    bool playerSteering() const;
    void face(const sky::Transform& t);
    void followTarget();
    void addCandidate(sky::Transform* t);
    bool isCandidate(const sky::Transform* t) const;
    void pruneOrSort();
};
