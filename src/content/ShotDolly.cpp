/*
 * Moves first and aims second, so the view direction fits the new position.
 */
#include "content/ShotDolly.h"

#include "platform/Engine.h"
#include "platform/Transform.h"

SKY_METHODS(ShotDolly) {}

void ShotDolly::update() {
    transform().setPosition(transform().position() + velocity * sky::clock().deltaTime());
    transform().lookAt(target);
}
