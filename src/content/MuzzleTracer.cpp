/*
 * Redraws the shot line on each enable by casting a ray from the muzzle towards the gunman's
 * target; without a line, gunman or target the line stays untouched.
 */
#include "content/MuzzleTracer.h"

#include <vector>

#include "enemies/HumanAI.h"
#include "platform/Entity.h"
#include "platform/physics/PhysicsQueries.h"
#include "platform/render/LineDrawer.h"

SKY_METHODS(MuzzleTracer) {}

void MuzzleTracer::onEnable() {
    if (!shooter) shooter = entity().getComponentInParent<HumanAI>(true);
    sky::LineDrawer* line = entity().getComponent<sky::LineDrawer>();
    const HumanAI* ai = shooter.get();
    const sky::Transform* quarry = ai ? ai->target->get() : nullptr;
    if (!line || !quarry) return;
    const sky::Vec3 from = transform().position();
    sky::Vec3 aim = quarry->position() - from;
    // Raised before normalizing, so the aim point lifts by a fixed height at any distance.
    aim.y += HumanAI::kShotAimRise;
    const sky::Vec3 dir = sky::math::normalized(aim);
    const auto hit = sky::physics::rayCast(from, dir, HumanAI::kShotRange, ai->Combat.ShootingLayer);
    line->useWorldSpace = true;
    line->setPositions({from, hit ? hit->point : from + dir * HumanAI::kShotRange});
}
