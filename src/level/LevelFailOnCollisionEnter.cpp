/*
 * Raises LevelFail when the entity that hits this one has "Player" anywhere in its tag, so longer
 * tags match too.
 */
#include "level/LevelFailOnCollisionEnter.h"

#include "platform/Entity.h"
#include "platform/Log.h"
#include "platform/physics/Collision.h"

SKY_METHODS(LevelFailOnCollisionEnter) {}

void LevelFailOnCollisionEnter::onCollisionEnter(const sky::Collision& collision) {
    sky::log::debug("Level-Fail On Drown");
    if (collision.entity && collision.entity->tag.find("Player") != std::string::npos) LevelFail.raise();
}
