/*
 * Checks the hero's height each frame and, on a fall, moves and halts him before reporting the
 * failure, so listeners find him already dealt with.
 */
#include "level/FallOutOfWorld.h"

#include "platform/Entity.h"
#include "platform/Log.h"
#include "platform/physics/RigidBody.h"

SKY_METHODS(FallOutOfWorld) {}

void FallOutOfWorld::update() {
    sky::Transform* hero = player.get();
    // A hero exactly at `floorHeight` has not fallen yet.
    if (!hero || hero->position().y >= floorHeight) return;
    ++*falls;
    sky::log::debug("Fell out of the world");
    if (sky::Transform* at = respawnPoint.get()) {
        hero->setPosition(at->position());
        hero->setRotation(at->rotation());
    }
    // Or he would land with the speed of the whole fall.
    if (auto* body = hero->entity().getComponent<sky::RigidBody>()) body->setVelocity(sky::Vec3(0));
    LevelFail.raise();
}
