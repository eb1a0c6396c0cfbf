#include "effects/activateWithDelay.h"

#include "platform/Engine.h"
#include "platform/Transform.h"

#include <vector>

SKY_METHODS(activateWithDelay) {}

namespace {
void activateTree(sky::Entity& e) {
    e.setActive(true);
    // An enable callback may add children: walk the list as it was.
    const std::vector<sky::Transform*> children = e.transform().children();
    for (sky::Transform* child : children) activateTree(child->entity());
}
} // namespace

void activateWithDelay::update() {
    delayTime += sky::clock().deltaTime();
    if (delayTime <= delay) return;
    if (sky::Entity* target = activateThis.get()) activateTree(*target);
}
