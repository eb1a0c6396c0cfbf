/*
 * Checks the distance to the hero's hit point each physics step and, on the first approach, spawns
 * the effect and passes the damage to his controller.
 */
#include "combat/mObjectHit.h"

#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/character/HeroController.h"

SKY_METHODS(mObjectHit) {}

void mObjectHit::start() {
    instantiatePoint = scene().findWithTag("hitParticle");
    *player_ = scene().findWithTag("Player");
    if (!instantiatePoint && *player_) {
        if (!warnedNoHitPoint)
            sky::log::warn("mObjectHit on " + entity().path() + ": no object tagged \"hitParticle\"; aiming at the hero");
        warnedNoHitPoint = true;
        instantiatePoint = player_->get();
    }
}

void mObjectHit::fixedUpdate() {
    // With neither a hit point nor a hero found, the object does nothing.
    if (isHitOnce || !instantiatePoint) return;
    const sky::Transform& point = instantiatePoint->transform();
    // The limit is strict: 1.9 units hits, exactly 2 does not. A NaN distance also counts as a
    // miss.
    if (!(sky::math::distance(point.position(), transform().position()) < kHitRange)) return;
    isHitOnce = true;
    if (hitParticle) scene().instantiate(*hitParticle, point.position(), point.rotation());
    sky::Entity* hero = player_->get();
    if (auto* controller = hero ? hero->getComponent<sky::kit::HeroController>() : nullptr)
        controller->takeDamage(damage, true);
}
