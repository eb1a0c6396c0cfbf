/*
 * Each physics step chooses the hero's target and turns the hero towards it, unless LockTarget is
 * off or the player is steering. A living brute comes first; otherwise a target already held goes
 * through followTarget, and with none held the nearest tagged enemy is taken. Targets gathers
 * candidates from the trigger and from these steps. GetTargetTransform falls back on that list
 * when the held target is out of range or has no AI controller.
 */
#include "combat/LockOn_Target.h"

#include <algorithm>
#include <limits>

#include "enemies/Enemy.h"
#include "platform/Engine.h"
#include "platform/Entity.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/character/BrawlerAi.h"
#include "platform/physics/Collider.h"

SKY_METHODS(LockOn_Target) {
    m.add("VadoAwake", &LockOn_Target::VadoAwake);
    m.add("VadoDied", &LockOn_Target::VadoDied);
}

namespace {

constexpr const char* kMoveSetParameter = "MoveSet_ID";
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Asked every physics step: only a change is written, so the hero's trace is not flooded.
void setMoveSet(sky::Animator* anim, float value) {
    if (anim && anim->getFloat(kMoveSetParameter) != value) anim->setFloat(kMoveSetParameter, value);
}

// A body keeps its tag and stays in the scene for a while: the hero must not keep turning to it.
bool fallen(const sky::Entity& e) {
    // The AI controller decides when an object has both components; an object with neither counts
    // as standing.
    if (const auto* ai = e.getComponent<sky::kit::BrawlerAi>()) return ai->isDead;
    if (const auto* brawler = e.getComponent<Enemy>()) return brawler->_isDead;
    return false;
}

} // namespace

void LockOn_Target::start() {
    instance = this;
    anim = entity().getComponent<sky::Animator>();
}

void LockOn_Target::VadoAwake() {
    isVadoAlive = true;
    if (vadoTarget) return;
    if (sky::Entity* brute = scene().findWithTag("Vado")) vadoTarget = &brute->transform();
}

void LockOn_Target::onDestroy() {
    // Cleared only while it still points here, so a newer instance that has taken the place is
    // kept.
    if (instance == this) instance = nullptr;
}

bool LockOn_Target::isEnemy(const sky::Entity& e) {
    return e.getComponent<sky::kit::BrawlerAi>() != nullptr || e.getComponent<Enemy>() != nullptr;
}

bool LockOn_Target::hasAiController(const sky::Transform* t) {
    return t && t->entity().getComponent<sky::kit::BrawlerAi>() != nullptr;
}

bool LockOn_Target::playerSteering() const {
    const sky::VirtualInput& in = sky::input();
    for (const char* axis : {"Horizontal", "Vertical", "Mouse X", "Mouse Y"})
        if (in.axis(axis) != 0) return true;
    return false;
}

void LockOn_Target::face(const sky::Transform& t) {
    const sky::Vec3 p = t.position();
    // The hero's own height is used, so the hero turns without tilting: from height 0, a target at
    // height 2 is looked at as if at height 0.
    transform().lookAt(sky::Vec3(p.x, transform().position().y, p.z));
}

void LockOn_Target::fixedUpdate() {
    if (!LockTarget || playerSteering()) return;
    if (isVadoAlive) {
        // Compared before the assignment below, so the path is logged when the target changes and
        // not on every step.
        if (vadoTarget && target.get() != vadoTarget.get()) sky::log::debug("Lock-on: " + vadoTarget->entity().path());
        target = vadoTarget;
        if (target) face(*target);
        return;
    }
    if (target) {
        followTarget();
        return;
    }
    // This step only picks the target; turning to it starts on the next step, in followTarget, if
    // it is in range and has an AI controller.
    target = closestEnemy();
    if (!target || isCandidate(target.get())) return;
    Targets.emplace_back(target);
}

void LockOn_Target::followTarget() {
    const float d = sky::math::distance(transform().position(), target->position());
    // With the default distance of 10, an AI enemy 8 away is followed and one 12 away is not. A
    // brawler with only Enemy goes to the candidate list at any distance.
    if (d <= LockOnDistance && hasAiController(target.get())) {
        // Re-chosen every step: a nearer enemy takes the lock over.
        target = closestEnemy();
        // None is possible even though a target was held, for instance when that target has just
        // died and no other enemy stands.
        if (!target) return;
        face(*target);
        addCandidate(target.get());
        return;
    }
    target = GetTargetTransform();
}

sky::Transform* LockOn_Target::closestEnemy() const {
    sky::Transform* best = nullptr;
    float bestDistance = kInfinity;
    const sky::Vec3 from = transform().position();
    for (sky::Entity* e : scene().findAllWithTag("Enemy")) {
        if (!isEnemy(*e) || fallen(*e)) continue;
        // Squared distances sort like real ones (3 and 4 become 9 and 16) and need no square root.
        // On a tie the enemy found first stays.
        const float d = sky::math::sqrMagnitude(e->transform().position() - from);
        if (d < bestDistance) {
            bestDistance = d;
            best = &e->transform();
        }
    }
    return best;
}

sky::Transform* LockOn_Target::GetTargetTransform() {
    if (!Targets.empty()) {
        pruneOrSort();
        // Checked again because the pass may have removed the last entry.
        if (!Targets.empty()) {
            setMoveSet(anim.get(), 1);
            return Targets.front().get();
        }
    }
    setMoveSet(anim.get(), 0);
    return nullptr;
}

// Removes at most one entry per pass; sorts only when nothing was removed. While the current
// target has no AI controller (a brawler), that test removes the first entry whatever it is.
void LockOn_Target::pruneOrSort() {
    const bool targetHasAi = hasAiController(target.get());
    for (auto it = Targets.begin(); it != Targets.end(); ++it) {
        const sky::Transform* t = it->get();
        if (!t || !t->entity().activeInHierarchy() || fallen(t->entity()) || !targetHasAi) {
            // Erasing invalidates the iterator, so the pass ends here. Two stale entries therefore
            // take two calls to clear, and the first entry may still be stale after one.
            Targets.erase(it);
            return;
        }
    }
    const sky::Vec3 from = transform().position();
    std::stable_sort(Targets.begin(), Targets.end(), [&from](const auto& a, const auto& b) {
        const float da = a ? sky::math::distance(from, a->position()) : kInfinity;
        const float db = b ? sky::math::distance(from, b->position()) : kInfinity;
        return da < db;
    });
}

void LockOn_Target::TriggerEntered(sky::Collider& other) {
    // The controller is searched for upwards, so a collider on a child of the enemy counts as the
    // enemy itself.
    auto* ai = other.entity().getComponentInParent<sky::kit::BrawlerAi>();
    if (!ai || ai->isDead) return;
    addCandidate(&ai->transform());
    // A target already held is not replaced by a newcomer, which only joins the candidates.
    if (!target) target = &ai->transform();
}

bool LockOn_Target::isCandidate(const sky::Transform* t) const {
    return std::any_of(Targets.begin(), Targets.end(), [t](const auto& r) { return r.get() == t; });
}

// Null and duplicates are ignored, so an enemy entering with several colliders is listed once.
void LockOn_Target::addCandidate(sky::Transform* t) {
    if (t && !isCandidate(t)) Targets.emplace_back(t);
}
