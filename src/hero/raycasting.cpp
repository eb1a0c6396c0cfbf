/*
 * Remembers the last cover the forward ray met and moves Player to it in shrinking steps. Each
 * frame the ray runs first, then any dash under way takes a step, then the key is read, so a key
 * press starts moving the hero on the next frame. The button and the key both go through Dash,
 * which only sets the flag that dashStep works from.
 */
#include "hero/raycasting.h"

#include "platform/Engine.h"
#include "platform/Entity.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsQueries.h"

SKY_METHODS(raycasting) {
    m.add("Dash", &raycasting::Dash);
    m.add("hideEffectLater", &raycasting::hideEffectLater);
}

void raycasting::update() {
    lookForCover();
    if (dashtowards) dashStep();
    if (sky::input().keyDown(kDashKey)) Dash();
}

void raycasting::lookForCover() {
    auto h = sky::physics::rayCast(transform().position(), transform().forward(), kReach);
    // A miss or a hit on anything else keeps the earlier cover, so the hero may look away before
    // dashing.
    if (h && h->entity && h->entity->compareTag(kCoverTag)) lookingAtCover = h->entity;
}

bool raycasting::hasCover() const { return lookingAtCover && lookingAtCover->activeInHierarchy(); }

// With no cover seen (or the one seen gone) there is nowhere to go: the press does nothing, so
// the hero is never pulled toward a stale point or the world's origin.
void raycasting::Dash() {
    if (!hasCover() || !Player) {
        sky::log::info("Dash: no cover in sight");
        dashtowards = false;
        return;
    }
    dashtowards = true;
}

void raycasting::dashStep() {
    // Checked again on every step, because the cover can be deactivated or destroyed in the middle
    // of a dash.
    if (!hasCover() || !Player) {
        dashtowards = false;
        return;
    }
    if (MoveParticle) MoveParticle->setActive(true);
    sky::Transform& hero = Player->transform();
    const sky::Vec3 from = hero.position();
    const sky::Vec3 to = lookingAtCover->transform().position();
    const float d = sky::math::distance(from, to);
    hero.setPosition(sky::math::moveTowards(from, to, d * 0.5f));
    // The distance is the one measured before this step's move: from 8 m the steps see 8, 4, 2, 1
    // and 0.5, and the last ends the dash 0.25 m from the cover's position.
    if (d < kArrival) {
        dashtowards = false;
        startRoutine(hideEffectLater());
    }
}

sky::Routine raycasting::hideEffectLater() {
    co_await sky::wait::seconds(1);
    if (MoveParticle) MoveParticle->setActive(false);
}
