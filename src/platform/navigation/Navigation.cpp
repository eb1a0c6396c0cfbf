/*
 * Builds the walkable mesh from a scene's static colliders, answers path and position queries on
 * it, and steers agents over it with a Detour crowd. rebuild() gathers geometry, gets the mesh
 * through NavMeshCache, then sets up the query and the crowd, which both point into that mesh. In
 * afterUpdate() one pass feeds transforms, destinations and speeds to the crowd, the crowd steps,
 * and a second pass writes positions and headings back. An agent's index_ ties it to its crowd
 * slot; -1 means it has none and will be placed again later.
 */
#include "platform/navigation/Navigation.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Engine.h"
#include "platform/Entity.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavMeshCache.h"
#include "platform/physics/Collider.h"

namespace sky {

namespace {

// Polygons in one findPath() result. A route through 300 polygons keeps the first 256 and is then
// treated as a partial path.
constexpr int kMaxPath = 256;
// Callers of straightPath() must provide three floats for each of these corners.
constexpr int kMaxCorners = 64;
// Added to the remaining distance in the braking formula of afterUpdate(), so the allowed speed
// does not sink to zero just before the stopping distance.
constexpr float kArrivalSlack = 0.1f;

struct QueryDeleter {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};
struct CrowdDeleter {
    void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};

Vec3 toVec(const float* p) { return {p[0], p[1], p[2]}; }

bool pending(const dtCrowdAgent& ag) {
    return ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING || ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Distance through the crowd's look-ahead corners; a lower bound unless the last corner ends the path.
float cornerDistance(const dtCrowdAgent& ag, bool& reachesEnd) {
    // Adds straight segments starting from the agent: a corner 3 away and another 4 beyond it give
    // 7. Without corners the result is 0 and reachesEnd is false, so the 0 must not be read as
    // arrival.
    float d = 0;
    const float* prev = ag.npos;
    for (int i = 0; i < ag.ncorners; ++i) {
        const float* c = &ag.cornerVerts[i * 3];
        d += dtVdist(prev, c);
        prev = c;
    }
    reachesEnd = ag.ncorners > 0 && (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END);
    return d;
}

} // namespace

// The member order matters: destruction runs backwards, so crowd and query go before the mesh they
// hold raw pointers to.
struct Navigation::Impl {
    NavMeshPtr mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
    dtQueryFilter filter;
    int capacity = 0;
    int tiles = 0;
    int polygons = 0;
    double buildMs = 0;

    // Replaces the crowd and with it all its agents, so callers must set every index_ to -1 and
    // place the agents again. The mesh must exist. On failure crowd is null, which the other
    // methods take as nobody being steered.
    bool makeCrowd(int agents, float maxRadius) {
        crowd.reset(dtAllocCrowd());
        if (!crowd || !crowd->init(agents, maxRadius, mesh.get())) {
            crowd.reset();
            return false;
        }
        capacity = agents;
        // Avoidance quality as Detour's own sample sets its "medium" level.
        dtObstacleAvoidanceParams p = *crowd->getObstacleAvoidanceParams(0);
        // Slot 0 is the one paramsFor() selects through obstacleAvoidanceType.
        p.velBias = 0.5f;
        p.adaptiveDivs = 5;
        p.adaptiveRings = 2;
        p.adaptiveDepth = 2;
        crowd->setObstacleAvoidanceParams(0, &p);
        return true;
    }

    // The extents are half sizes of a search box around p. Returns 0 and leaves out untouched when
    // there is no query or no polygon in the box; Detour reports the latter as success with a zero
    // reference, hence the extra test on ref.
    dtPolyRef nearest(const Vec3& p, const Vec3& extents, Vec3& out) const {
        if (!query) return 0;
        dtPolyRef ref = 0;
        float pt[3];
        const float c[3] = {p.x, p.y, p.z};
        const float e[3] = {extents.x, extents.y, extents.z};
        if (dtStatusFailed(query->findNearestPoly(c, e, &filter, &ref, pt)) || !ref) return 0;
        out = toVec(pt);
        return ref;
    }

