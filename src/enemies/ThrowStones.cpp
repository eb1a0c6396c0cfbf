/*
 * Gives a thrower its rock and sends it off: pickUpRock copies the template at the hold point,
 * Pickup freezes the copy there, update pins it to the hand each frame, and ThrowBall gives it
 * back to physics. The `ball` reference and the canHold flag carry the state between these steps.
 * Release comes through the static throwNow, which update polls, so ThrowBall does nothing when no
 * rock is in hand.
 */
#include "enemies/ThrowStones.h"

#include <limits>

#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

SKY_METHODS(ThrowStones) {
    m.add("pickUpRock", &ThrowStones::pickUpRock);
    m.add("PickupObjectFromGround", &ThrowStones::PickupObjectFromGround);
    m.add("ThrowBall", &ThrowStones::ThrowBall);
}

void ThrowStones::start() {
    player = scene().findWithTag("Player");
    if (!guide)
        if (sky::Entity* hold = scene().findWithTag(kHoldPointTag)) guide = &hold->transform();
    pickAbleObjects.clear();
    for (sky::Entity* e : scene().findAllWithTag(kStoneTag)) pickAbleObjects.emplace_back(e);
}

sky::Transform* ThrowStones::lookForNearestPickableObject() {
    // Searched afresh: stones are picked up (destroyed) by any brawler, and may be added later.
    pickAbleObjects.clear();
    sky::Transform* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    const sky::Vec3 from = transform().position();
    for (sky::Entity* e : scene().findAllWithTag(kStoneTag)) {
        pickAbleObjects.emplace_back(e);
        // Squared distances sort the same way as real ones, so no root is needed: stones 3 and 4
        // units off compare as 9 and 16.
        const float d = sky::math::sqrMagnitude(e->transform().position() - from);
        if (d < best) {
            best = d;
            nearest = &e->transform();
        }
    }
    return nearest;
}

void ThrowStones::faceHero() {
    if (!player) return;
    const sky::Vec3 h = player->transform().position();
    // Looking at the hero's x and z but at the thrower's own height turns it without tilting it up
    // or down.
    transform().lookAt(sky::Vec3(h.x, transform().position().y, h.z));
}

void ThrowStones::pickUpRock() {
    faceHero();
    if (!rock || !guide) {
        if (!*warnedNoRock_)
            sky::log::warn("ThrowStones on " + entity().path() + ": no rock template or hold point; nothing to throw");
        *warnedNoRock_ = true;
        return;
    }
    ball = &scene().instantiate(*rock, guide->position(), guide->rotation(), guide.get());
    Pickup();
}

void ThrowStones::PickupObjectFromGround() { Pickup(); }

void ThrowStones::Pickup() {
    if (!ball || !guide) return;
    sky::Entity& held = *ball;
    held.transform().setParent(guide.get());
    if (auto* body = held.getComponent<sky::RigidBody>()) {
        body->setUseGravity(false);
        // Kinematic and without gravity, the held rock stays where update puts it; ThrowBall must
        // undo this and the trigger setting below.
        body->setKinematic(true);
    }
    if (auto* sphere = held.getComponent<sky::SphereCollider>()) sphere->setTrigger(true);
    held.transform().setLocalRotation(transform().rotation());
    held.transform().setPosition(guide->position());
    // From here update pins the rock to the hand, and onTriggerExit leaves `ball` alone.
    canHold = false;
}

void ThrowStones::update() {
    if (throwNow) {
        isPowerThrow = true;
        ThrowBall();
    }
    if (!canHold && ball && guide) ball->transform().setPosition(guide->position());
}

void ThrowStones::ThrowBall() {
    if (!ball) return;
    sky::Entity& thrown = *ball;
    if (player) thrown.transform().lookAt(player->transform());
    auto* body = thrown.getComponent<sky::RigidBody>();
    if (body) {
        body->setUseGravity(true);
        body->setKinematic(false);
    }
    if (auto* sphere = thrown.getComponent<sky::SphereCollider>()) sphere->setTrigger(false);
    // Clearing the reference ends the pinning in update; `thrown` still names the rock for the
    // steps below.
    ball = nullptr;
    // The rock itself leaves the hand, whatever else hangs under the hold point.
    thrown.transform().setParent(nullptr);
    // Flight follows the thrower's facing, not the rock's own: at speed 10, a forward of (0, 0, 1)
    // gives (0, 0, 10).
    if (body) body->setVelocity(transform().forward() * speed);
    canHold = true;
    isPowerThrow = false;
    if (rockLifetime >= 0) scene().destroy(thrown, rockLifetime);
}

void ThrowStones::onTriggerExit(sky::Collider& other) {
    if (other.entity().compareTag(kStoneTag) && canHold) ball = nullptr;
}
