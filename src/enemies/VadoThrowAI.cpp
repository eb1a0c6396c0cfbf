/*
 * Steers by the hero's distance on every update: beyond the close distance the root faces him,
 * inside it the root turns away and the GetAway routine sends the agent off. isRetreating keeps
 * update from starting a second routine while one is waiting.
 */
#include "enemies/VadoThrowAI.h"

#include "platform/Log.h"
#include "platform/Scene.h"

SKY_METHODS(VadoThrowAI) {
    m.add("GetAwayFromPlayer", &VadoThrowAI::GetAwayFromPlayer);
    m.add("GetAway", &VadoThrowAI::GetAway);
}

void VadoThrowAI::start() {
    agent = entity().getComponent<sky::NavAgent>();
    anim = entity().getComponent<sky::Animator>();
    playerPos = scene().findWithTag("Player");
    randomFarPoint = transform().position();
}

void VadoThrowAI::update() {
    if (!playerPos) return;
    sky::Transform& root = transform().root();
    const sky::Vec3 hero = playerPos->transform().position();
    const sky::Vec3 at = root.position();
    const float d = sky::math::distance(at, hero);
    if (d < kCloseDistance) {
        // Mirrors the hero through the brute to get a point directly behind it: brute at x = 2,
        // hero at x = 0, look at x = 4.
        root.lookAt(at * 2.0f - hero);
        if (anim) anim->setBool("Running", true);
        if (!*isRetreating) {
            isRetreating = true;
            startRoutine("GetAway");
        }
    } else if (d > kCloseDistance) {
        root.lookAt(hero);
        if (anim) anim->setBool("Running", true);
    }
}

sky::Routine VadoThrowAI::GetAway() {
    GetAwayFromPlayer();
    sky::log::debug("away");
    co_await sky::wait::seconds(kRetreatSeconds);
    // Opens the gate again, so a hero still close triggers another retreat on a later update.
    isRetreating = false;
}

void VadoThrowAI::GetAwayFromPlayer() {
    randomFarPoint = transform().position() + sky::Vec3(kRetreatDistance, 0, 0);
    if (farpPointVisual) farpPointVisual->transform().setPosition(randomFarPoint);
    if (agent) agent->setDestination(randomFarPoint);
}
