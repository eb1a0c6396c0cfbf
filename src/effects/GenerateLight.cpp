/*
 * Copies the lightmap fields onto the object's mesh drawer at start; an object without a drawer is
 * left alone.
 */
#include "effects/GenerateLight.h"

#include "platform/Entity.h"
#include "platform/render/MeshDrawer.h"

SKY_METHODS(GenerateLight) {}

void GenerateLight::start() {
    auto* drawer = entity().getComponent<sky::MeshDrawer>();
    if (!drawer) return;
    drawer->lightmapIndex = index;
    drawer->lightmapScaleOffset = sky::Vec4(x, y, tx, ty);
}
