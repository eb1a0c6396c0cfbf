/*
 * Spawns the landing effect and damages a hero within reach when LaunchParticles is called, by
 * name or through the static `instance`.
 */
#include "enemies/VadoJumpAttack.h"

#include "platform/Scene.h"
#include "platform/character/HeroController.h"

SKY_METHODS(VadoJumpAttack) { m.add("LaunchParticles", &VadoJumpAttack::LaunchParticles); }

void VadoJumpAttack::start() {
    instance = this;
    player = scene().findWithTag("Player");
}

void VadoJumpAttack::onDestroy() {
    // A brute started later may hold the slot by now, and its entry must survive.
    if (instance == this) instance = nullptr;
}

void VadoJumpAttack::LaunchParticles() {
    const sky::Transform& at = ParticlePoint ? *ParticlePoint : transform();
    if (jumpParticles) scene().instantiate(*jumpParticles, at.position(), at.rotation());
    if (!player) return;
    // Measured from the brute, not from ParticlePoint; exactly 5 units is a miss.
    if (!(sky::math::distance(player->transform().position(), transform().position()) < kReach)) return;
    if (auto* hero = player->getComponent<sky::kit::HeroController>()) hero->takeDamage(damage, true);
}
