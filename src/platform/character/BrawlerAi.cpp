/*
 * Runs a melee enemy as a small state machine whose routines and physics step work together
 * through shared fields. The target search sets or drops currentTarget; the state loop reads it to
 * choose between resting, patrolling and chasing, and writes destination; the destination update
 * passes that on to the agent. The physics step halts or releases the agent, turns, attacks and
 * heals. Damage can arrive between any of these, and death sets isDead, which ends each routine at
 * its next check.
 */
#include "platform/character/BrawlerAi.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Engine.h"
#include "platform/Entity.h"
#include "platform/animation/Animator.h"
#include "platform/character/DeathRelay.h"
#include "platform/character/MeleeFighter.h"
#include "platform/character/ProximitySensor.h"
#include "platform/character/RagdollSwitch.h"
#include "platform/character/Vitals.h"
#include "platform/character/WaypointArea.h"
#include "platform/navigation/NavAgent.h"
#include "platform/physics/Collider.h"

namespace sky::kit {

SKY_METHODS(BrawlerAi) {
    m.add("Die", &BrawlerAi::die);
    m.add("TakeDamage", &BrawlerAi::takeDamageAmount);
    // die() schedules this call by name, so the two strings must agree.
    m.add("RemoveColliders", &BrawlerAi::removeColliders);
}

namespace {

double now() { return sky::clock().time(); }

bool wanted(const std::vector<std::string>& tags, const Entity& e) {
    return std::find(tags.begin(), tags.end(), e.tag) != tags.end();
}

} // namespace

// These look the component up on each call and may return null, so callers test the result.
NavAgent* BrawlerAi::agent() { return entity().getComponent<NavAgent>(); }
Animator* BrawlerAi::animator() { return entity().getComponent<Animator>(); }
MeleeFighter* BrawlerAi::melee() { return entity().getComponent<MeleeFighter>(); }

void BrawlerAi::awake() {
    healthTrace_->seed(currentHealth);
    // A sensor assigned beforehand wins over one found among the children.
    if (!sensor) sensor = entity().getComponentInChildren<ProximitySensor>(true);
}

void BrawlerAi::start() {
    initialise();
    startRoutines();
}

// Routines stop when the entity is switched off; coming back on restarts the brain.
void BrawlerAi::onEnable() {
    // Before start() has run, the fields are not initialised yet, and start() will launch the
    // routines itself.
    if (started()) startRoutines();
}

// Waypoint -1 means none chosen yet. A damage time far in the past lets recovery run at once, and
// the random first attack time keeps enemies that start together from striking in unison. The
// destination begins at the AI's own position, so it has nowhere to walk until a state step sets a
// goal.
void BrawlerAi::initialise() {
    currentState = restState();
    *waypoint_ = -1;
    *subPoint_ = -1;
    *waiting_ = false;
    *lastDamageAt_ = -1e9;
    *nextAttackAt_ = now() + sky::engine().random.range(0.3f, minTimeBetweenAttacks);
    if (ProximitySensor* s = sensor.get()) s->setRadius(maxDetectDistance);
    destination = transform().position();
}

void BrawlerAi::startRoutines() {
    if (isDead) return;
    // A routine that is still running is left alone, so repeated calls do not double it.
    if (!loop_->running()) *loop_ = startRoutine(stateLoop());
    if (!search_->running()) *search_ = startRoutine(targetSearch());
    if (!steer_->running()) *steer_ = startRoutine(destinationUpdate());
}

AiState BrawlerAi::restState() const {
    const WaypointArea* area = waypointArea.get();
    if (!area || area->points().empty()) return AiState::Idle;
    return patrolSubPoints && area->hasSubPoints() ? AiState::PatrolSubPoints : AiState::PatrolWaypoints;
}

float BrawlerAi::distanceToTarget() const {
    const Transform* t = currentTarget.get();
    // Infinity makes range tests fail without a target, so callers need no separate null check for
    // them.
    if (!t) return std::numeric_limits<float>::infinity();
    return math::distance(t->position(), transform().position());
}

// ---- the three routines ------------------------------------------------------------------------

Routine BrawlerAi::stateLoop() {
    while (!isDead) {
        if (!lockMovement) {
            beforeStateStep();
            switch (currentState) {
            case AiState::Idle: stepIdle(); break;
            case AiState::PatrolSubPoints: stepPatrol(true); break;
            case AiState::PatrolWaypoints: stepPatrol(false); break;
            case AiState::Chase: stepChase(); break;
            }
        }
        // The wait stays outside the lock test: a locked AI must still yield here, or the loop
        // would spin without end.
        co_await wait::seconds(stateLoopInterval);
    }
}

Routine BrawlerAi::targetSearch() {
    while (!isDead) {
        selectTarget();
        if (checksTargetAfterSearch()) checkTarget();
        co_await wait::seconds(targetSearchInterval);
    }
}

Routine BrawlerAi::destinationUpdate() {
    while (!isDead) {
        if (!lockMovement) {
            // The target's position is read again here, because the one from the last state step
            // may already be out of date.
            if (currentState == AiState::Chase)
                if (const Transform* t = currentTarget.get()) destination = t->position();
            if (currentState != AiState::Idle) pushDestination();
        }
        co_await wait::seconds(destinationUpdateInterval);
    }
}

// ---- state steps -------------------------------------------------------------------------------

void BrawlerAi::stepIdle() {
    if (hasTarget()) currentState = AiState::Chase;
}

void BrawlerAi::stepChase() {
    if (!hasTarget()) {
        // The waypoint and sub-point are kept, so a patrol broken off by a chase resumes where it
        // was; only a wait in progress is dropped and starts afresh.
        currentState = restState();
        *waiting_ = false;
        return;
    }
    destination = currentTarget->position();
}

// Each pass does one thing: walk on, begin a wait on arrival, keep waiting, or advance. From
// sub-point 0 of three, the AI visits and waits at 0, 1 and 2, then asks the area for the next
// waypoint and returns to sub-point 0.
void BrawlerAi::stepPatrol(bool bySubPoints) {
    if (hasTarget()) {
        currentState = AiState::Chase;
        return;
    }
    const WaypointArea* area = waypointArea.get();
    if (!area) {
        currentState = AiState::Idle;
        return;
    }
    if (*waypoint_ < 0) *waypoint_ = area->next(-1);
    const auto points = area->points();
    // Without a valid index the old destination stands for this pass.
    if (*waypoint_ < 0 || *waypoint_ >= static_cast<int>(points.size())) return;
    const auto subs = bySubPoints ? area->subPoints(*waypoint_) : std::vector<Transform*>{};
    const Transform* goal = points[static_cast<size_t>(*waypoint_)];
    // The clamp turns the initial -1 into the first sub-point and keeps an index within a shorter
    // list.
    if (!subs.empty()) goal = subs[static_cast<size_t>(std::clamp(*subPoint_, 0, static_cast<int>(subs.size()) - 1))];
    destination = goal->position();

    const float reach = 0.6f;
    // Height is left out, since a marker placed above or below the AI's origin might otherwise
    // never come within reach.
    if (math::distance(math::flat(destination), math::flat(transform().position())) > reach) return;
    if (!*waiting_) {
        *waiting_ = true;
        *waitUntil_ = now() + (subs.empty() ? area->waitAtWaypoint : area->waitAtSubPoint);
        return;
    }
    if (now() < *waitUntil_) return;
    *waiting_ = false;
    if (!subs.empty() && *subPoint_ + 1 < static_cast<int>(subs.size())) {
        ++*subPoint_;
        return;
    }
    *subPoint_ = 0;
    *waypoint_ = area->next(*waypoint_);
}

void BrawlerAi::pushDestination() {
    NavAgent* nav = agent();
    if (!nav || !nav->isActiveAndEnabled() || !nav->isOnNavMesh()) return;
    // A goal within 0.25 of the agent's present one is not sent again, which spares repeated
    // requests while a target stands still.
    if (nav->hasDestination() && math::distance(nav->destination(), destination) < 0.25f) return;
    nav->setDestination(destination);
}

// ---- targets -----------------------------------------------------------------------------------

Transform* BrawlerAi::findNearestTarget() const {
    std::vector<Entity*> candidates;
    if (const ProximitySensor* s = sensor.get()) {
        // A switched-off sensor sees nothing, which is the point of switching it off.
        if (s->isActiveAndEnabled()) candidates = s->detected();
    } else {
        for (const std::string& tag : tagsToDetect)
            for (Entity* e : scene().findAllWithTag(tag)) candidates.push_back(e);
    }
    const Vec3 here = transform().position();
    Transform* best = nullptr;
    // The squared limit serves as the first best value: with a distance of 10 it is 100, so a
    // candidate exactly 10 away still counts. In a tie the later candidate wins.
    float bestSq = maxDetectDistance * maxDetectDistance;
    for (Entity* e : candidates) {
        // Tags are checked for sensor results too, because the sensor's list is not filtered by
        // tagsToDetect here.
        if (e == &entity() || !e->activeInHierarchy() || !wanted(tagsToDetect, *e) || Vitals::isDead(*e)) continue;
        const float sq = math::sqrMagnitude(e->transform().position() - here);
        if (sq <= bestSq) {
            bestSq = sq;
            best = &e->transform();
        }
    }
    return best;
}

void BrawlerAi::selectTarget() {
    if (ProximitySensor* s = sensor.get(); s && s->radius != maxDetectDistance) s->setRadius(maxDetectDistance);
    // Finding nobody leaves the current target in place; dropping it is left to checkTarget().
    if (Transform* t = findNearestTarget()) currentTarget = t;
}

void BrawlerAi::checkTarget() {
    const Transform* t = currentTarget.get();
    if (!t) return;
    const Entity& e = t->entity();
    // The margin prevents flicker at the edge: with distance 10 and margin 1, a target is picked
    // up at 10 but let go only beyond 11.
    if (!e.activeInHierarchy() || Vitals::isDead(e) || distanceToTarget() > maxDetectDistance + loseTargetMargin)
        currentTarget.reset();
}

// ---- physics step ------------------------------------------------------------------------------

void BrawlerAi::fixedUpdate() {
    // Without this a dead body would go on healing and attacking.
    if (isDead) return;
    controlLocomotion();
    recoverHealth();
}

void BrawlerAi::controlLocomotion() {
    NavAgent* nav = agent();
    const float dt = sky::clock().deltaTime();
    const MeleeFighter* fighter = melee();
    const bool attacking = fighter && fighter->isAttacking();
    const bool staggered = now() < *staggerUntil_;
    if (nav) {
        const bool chasing = currentState == AiState::Chase && hasTarget();
        const bool close = chasing && distanceToTarget() <= attackDistance;
        // Holding stops the agent but leaves its destination alone, so it can walk on once the
        // reason has passed.
        const bool hold = lockMovement || currentState == AiState::Idle || attacking || staggered || close || *waiting_;
        nav->setStopped(hold);
        nav->setSpeed(chasing ? chaseSpeed : patrolSpeed);
        // In a chase the agent is asked to stop well inside the attack range, at 1.04 for an
        // attackDistance of 1.3, rather than on its edge.
        nav->setStoppingDistance(chasing ? attackDistance * 0.8f : 0.1f);
    }
    if (!lockMovement && currentState == AiState::Chase && hasTarget() && distanceToTarget() <= attackDistance) {
        faceTarget(dt);
        // A staggered AI still turns towards its target; only the attack waits.
        if (!staggered) tryAttack();
    }
    writeSpeed();
}

void BrawlerAi::faceTarget(float dt) {
    const Vec3 to = math::flat(currentTarget->position() - transform().position());
    // A target directly above, below or at the same spot gives no direction to look in.
    if (math::sqrMagnitude(to) < 1e-6f) return;
    // The turn is limited per step: turnSpeed 540 with a step of 0.02 allows 10.8.
    transform().setRotation(math::rotateTowards(transform().rotation(), math::lookRotation(to), turnSpeed * dt));
}

void BrawlerAi::tryAttack() {
    MeleeFighter* fighter = melee();
    if (!fighter || fighter->isAttacking() || now() < *nextAttackAt_) return;
    if (Vitals::isDead(currentTarget->entity())) return;
    // The id is set before the request so that it is in place when the attack begins. An
    // attackCount of 0 or less is treated as 1, which keeps the range from being empty.
    fighter->currentAttackId = sky::engine().random.range(1, std::max(1, attackCount) + 1);
    // A refused request leaves the attack time as it is, so the AI tries again at the next physics
    // step.
    if (fighter->requestWeakAttack())
        *nextAttackAt_ = now() + sky::engine().random.range(minTimeBetweenAttacks, maxTimeBetweenAttacks);
}

void BrawlerAi::writeSpeed() {
    Animator* a = animator();
    if (!a || !a->hasParameter(kSpeedParameter)) return;
    const NavAgent* nav = agent();
    const float speed = nav && nav->isActiveAndEnabled() ? math::magnitude(math::flat(nav->velocity())) : 0;
    // Small changes are not written, so the parameter may differ from the real speed by up to
    // 0.05.
    if (std::abs(a->getFloat(kSpeedParameter) - speed) > 0.05f) a->setFloat(kSpeedParameter, speed);
}

void BrawlerAi::recoverHealth() {
    if (healthRecovery <= 0 || currentHealth >= maxHealth) return;
    // Each hit moves the damage time, so the delay begins again.
    if (now() - *lastDamageAt_ < healthRecoveryDelay) return;
    // Needed to see whether this step crosses a whole point: 41.95 to 42.05 is reported, 42.05 to
    // 42.15 is not.
    const float before = currentHealth;
    currentHealth = std::min(maxHealth, currentHealth + healthRecovery * sky::clock().deltaTime());
    // Recovery creeps up every step: report it a whole point at a time, and when it is full.
    if (std::floor(currentHealth) != std::floor(before) || currentHealth >= maxHealth)
        healthTrace_->note(entity(), currentHealth);
}

// ---- damage and death --------------------------------------------------------------------------

void BrawlerAi::takeDamage(const DamageRecord& damage, bool hitReaction) {
    if (isDead) return;
    currentHealth -= static_cast<float>(damage.damageValue);
    healthTrace_->note(entity(), currentHealth);
    *lastDamageAt_ = now();
    afterDamage(damage);
    if (damageFeedback) damageFeedback(*this, damage);
    onReceiveDamage.raise(damage);
    // The hook, the feedback or a listener may have called die() already, and a dead AI must not
    // pick a target or react.
    if (isDead) return;
    // Being hit makes the AI turn on whoever hit it.
    if (!currentTarget && damage.sender && &damage.sender->entity() != &entity()) {
        // An AI that has a target keeps it, and damage it caused itself never makes it its own
        // target.
        currentTarget = damage.sender.get();
        if (!lockMovement) currentState = AiState::Chase;
    }
    // Health is tested after the callbacks, so one that restores it can still prevent the death.
    if (currentHealth <= 0) {
        die();
        return;
    }
    *staggerUntil_ = now() + staggerTime;
    *nextAttackAt_ = std::max(*nextAttackAt_, now() + staggerTime);
    // The stagger is already set by now, so an AI without a working animator is held up all the
    // same.
    Animator* a = animator();
    if (!a || !a->isActiveAndEnabled()) return;
    const char* idName = hitReaction ? kReactionIdParameter : kRecoilIdParameter;
    // The id goes in before the trigger, so that the transition the trigger starts can read the
    // right one.
    if (a->hasParameter(idName)) a->setInt(idName, hitReaction ? damage.reactionId : damage.recoilId);
    const char* trigger = hitReaction ? kReactionTrigger : kRecoilTrigger;
    if (a->hasParameter(trigger)) a->setTrigger(trigger);
}

void BrawlerAi::die() {
    if (isDead) return;
    // Set before anything is called, so that a listener which calls die() again returns at once.
    isDead = true;
    if (NavAgent* nav = agent()) {
        nav->stop();
        nav->resetPath();
    }
    if (MeleeFighter* f = melee()) {
        // Closes a blow in progress, so that an enemy killed in mid-swing no longer hits.
        f->closeHitWindow();
        f->setEnabled(false);
    }
    if (Animator* a = animator(); a && a->hasParameter(kDeadParameter)) a->setBool(kDeadParameter, true);
    // The delayed collider removal is scheduled only for a body without a ragdoll, since a limp
    // body needs its colliders to rest on the ground.
    if (RagdollSwitch* ragdoll = entity().getComponent<RagdollSwitch>()) ragdoll->makeLimp();
    else invoke("RemoveColliders", colliderRemovalDelay);
    onDead.raise();
    // A listener of onDead may have detached this component, and then there is no entity to relay
    // on.
    if (attached()) DeathRelay::relayOn(entity());
}

void BrawlerAi::removeColliders() {
    // The body stays (for the death pose and the game's dissolve) but no longer blocks or detects.
    for (Collider* c : entity().getComponentsInChildren<Collider>(true)) c->setEnabled(false);
    if (NavAgent* nav = agent()) nav->setEnabled(false);
}

} // namespace sky::kit
