/*
 * Moves the hero through its rigid body and keeps its health and death state. Input and jump
 * requests are only stored when they arrive; each physics step then checks for death, probes the
 * ground, steers, turns, jumps and finally reports the result to the animator. Climbing, flying, a
 * kinematic body and root motion each take parts of that sequence away. Damage, death and revival
 * may come at any time between steps, and their listeners can change the state, so it is read
 * again after events.
 */
#include "platform/character/HeroController.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Entity.h"
#include "platform/Log.h"
#include "platform/animation/Animator.h"
#include "platform/character/DeathRelay.h"
#include "platform/character/HeldAction.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsQueries.h"
#include "platform/physics/RigidBody.h"

namespace sky::kit {

SKY_METHODS(HeroController) {
    m.add("DisableGravityAndCollision", &HeroController::disableGravityAndCollision);
    m.add("EnableGravityAndCollision", &HeroController::enableGravityAndCollision);
    m.add("Revive", &HeroController::revive);
    m.add("TakeDamage", &HeroController::takeDamageAmount);
    m.add("Die", &HeroController::die);
    m.add("LoseHealth", &HeroController::loseHealth);
    m.add("Jump", &HeroController::requestJump);
    m.add("PerformCurrentAction", &HeroController::performCurrentAction);
}

namespace {

// Parameter writes only when the value really changes: the hero's animator is traced, and a
// float rewritten every step would flood the trace.
void writeBool(Animator& a, const char* name, bool v) {
    if (a.hasParameter(name) && a.getBool(name) != v) a.setBool(name, v);
}
void writeFloat(Animator& a, const char* name, float v, float tolerance) {
    // Compared with the value the animator holds, so small changes add up and are written once
    // they pass the tolerance.
    if (a.hasParameter(name) && std::abs(a.getFloat(name) - v) > tolerance) a.setFloat(name, v);
}
void fireTrigger(Animator& a, const char* name) {
    if (a.hasParameter(name)) a.setTrigger(name);
}

} // namespace

void HeroController::awake() {
    instance = this;
    // The starting health is seeded, so the first step does not report it as a change.
    healthTrace_->seed(currentHealth);
}

void HeroController::onDestroy() {
    // A newer hero may have taken over the instance already; its entry must stay.
    if (instance == this) instance = nullptr;
}

RigidBody* HeroController::body() {
    // The lookup is kept and repeated only while the reference is empty, so a body added later is
    // still found.
    if (!*body_ && attached()) *body_ = entity().getComponent<RigidBody>();
    return body_->get();
}

Animator* HeroController::animator() {
    if (!*animator_ && attached()) *animator_ = entity().getComponent<Animator>();
    return animator_->get();
}

void HeroController::setMoveInput(const Vec3& worldDirection) {
    Vec3 flat = math::flat(worldDirection);
    const float len = math::magnitude(flat);
    // Only long input is shortened: (1, 0, 1) becomes about (0.71, 0, 0.71), while a half tilt of
    // 0.5 stays and keeps its slower pace.
    if (len > 1) flat /= len;
    *input_ = flat;
}

void HeroController::fixedUpdate() {
    const float dt = sky::clock().deltaTime();
    // Scripts may write the health field itself: the trace still hears of it.
    healthTrace_->note(entity(), currentHealth);
    // Some hits take health directly; the controller's own rules still apply to them.
    if (!isDead && currentHealth <= 0) die();
    // In flight the last ground values stay as they were. A climb still needs the probe to notice
    // its bottom end.
    if (!isFlying) checkGround();

    RigidBody* rb = body();
    // The jump request is dropped here, or it would go off later when the body becomes dynamic
    // again.
    if (!rb || rb->isKinematic()) {
        *jumpRequested_ = false;
        writeAnimator();
        return;
    }
    const Animator* a = animator();
    if (isClimbing || isFlying) {
        // The climb and the zip move the hero themselves; the body must not drift meanwhile,
        // except under root motion (the climb-out over a wall's top carries the hero).
        if (!(a && a->applyRootMotion)) rb->setVelocity(Vec3(0));
        *jumpRequested_ = false;
        writeAnimator();
        return;
    }
    // Cleared on every step because setMoveInput accepts input for a dead hero too; on the ground
    // steer() then brakes to a stop.
    if (isDead) *input_ = Vec3(0);
    // Root motion (a swing arc) owns the velocity while it runs.
    if (!(a && a->applyRootMotion)) steer(dt);
    if (!isDead) turn(dt);
    // Comes after steering, which writes back the old vertical speed, and before the animator,
    // which should see the take-off in the same step.
    applyJump();
    writeAnimator();
}

void HeroController::checkGround() {
    const Vec3 feet = transform().position();
    const auto* capsule = entity().getComponent<CapsuleCollider>();
    const float r = capsule ? capsule->radius() : 0.3f;
    // From inside the capsule's lower cap, which the queries do not see.
    const Vec3 origin = feet + Vec3(0, r, 0);
    const Vec3 down(0, -1, 0);
    float distance = maxGroundDistance;
    // The ray starts r above the feet, so r is taken off again: with r = 0.3, a hit at 0.35 means
    // 0.05 of air. Ground slightly above the feet counts as 0.
    if (auto hit = physics::rayCast(origin, down, r + maxGroundDistance, groundLayers))
        distance = std::max(0.0f, hit->distance - r);
    if (distance > groundedTolerance) {
        // Standing on an edge: the centre ray misses what the capsule's rim rests on.
        const float probe = r * 0.9f;
        // The sphere is narrower than the capsule, so a wall touching its side is not taken for
        // ground. With r = 0.3 the probe is 0.27 and its underside starts 0.03 above the feet, so
        // a hit after 0.05 leaves a gap of 0.02.
        if (auto hit = physics::sphereCast(origin, probe, down, (r - probe) + groundedTolerance * 2, groundLayers))
            distance = std::min(distance, std::max(0.0f, hit->distance - (r - probe)));
    }
    groundDistance = distance;
    if (isClimbing) {
        // A climber is never grounded, which also rules out a jump. The event is raised on every
        // step the feet are this low while isClimbing stays set.
        isGrounded = false;
        if (groundDistance < 0.02f) onClimbEndAtBottom.raise();
        return;
    }
    const RigidBody* rb = body();
    const float rising = rb ? rb->velocity().y : 0;
    // Just after take-off the feet are still within the tolerance. Rising faster than half the
    // jump speed therefore counts as airborne, or a second jump could start at once.
    isGrounded = groundDistance <= groundedTolerance && rising <= jumpSpeed * 0.5f;
}

void HeroController::steer(float dt) {
    RigidBody* rb = body();
    const Vec3 v = rb->velocity();
    Vec3 horizontal = math::flat(v);
    const Vec3 in = *input_;
    const float amount = math::magnitude(in);
    if (isGrounded) {
        // Below the threshold the walk speed scales with the tilt: at a threshold of 0.5, a tilt
        // of 0.25 gives half the walk speed and 0.5 gives the full run. A threshold of 0 always
        // takes the run branch, so it is never divided by.
        const float speed = amount >= runThreshold ? runSpeed : walkSpeed * (amount / runThreshold);
        // The change per step is limited: an acceleration of 20 at dt 0.02 allows 0.4 of speed.
        horizontal = math::moveTowards(horizontal, math::normalized(in) * speed, acceleration * dt);
    } else if (jumpAirControl && amount > 0.05f) {
        // Steering never slows a faster fall or launch below the air speed it aims for.
        const float speed = std::max(airSpeed * amount, math::magnitude(horizontal));
        horizontal = math::moveTowards(horizontal, math::normalized(in) * speed, airAcceleration * dt);
    }
    // The vertical part is put back untouched, so steering does not disturb falls and jumps.
    rb->setVelocity({horizontal.x, v.y, horizontal.z});
}

void HeroController::turn(float dt) {
    const Vec3 in = *input_;
    // Tiny input keeps the present facing, as its direction means little.
    if (math::magnitude(in) < 0.1f) return;
    const Quat wanted = math::lookRotation(math::normalized(in));
    transform().setRotation(math::rotateTowards(transform().rotation(), wanted, turnSpeed * dt));
}

void HeroController::applyJump() {
    // The request is used up even when the jump is refused, so a press in mid-air does not fire on
    // landing.
    if (!*jumpRequested_) return;
    *jumpRequested_ = false;
    if (!isGrounded || anyMovementFlag() || isDead) return;
    RigidBody* rb = body();
    Vec3 v = rb->velocity();
    v.y = jumpSpeed;
    rb->setVelocity(v);
    isGrounded = false;
    if (Animator* a = animator()) fireTrigger(*a, kJumpTrigger);
    onJump.raise();
}

void HeroController::writeAnimator() {
    Animator* a = animator();
    if (!a) return;
    writeBool(*a, kGroundedParameter, isGrounded);
    writeFloat(*a, kGroundDistanceParameter, groundDistance, 0.005f);
    const RigidBody* rb = body();
    const Vec3 v = rb ? rb->velocity() : Vec3(0);
    // Pace and vertical speed drive only locomotion choices: coarse steps are enough.
    const float pace = runSpeed > 0 ? std::min(1.0f, math::magnitude(math::flat(v)) / runSpeed) : 0;
    // Paces go out in twentieths: 0.66 is sent as 0.65. The tolerance of 0.01 lies below that step
    // of 0.05, so each real step is written.
    writeFloat(*a, kMoveSpeedParameter, std::round(pace * 20) / 20, 0.01f);
    // Vertical speed goes out in halves: -3.3 is sent as -3.5.
    writeFloat(*a, kVerticalVelocityParameter, std::round(v.y * 2) / 2, 0.01f);
}

void HeroController::takeDamage(const DamageRecord& damage, bool hitReaction) {
    if (isDead) return;
    currentHealth = std::max(0.0f, currentHealth - static_cast<float>(damage.damageValue));
    healthTrace_->note(entity(), currentHealth);
    onReceiveDamage.raise(damage);
    // Health is read after the event, so a listener that heals the hero here prevents the death.
    if (currentHealth <= 0) {
        die();
        return;
    }
    // A listener may have called die() itself; a dead hero plays no hit reaction.
    if (!hitReaction || isDead) return;
    if (Animator* a = animator()) {
        // The id is set before the trigger, so it is in place when the reaction starts.
        if (a->hasParameter(kReactionIdParameter)) a->setInt(kReactionIdParameter, damage.reactionId);
        fireTrigger(*a, kReactionTrigger);
    }
}

void HeroController::die() {
    if (isDead) return;
    // Set before any event, so listeners that hurt the hero or call die() again cannot start a
    // second death.
    isDead = true;
    *input_ = Vec3(0);
    *jumpRequested_ = false;
    if (Animator* a = animator()) writeBool(*a, kDeadParameter, true);
    onDead.raise(&entity());
    DeathRelay::relayOn(entity());
}

void HeroController::setCollisionsOn(bool on) {
    auto& switched = *passThrough_;
    if (!on) {
        // Solid colliders become triggers: walls let the hero through, volumes still notice it.
        for (Collider* c : entity().getComponents<Collider>()) {
            // Colliders that were triggers already are not recorded, so they stay triggers when
            // collisions return. A repeated call to switch off adds nothing for the same reason.
            if (c->isTrigger()) continue;
            c->setTrigger(true);
            switched.emplace_back(c);
        }
        return;
    }
    // Only colliders switched by this method are made solid again; those destroyed meanwhile are
    // skipped.
    for (const Ref<Collider>& c : switched)
        if (c) c->setTrigger(false);
    switched.clear();
}

void HeroController::disableGravityAndCollision() {
    physicsOn_ = false;
    if (RigidBody* rb = body()) rb->setUseGravity(false);
    setCollisionsOn(false);
}

void HeroController::enableGravityAndCollision() {
    // Whoever ends a climb or flight must clear its flag before calling this, or the call does
    // nothing.
    if (anyMovementFlag()) return;
    physicsOn_ = true;
    if (RigidBody* rb = body()) rb->setUseGravity(true);
    setCollisionsOn(true);
}

void HeroController::revive(float health) {
    // Written as a negation so that NaN is caught along with zero and negative values.
    if (!(health > 0)) {
        log::warn("HeroController: revive with health " + std::to_string(health) + "; using 400");
        health = 400;
    }
    currentHealth = health;
    healthTrace_->note(entity(), currentHealth);
    // Listeners run while isDead is still set and before physics returns, so one that clears a
    // leftover movement flag lets the next call take effect.
    onRevive.raise();
    enableGravityAndCollision();
    isDead = false;
    if (Animator* a = animator()) a->reset();
}

void HeroController::loseHealth(float amount) {
    if (isDead) return;
    // Raises no damage event and plays no reaction. Health may drop to zero or below here; the
    // next physics step notices and calls die().
    currentHealth -= amount;
    healthTrace_->note(entity(), currentHealth);
}

bool HeroController::performCurrentAction() {
    HeldAction* action = currentAction.get();
    if (!action || isDead) return false;
    action->perform(entity());
    // True means the action was asked, not that it ran: a disabled HeldAction ignores the request.
    return true;
}

} // namespace sky::kit
