/*
 * Holds an agent's settings and its destination request, and answers questions about its path from
 * the Detour crowd agent that Navigation keeps for it. Enabling registers the agent with the
 * scene's Navigation, and disabling or destroying it takes it out again. setDestination only
 * records a request; while that is queued, the crowd's state still belongs to the previous target,
 * so the path queries look at the queue flag before they trust it.
 */
#include "platform/navigation/NavAgent.h"

#include <DetourCrowd.h>

#include <cmath>

#include "platform/Entity.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/navigation/Navigation.h"

namespace sky {

SKY_METHODS(NavAgent) {
    m.add("resetPath", &NavAgent::resetPath);
    m.add("stop", &NavAgent::stop);
    m.add("resume", &NavAgent::resume);
}

namespace {
// Gives back the old value for a NaN, infinite or negative input, so a bad setter call logs a
// warning and changes nothing.
float checked(float v, float fallback, const char* what) {
    if (std::isfinite(v) && v >= 0) return v;
    log::warn(std::string("navigation agent: ") + what + " must be finite and not negative");
    return fallback;
}
Vec3 toVec(const float* p) { return {p[0], p[1], p[2]}; }
} // namespace

NavAgent::~NavAgent() {
    if (*nav_) (*nav_)->removeAgent(*this);
}

void NavAgent::onEnable() { scene().system<Navigation>().addAgent(*this); }

void NavAgent::onDisable() {
    if (*nav_) (*nav_)->removeAgent(*this);
}

void NavAgent::setSpeed(float v) { speed_ = checked(v, speed_, "speed"); }
void NavAgent::setAcceleration(float v) { acceleration_ = checked(v, acceleration_, "acceleration"); }
void NavAgent::setAngularSpeed(float v) { angularSpeed_ = checked(v, angularSpeed_, "angular speed"); }
void NavAgent::setStoppingDistance(float v) { stoppingDistance_ = checked(v, stoppingDistance_, "stopping distance"); }
void NavAgent::setRadius(float r) { radius_ = checked(r, radius_, "radius"); }
void NavAgent::setHeight(float h) { height_ = checked(h, height_, "height"); }

bool NavAgent::setDestination(const Vec3& target) {
    // One test covers all three coordinates: a NaN or infinity in any of them makes the sum
    // non-finite, and opposite infinities add up to NaN.
    if (!std::isfinite(target.x + target.y + target.z)) {
        log::warn("navigation agent: destination must be finite");
        return false;
    }
    if (!*nav_) {
        log::warn("navigation agent: " + (attached() ? entity().name : std::string("?")) +
                  " is disabled and cannot take a destination");
        return false;
    }
    *destination_ = target;
    *hasDestination_ = true;
    *requestQueued_ = true;
    *targetFailed_ = false;
    // Without a mesh yet the request waits for it.
    if (!(*nav_)->hasMesh()) return true;
    // The result is only a forecast. The request is already queued and stays so when this returns
    // false. The largest of the three search extents serves as the search distance around the
    // target.
    const Vec3 e = (*nav_)->settings().searchExtents;
    return isOnNavMesh() && (*nav_)->samplePosition(target, std::max({e.x, e.y, e.z})).has_value();
}

void NavAgent::resetPath() {
    *hasDestination_ = false;
    *requestQueued_ = false;
    *targetFailed_ = false;
    if (*nav_) (*nav_)->resetPath(*this);
}

bool NavAgent::pathPending() const {
    if (!*hasDestination_) return false;
    // A queued request counts as pending even before the agent has a place in the crowd, for
    // instance while there is no mesh yet.
    if (*requestQueued_) return true;
    const dtCrowdAgent* ag = *nav_ ? (*nav_)->crowdAgent(*this) : nullptr;
    if (!ag) return false;
    return ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavAgent::hasPath() const {
    const dtCrowdAgent* ag = *nav_ ? (*nav_)->crowdAgent(*this) : nullptr;
    // A target set again turns this false until the request is taken up, though the crowd may
    // still hold a valid corridor to the old one.
    return *hasDestination_ && !*requestQueued_ && ag && ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
           ag->corridor.getPathCount() > 0;
}

bool NavAgent::pathPartial() const {
    const dtCrowdAgent* ag = *nav_ ? (*nav_)->crowdAgent(*this) : nullptr;
    return hasPath() && ag->partial;
}

float NavAgent::remainingDistance() const {
    if (!*hasDestination_) return 0;
    // Also unknown for a disabled agent that still has a destination, so a check for a small
    // remaining distance doesn't mistake it for one that has arrived.
    if (*requestQueued_ || !*nav_) return kUnknown;
    return (*nav_)->pathLength(*this);
}

std::vector<Vec3> NavAgent::pathCorners() const {
    if (!*hasDestination_ || *requestQueued_ || !*nav_) return {};
    return (*nav_)->pathCorners(*this);
}

bool NavAgent::isOnNavMesh() const {
    const dtCrowdAgent* ag = *nav_ ? (*nav_)->crowdAgent(*this) : nullptr;
    // Being in the crowd isn't enough: Detour marks an agent invalid when it has no polygon under
    // it.
    return ag && ag->state != DT_CROWDAGENT_STATE_INVALID;
}

bool NavAgent::warp(const Vec3& p) {
    if (!*nav_ || !std::isfinite(p.x + p.y + p.z)) return false;
    return (*nav_)->warp(*this, p);
}

Vec3 NavAgent::velocity() const {
    const dtCrowdAgent* ag = *nav_ ? (*nav_)->crowdAgent(*this) : nullptr;
    return ag ? toVec(ag->vel) : Vec3(0);
}

Vec3 NavAgent::desiredVelocity() const {
    const dtCrowdAgent* ag = *nav_ ? (*nav_)->crowdAgent(*this) : nullptr;
    // This is the velocity steering asks for; velocity() gives the one the agent really has after
    // acceleration limits and avoidance.
    return ag ? toVec(ag->dvel) : Vec3(0);
}

Vec3 NavAgent::nextPosition() const {
    const dtCrowdAgent* ag = *nav_ ? (*nav_)->crowdAgent(*this) : nullptr;
    if (ag) return toVec(ag->npos);
    // Without a crowd agent the entity's own position stands in, lowered by the base offset to the
    // height of the mesh.
    return attached() ? transform().position() - Vec3(0, baseOffset_, 0) : Vec3(0);
}

} // namespace sky
