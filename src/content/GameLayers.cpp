/*
 * Turns three layer names into layer numbers, registering a name the first time it is asked for;
 * once a name is registered, later calls find it and return the same number.
 */
#include "content/GameLayers.h"

#include <string>

#include "platform/Log.h"
#include "platform/physics/Layers.h"

namespace content {

namespace {

int namedLayer(int preferred, const char* name) {
    // An existing layer of this name wins, even if its number differs from the preferred one.
    if (const int layer = sky::Layers::fromName(name); layer >= 0) return layer;
    if (!sky::Layers::name(preferred).empty()) {
        sky::log::warn(std::string("layer ") + std::to_string(preferred) + " is taken; objects of layer \"" + name +
                       "\" stay on the default layer");
        return sky::Layers::kDefault;
    }
    sky::Layers::setName(preferred, name);
    return preferred;
}

} // namespace

int enemyLayer() { return namedLayer(sky::Layers::kEnemy, "Enemy"); }
int climbableLayer() { return namedLayer(sky::Layers::kClimbable, "Climbable"); }
int buildingLayer() { return namedLayer(sky::Layers::kBuilding, "Building"); }

} // namespace content
