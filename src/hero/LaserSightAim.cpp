/*
 * Redraws the laser late in each frame as a two-point line, from this object to the point that
 * aimPoint finds along the camera's forward. Without an enabled line drawer or a camera the line
 * is left as it was.
 */
#include "hero/LaserSightAim.h"

#include "platform/Entity.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/physics/PhysicsQueries.h"
#include "platform/render/LineDrawer.h"
#include "platform/render/ViewCamera.h"

SKY_METHODS(LaserSightAim) {}

namespace {
bool isUnder(const sky::Entity& e, const sky::Transform& root) {
    return &e.transform() == &root || e.transform().isChildOf(root);
}
} // namespace

// The nearest solid thing along the aim that is not the holder itself; far along it when none.
sky::Vec3 LaserSightAim::aimPoint(const sky::Transform& cam) {
    // The top of this object's hierarchy, so hits on the gun and on whatever carries it are
    // skipped.
    const sky::Transform& holder = transform().root();
    sky::Vec3 best = cam.position() + cam.forward() * range;
    // Each hit is compared, so their order does not matter: with range 60 and hits at 12 and 8,
    // the one at 8 wins.
    float nearest = range;
    for (const sky::RayHit& h : sky::physics::rayCastAll(cam.position(), cam.forward(), range))
        if (h.entity && !isUnder(*h.entity, holder) && h.distance < nearest) {
            nearest = h.distance;
            best = h.point;
        }
    return best;
}

void LaserSightAim::lateUpdate() {
    auto* line = entity().getComponent<sky::LineDrawer>();
    if (!line || !line->isActiveAndEnabled()) return;
    if (!aimCamera)
        if (sky::Entity* main = scene().findWithTag(sky::ViewCamera::kMainTag)) aimCamera = &main->transform();
    const sky::Transform* cam = aimCamera.get();
    if (!cam) return;
    // The points below are world positions, not offsets from the line's own object.
    line->useWorldSpace = true;
    line->setPositionCount(2);
    line->setPosition(0, transform().position());
    line->setPosition(1, aimPoint(*cam));
}
