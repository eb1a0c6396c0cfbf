/*
 * Requests only store the name of the wanted state; the framing itself changes once per frame in
 * lateUpdate(). There the input turns yaw and pitch, blend() moves the shown framing toward the
 * requested state, and place() derives the camera's position, rotation and field of view from it.
 * The order matters, because place() clamps the pitch to limits that blend() has just copied.
 * snap() runs the same two steps at once, with the blend completed in one go.
 */
#include "platform/character/OrbitCamera.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Entity.h"
#include "platform/Log.h"
#include "platform/physics/PhysicsQueries.h"
#include "platform/render/ViewCamera.h"

namespace sky::kit {

SKY_METHODS(OrbitCamera) {
    m.add("ChangeState", &OrbitCamera::blendToState);
    m.add("Snap", &OrbitCamera::snap);
}

namespace {
CameraState named(std::string name, float distance, float height, float side, float fov) {
    CameraState s;
    s.name = std::move(name);
    s.distance = distance;
    s.height = height;
    s.sideOffset = side;
    s.fieldOfView = fov;
    return s;
}
} // namespace

OrbitCamera::OrbitCamera()
    : states{named("Default", 4.5f, 1.6f, 0, 60), named("WebShootAim", 2.4f, 1.65f, 0.7f, 50),
             named("Combat", 5.5f, 1.8f, 0, 60), named("Climb", 4.5f, 1.3f, 0, 60),
             named("ClimbFree", 5.5f, 1.5f, 0, 65)} {}

// A state requested or an orbit set before the start is kept; the defaults fill in only what is
// absent.
void OrbitCamera::start() {
    // The camera's own first framing is no request: it leaves no trace line.
    if (requested_->empty()) {
        *lastAsked_ = "Default";
        changeState("Default", false);
    }
    if (Transform* t = target.get(); t && !*orbitSet_) {
        // Start behind the target, looking the way it looks.
        *yaw_ = t->eulerAngles().y;
        *pitch_ = 12;
    }
    snap();
}

// States are looked up by name on every blend, so replacing the current one makes the camera drift
// to the new values without another request.
void OrbitCamera::addState(const CameraState& state) {
    for (CameraState& s : states)
        if (s.name == state.name) {
            s = state;
            return;
        }
    states.push_back(state);
}

// The pointer leads into `states` and may dangle once addState() has grown the vector, so use it
// at once and don't store it.
const CameraState* OrbitCamera::findState(std::string_view name) const {
    for (const CameraState& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

void OrbitCamera::changeState(std::string_view name, bool smooth) {
    traceRequest(name);
    if (!findState(name)) {
        const std::string n(name);
        if (std::find(warned_->begin(), warned_->end(), n) == warned_->end()) {
            warned_->push_back(n);
            log::warn("OrbitCamera: no camera state \"" + n + "\"; keeping \"" + *requested_ + "\"");
        }
        return;
    }
    *requested_ = std::string(name);
    // The flag is only ever raised here, so a smooth request later in the same frame doesn't
    // cancel a pending cut.
    if (!smooth) *snapNext_ = true;
}

void OrbitCamera::traceRequest(std::string_view name) {
    if (*lastAsked_ == name) return;
    *lastAsked_ = std::string(name);
    if (Trace& trace = Engine::get().trace; trace.enabled()) trace.write("camera", {{"state", *lastAsked_}});
}

void OrbitCamera::setLookAtPoint(Transform* point) { *lookAt_ = point; }

void OrbitCamera::setOrbit(float yawDegrees, float pitchDegrees) {
    *orbitSet_ = true;
    *yaw_ = yawDegrees;
    *pitch_ = pitchDegrees;
}

void OrbitCamera::snap() {
    *snapNext_ = true;
    // A zero time step would give a blend share of 0; the flag raised above makes it 1.
    blend(0);
    place();
}

// Yaw is wrapped after the input is added: -10 becomes 350 and 370 becomes 10.
void OrbitCamera::lateUpdate() {
    const float dt = sky::clock().deltaTime();
    if (!lockCamera) {
        *yaw_ += sky::input().axis(horizontalAxis) * sensitivityX;
        // Dragging up looks up, which is a smaller pitch.
        *pitch_ -= sky::input().axis(verticalAxis) * sensitivityY;
    }
    *yaw_ = std::fmod(*yaw_ + 360.0f, 360.0f);
    blend(dt);
    place();
}

void OrbitCamera::blend(float dt) {
    const CameraState* goal = findState(*requested_);
    if (!goal) return;
    CameraState& s = *shown_;
    // The share applies to what remains, so the motion eases out. At 60 frames per second and a
    // speed of 4 it is about 0.067: going from distance 4.5 to 2.4, the first frame covers about
    // 0.14. Steps of a quarter second or longer land on the goal.
    const float k = *snapNext_ ? 1.0f : math::clamp01(blendSpeed * dt);
    *snapNext_ = false;
    s.name = goal->name;
    s.distance = math::lerp(s.distance, goal->distance, k);
    s.height = math::lerp(s.height, goal->height, k);
    s.sideOffset = math::lerp(s.sideOffset, goal->sideOffset, k);
    s.fieldOfView = math::lerp(s.fieldOfView, goal->fieldOfView, k);
    // The pitch limits switch at once instead of blending.
    s.minPitch = goal->minPitch;
    s.maxPitch = goal->maxPitch;
}

bool OrbitCamera::blocksView(const RayHit& hit, const Transform& target) {
    // Anything on a rigid body moves: the hero, enemies, thrown things. Only static scenery (a
    // collider with no body) is a wall the camera must stay in front of.
    if (hit.body) return false;
    // A collider without a body may still belong to the target, so those below it in the hierarchy
    // are let through.
    return !(hit.transform && hit.transform->isChildOf(target));
}

void OrbitCamera::place() {
    Transform* t = target.get();
    if (!t) return;
    // The clamped pitch is written back, so input pushed past a limit isn't stored up and turning
    // back responds immediately.
    const CameraState& s = *shown_;
    *pitch_ = std::clamp(*pitch_, s.minPitch, s.maxPitch);
    const Quat orbit = math::fromEuler({*pitch_, *yaw_, 0});
    const Transform* look = lookAt_->get();
    // A look-at point replaces the state's height as well as the target's origin.
    const Vec3 pivot = look ? look->position() : t->position() + Vec3(0, s.height, 0);
    // The side offset turns with the orbit, which keeps the target on the same side of the picture
    // from every angle.
    const Vec3 shoulder = pivot + orbit * Vec3(s.sideOffset, 0, 0);
    const Vec3 back = orbit * Vec3(0, 0, -1);
    float distance = s.distance;
    // Keep the camera on the near side of the first piece of scenery between it and the target.
    for (const RayHit& hit : physics::sphereCastAll(shoulder, wallProbeRadius, back, s.distance, obstacleLayers))
        if (blocksView(hit, *t)) {
            // Stopping at the first hit that counts relies on the hits coming nearest first. A
            // wall at 0.1 still leaves the camera at closestDistance, 0.4 by default.
            distance = std::max(closestDistance, hit.distance);
            break;
        }
    transform().setPosition(shoulder + back * distance);
    transform().setRotation(orbit);
    if (auto* cam = entity().getComponent<ViewCamera>()) cam->fieldOfView = s.fieldOfView;
}

} // namespace sky::kit