    int straightPath(const float* start, const float* end, const dtPolyRef* path, int count, float* out) const {
        int n = 0;
        if (!query || count <= 0) return 0;
        unsigned char flags[kMaxCorners];
        dtPolyRef refs[kMaxCorners];
        // The status is not needed: n stays 0 on failure, and a path with too many corners is cut
        // at kMaxCorners.
        query->findStraightPath(start, end, path, count, out, flags, refs, &n, kMaxCorners);
        return n;
    }
};

Navigation::Navigation() : impl_(std::make_unique<Impl>()) {}

Navigation::~Navigation() {
    // Agents can outlive this object, so their back pointers are cleared and none calls into it
    // afterwards.
    for (NavAgent* a : agents_) {
        *a->nav_ = nullptr;
        *a->index_ = -1;
    }
}

void Navigation::sceneBuilt(Scene& scene) {
    scene_ = &scene;
    rebuild();
}

// From now on addAgent() ignores newcomers.
void Navigation::sceneEnding(Scene&) { ending_ = true; }

void Navigation::ensureBuilt() {
    // rebuild() sets built_ even when it finds no surface, so the getters and afterUpdate() do not
    // bake an unwalkable scene again on every call.
    if (built_) return;
    if (!scene_) scene_ = engine().scene();
    rebuild();
}

bool Navigation::hasMesh() {
    ensureBuilt();
    return impl_->mesh != nullptr;
}
int Navigation::tileCount() {
    ensureBuilt();
    return impl_->tiles;
}
int Navigation::polygonCount() {
    ensureBuilt();
    return impl_->polygons;
}
double Navigation::lastBuildMilliseconds() const { return impl_->buildMs; }

void Navigation::collectGeometry(Scene& scene) {
    geometry_ = NavGeometry();
    for (Collider* c : scene.findObjectsOfType<Collider>()) {
        // Triggers do not block, and colliders attached to a body can move, while the mesh stays
        // as baked until the next rebuild.
        if (c->isTrigger() || c->attachedBody() || !settings_.walkableLayers.contains(c->entity().layer)) continue;
        geometry_.addShape(c->shape(), c->worldCenter(), c->worldRotation());
    }
}

bool Navigation::rebuild() {
    if (!scene_) scene_ = engine().scene();
    // Returns before built_ is set, so the next call tries again once there is a scene.
    if (!scene_) return false;
    built_ = true;
    Impl& m = *impl_;
    // Agents leave the old crowd first: it refers to the old mesh.
    for (NavAgent* a : agents_) *a->index_ = -1;
    // Users before the used: crowd and query refer to the mesh and must go first.
    m.crowd.reset();
    m.query.reset();
    m.mesh.reset();
    collectGeometry(*scene_);
    NavBakeResult r = NavMeshCache::bake(geometry_, settings_);
    // Counts and time are taken over even without a mesh, so the getters describe this build and
    // not the one before.
    m.tiles = r.tiles;
    m.polygons = r.polygons;
    m.buildMs = r.milliseconds;
    if (!r.mesh) {
        if (!geometry_.empty()) log::warn("navigation: the scene's walkable colliders gave no walkable surface");
        return false;
    }
    m.mesh = std::move(r.mesh);
    m.query.reset(dtAllocNavMeshQuery());
    // 2048 is the size of the search node pool; a search that runs out of nodes yields a partial
    // path.
    if (!m.query || dtStatusFailed(m.query->init(m.mesh.get(), 2048))) {
        log::error("navigation: could not set up path queries");
        m.query.reset();
        m.mesh.reset();
        return false;
    }
    // Leaves room to grow: with 100 agents and crowdCapacity 128 this is max(128, 200, 8) = 200.
    const int capacity = std::max({settings_.crowdCapacity, static_cast<int>(agents_.size()) * 2, 8});
    if (!m.makeCrowd(capacity, std::max(1.0f, settings_.agentRadius * 2))) {
        log::error("navigation: could not set up the crowd");
        // Mesh and query stay in place, so findPath() and samplePosition() still work without a
        // crowd.
        return false;
    }
    for (NavAgent* a : agents_) placeAgent(*a);
    return true;
}

void Navigation::addAgent(NavAgent& a) {
    // Adding an agent twice would have it steered twice per update and leave a stale pointer
    // behind its destruction.
    if (ending_ || std::find(agents_.begin(), agents_.end(), &a) != agents_.end()) return;
    if (!scene_) scene_ = &a.scene();
    agents_.push_back(&a);
    *a.nav_ = this;
    *a.index_ = -1;
    *a.lastWritten_ = a.transform().position();
    if (impl_->crowd) placeAgent(a);
}

void Navigation::removeAgent(NavAgent& a) {
    // An agent that never found a place on the mesh has no slot to give back.
    if (*a.index_ >= 0 && impl_->crowd) impl_->crowd->removeAgent(*a.index_);
    *a.index_ = -1;
    *a.nav_ = nullptr;
    std::erase(agents_, &a);
}

namespace {
dtCrowdAgentParams paramsFor(const NavAgent& a) {
    dtCrowdAgentParams p{};
    p.radius = a.radius();
    p.height = a.height();
    p.maxAcceleration = a.acceleration();
    p.maxSpeed = a.speed();
    // Ranges scale with the radius: 0.5 gives a neighbour search of 6 and a path optimisation
    // range of 15. maxSpeed above is the full speed, which afterUpdate() lowers for stopping and
    // braking.
    p.collisionQueryRange = a.radius() * 12;
    p.pathOptimizationRange = a.radius() * 30;
    p.separationWeight = 2;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    return p;
}
} // namespace

void Navigation::placeAgent(NavAgent& a) {
    Impl& m = *impl_;
    if (!m.crowd || *a.index_ >= 0) return;
    // baseOffset is the height of the entity's origin above the mesh, so it comes off for the
    // search and goes back on when positions are written.
    const Vec3 p = a.transform().position() - Vec3(0, a.baseOffset(), 0);
    Vec3 on;
    if (!m.nearest(p, settings_.searchExtents, on)) return;   // off the mesh: tried again next update
    const dtCrowdAgentParams params = paramsFor(a);
    const float pos[3] = {on.x, on.y, on.z};
    int idx = m.crowd->addAgent(pos, &params);
    if (idx < 0) {
        // Full: a crowd twice the size takes everyone again.
        for (NavAgent* other : agents_) *other->index_ = -1;
        if (!m.makeCrowd(m.capacity * 2, std::max(1.0f, settings_.agentRadius * 2))) return;
        // The list includes this agent, so the loop places it too. The indices were cleared
        // beforehand because placeAgent() skips agents that still have one.
        for (NavAgent* other : agents_) placeAgent(*other);
        return;
    }
    *a.index_ = idx;
    *a.lastWritten_ = a.transform().position();
    // A new crowd slot knows no target, so a destination set earlier is requested again in
    // afterUpdate(). This is how it survives rebuilds, warps and a growing crowd.
    if (*a.hasDestination_) *a.requestQueued_ = true;
}

const dtCrowdAgent* Navigation::crowdAgent(const NavAgent& a) const {
    if (!impl_->crowd || *a.index_ < 0) return nullptr;
    const dtCrowdAgent* ag = impl_->crowd->getAgent(*a.index_);
    // Slots are reused, so an inactive one does not describe this agent.
    return ag && ag->active ? ag : nullptr;
}

float Navigation::pathLength(const NavAgent& a) const {
    const dtCrowdAgent* ag = crowdAgent(a);
    // While a path is still being planned the corridor does not lead to the requested target yet,
    // so its length would mislead.
    if (!ag || ag->targetState != DT_CROWDAGENT_TARGET_VALID) return NavAgent::kUnknown;
    float corners[kMaxCorners * 3];
    const int n = impl_->straightPath(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(),
                                      ag->corridor.getPathCount(), corners);
    if (n == 0) return NavAgent::kUnknown;
    float d = 0;
    const float* prev = ag->npos;
    for (int i = 0; i < n; ++i) {
        d += dtVdist(prev, &corners[i * 3]);
        prev = &corners[i * 3];
    }
    // A path with more corners than fit: the rest as the crow flies.
    if (n == kMaxCorners) d += dtVdist(prev, ag->corridor.getTarget());
    return d;
}

std::vector<Vec3> Navigation::pathCorners(const NavAgent& a) const {
    std::vector<Vec3> out;
    const dtCrowdAgent* ag = crowdAgent(a);
    if (!ag || ag->targetState != DT_CROWDAGENT_TARGET_VALID) return out;
    float corners[kMaxCorners * 3];
    const int n = impl_->straightPath(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(),
                                      ag->corridor.getPathCount(), corners);
    for (int i = 0; i < n; ++i) out.push_back(toVec(&corners[i * 3]));
    return out;
}

bool Navigation::warp(NavAgent& a, const Vec3& p) {
    Impl& m = *impl_;
    Vec3 on;
    if (!m.crowd || !m.nearest(p - Vec3(0, a.baseOffset(), 0), settings_.searchExtents, on)) return false;
    // Leaving and re-entering the crowd drops velocity and corridor from the old place;
    // placeAgent() queues the destination again. If no mesh was near p, the return above has left
    // everything as it was.
    if (*a.index_ >= 0) m.crowd->removeAgent(*a.index_);
    *a.index_ = -1;
    if (a.updatePosition()) a.transform().setPosition(on + Vec3(0, a.baseOffset(), 0));
    placeAgent(a);
    return *a.index_ >= 0;
}

void Navigation::resetPath(NavAgent& a) {
    if (impl_->crowd && *a.index_ >= 0) impl_->crowd->resetMoveTarget(*a.index_);
}

void Navigation::afterUpdate(Scene& scene, float dt) {
    scene_ = &scene;
    ensureBuilt();
    Impl& m = *impl_;
    // A step of zero or less would move nobody, so queued requests wait for the next real one.
    if (!m.crowd || dt <= 0) return;
    for (size_t i = 0; i < agents_.size(); ++i) {
        NavAgent& a = *agents_[i];
        if (*a.index_ < 0) placeAgent(a);
        if (*a.index_ < 0) continue;
        dtCrowdAgent* ag = m.crowd->getEditableAgent(*a.index_);
        const Vec3 here = a.transform().position();
        // lastWritten_ holds the position this class set last. A gap of more than 0.001 (1e-6
        // squared) from it means someone else moved the entity; smaller gaps pass as rounding.
        if (a.updatePosition_) {
            // A script put the entity somewhere else: the agent goes with it.
            if (math::sqrMagnitude(here - *a.lastWritten_) > 1e-6f) {
                // With no mesh near the new place the warp fails, the agent keeps its slot, and
                // the second pass moves a walking agent's entity back to it.
                warp(a, here);
                if (*a.index_ < 0) continue;
                // The warp gave the agent a new slot, so the old pointer may describe another one.
                ag = m.crowd->getEditableAgent(*a.index_);
            }
        } else {
            // Something else drives the entity: the agent follows along the mesh.
            const Vec3 p = here - Vec3(0, a.baseOffset_, 0);
            const float target[3] = {p.x, p.y, p.z};
            ag->corridor.movePosition(target, m.query.get(), &m.filter);
            // The crowd steers from npos and not from the corridor, so both have to be moved.
            dtVcopy(ag->npos, ag->corridor.getPos());
        }
        if (*a.requestQueued_) {
            *a.requestQueued_ = false;
            Vec3 on;
            // Detour wants a target on the mesh, so the destination is moved to the nearest point.
            // If there is none, targetFailed_ is set and the request is not repeated until
            // something queues it again.
            const dtPolyRef ref = m.nearest(*a.destination_, settings_.searchExtents, on);
            const float pos[3] = {on.x, on.y, on.z};
            *a.targetFailed_ = !ref || !m.crowd->requestMoveTarget(*a.index_, ref, pos);
        }
        // Built anew each update, so changes to radius, speed or acceleration take effect at once.
        // maxSpeed starts at 0 and rises only for an agent that is not stopped and has distance
        // left.
        dtCrowdAgentParams params = paramsFor(a);
        params.maxSpeed = 0;
        if (!a.stopped_) {
            bool reachesEnd = false;
            const float corners = cornerDistance(*ag, reachesEnd);
            const bool planning = pending(*ag) || ag->targetState != DT_CROWDAGENT_TARGET_VALID;
            // The corner sum is the real remaining distance only when the last corner ends the
            // path. Braking then follows v = sqrt(2 * a * d): with acceleration 8 and 0.1 left,
            // the slack makes d 0.2 and the limit about 1.79; with 1 left it is about 4.2, capped
            // by speed_.
            const float left = (planning || !reachesEnd) ? NavAgent::kUnknown : corners - a.stoppingDistance_;
            // Braking aims a little past the stopping distance so that the agent gets there in
            // finite time instead of creeping up on it.
            if (left > 0)
                params.maxSpeed = a.autoBraking_ ? std::min(a.speed_, std::sqrt(2 * a.acceleration_ * (left + kArrivalSlack)))
                                                 : a.speed_;
        }
        m.crowd->updateAgentParameters(*a.index_, &params);
    }
    m.crowd->update(dt, nullptr);
    // A second pass, because positions are final only after the whole crowd has stepped.
    for (NavAgent* ap : agents_) {
        NavAgent& a = *ap;
        const dtCrowdAgent* ag = crowdAgent(a);
        if (!ag || ag->state != DT_CROWDAGENT_STATE_WALKING) continue;
        Transform& t = a.transform();
        // lastWritten_ is read back from the transform, so the next update compares like with like
        // and does not take this move for a script's.
        if (a.updatePosition_) {
            t.setPosition(toVec(ag->npos) + Vec3(0, a.baseOffset_, 0));
            *a.lastWritten_ = t.position();
        }
        const Vec3 v = math::flat(toVec(ag->vel));
        // Below a speed of 0.01 (1e-4 squared) the direction is mostly noise, so the entity keeps
        // its heading.
        if (a.updateRotation_ && math::sqrMagnitude(v) > 1e-4f)
            t.setRotation(math::rotateTowards(t.rotation(), math::lookRotation(v), a.angularSpeed_ * dt));
    }
}

std::optional<Vec3> Navigation::samplePosition(const Vec3& p, float maxDistance) {
    ensureBuilt();
    // Also turns away NaN, which would pass the comparison with 0.
    if (!std::isfinite(maxDistance) || maxDistance <= 0) return std::nullopt;
    Vec3 on;
    if (!impl_->nearest(p, Vec3(maxDistance), on)) return std::nullopt;
    // The search covers a box, whose corners lie farther away than maxDistance: with 2, a point
    // offset by 1.5 in x and z is inside the box but about 2.12 away, and is refused.
    if (glm::distance(on, p) > maxDistance) return std::nullopt;
    return on;
}

std::vector<Vec3> Navigation::findPath(const Vec3& from, const Vec3& to, bool* complete) {
    ensureBuilt();
    std::vector<Vec3> out;
    // Set first, so each early return below reports an incomplete path.
    if (complete) *complete = false;
    const Impl& m = *impl_;
    Vec3 a{0}, b{0};
    const dtPolyRef startRef = m.nearest(from, settings_.searchExtents, a);
    const dtPolyRef endRef = m.nearest(to, settings_.searchExtents, b);
    // Without a mesh both references are 0, so this return also keeps the null query from being
    // used.
    if (!startRef || !endRef) return out;
    dtPolyRef path[kMaxPath];
    int count = 0;
    const float s[3] = {a.x, a.y, a.z};
    float e[3] = {b.x, b.y, b.z};
    const dtStatus st = m.query->findPath(startRef, endRef, s, e, &m.filter, path, &count, kMaxPath);
    // A partial result is not a failure: the path then stops at the reachable polygon the search
    // judged nearest the goal.
    if (dtStatusFailed(st) || count == 0) return out;
    // A partial path ends at the closest point of its last polygon.
    if (path[count - 1] != endRef) m.query->closestPointOnPoly(path[count - 1], e, e, nullptr);
    else if (complete) *complete = true;
    float corners[kMaxCorners * 3];
    const int n = m.straightPath(s, e, path, count, corners);
    for (int i = 0; i < n; ++i) out.push_back(toVec(&corners[i * 3]));
    return out;
}

NavDebugMesh Navigation::debugGeometry() {
    ensureBuilt();
    NavDebugMesh out;
    const dtNavMesh* mesh = impl_->mesh.get();
    if (!mesh) return out;
    for (int ti = 0; ti < mesh->getMaxTiles(); ++ti) {
        const dtMeshTile* tile = mesh->getTile(ti);
        if (!tile || !tile->header) continue;
        for (int pi = 0; pi < tile->header->polyCount; ++pi) {
            const dtPoly& poly = tile->polys[pi];
            if (poly.getType() != DT_POLYTYPE_GROUND) continue;
            const dtPolyDetail& pd = tile->detailMeshes[pi];
            for (int j = 0; j < pd.triCount; ++j) {
                // A detail triangle takes four bytes: three corner indices and one of edge flags,
                // which is not used here.
                const unsigned char* t = &tile->detailTris[(pd.triBase + j) * 4];
                for (int k = 0; k < 3; ++k) {
                    // Indices below vertCount name the polygon's own corners, the rest its extra
                    // detail vertices. In a polygon with 4 corners, index 2 is its third corner
                    // and index 5 is detailVerts entry vertBase + 1.
                    const float* v = t[k] < poly.vertCount
                                         ? &tile->verts[poly.verts[t[k]] * 3]
                                         : &tile->detailVerts[(pd.vertBase + t[k] - poly.vertCount) * 3];
                    out.triangles.push_back(toVec(v));
                }
            }
            for (int j = 0; j < poly.vertCount; ++j) {
                const Vec3 a = toVec(&tile->verts[poly.verts[j] * 3]);
                // The modulo closes the ring: the last corner connects back to the first.
                const Vec3 b = toVec(&tile->verts[poly.verts[(j + 1) % poly.vertCount] * 3]);
                // Stored plus one, with 0 for no neighbour. For polygons 3 and 7, side 3 holds 8
                // and draws the edge because 7 > 3, while side 7 holds 4 and skips it.
                const unsigned short nei = poly.neis[j];
                if (nei == 0) {
                    out.outline.push_back(a);
                    out.outline.push_back(b);
                }
                // Inner edges once (from the lower-numbered side); tile borders from both tiles.
                if (nei == 0 || (nei & DT_EXT_LINK) || nei - 1 > pi) {
                    out.lines.push_back(a);
                    out.lines.push_back(b);
                }
            }
        }
    }
    return out;
}

} // namespace sky
