#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/character/CameraState.h"
#include "platform/Fresh.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RayHit.h"

namespace sky::kit {

// The follow camera: orbits its target with the "Mouse X"/"Mouse Y" axes, pulls in front of
// walls (static scenery; characters and other rigid bodies are looked through), and frames the
// target according to a named state (distance, height, side offset, field of view) to which it
// blends smoothly. While locked it ignores the turning input.
class OrbitCamera : public Behaviour {
    SKY_COMPONENT(OrbitCamera, Behaviour)
public:
    OrbitCamera();

    Ref<Transform> target;
    // Ignore the turning input (the hero zips, climbs or fights); the camera keeps following.
    bool lockCamera = false;
    std::vector<CameraState> states;

    std::string horizontalAxis = "Mouse X";
    std::string verticalAxis = "Mouse Y";
    // Degrees per unit of the turning axes.
    float sensitivityX = 1.5f;
    float sensitivityY = 1.0f;
    // Share of the way to the requested state covered per second.
    float blendSpeed = 4;
    LayerMask obstacleLayers = LayerMask::defaultQuery();
    // Radius of the probe that keeps the camera off walls.
    float wallProbeRadius = 0.2f;
    float closestDistance = 0.4f;

    void start() override;
    void lateUpdate() override;

    // Requests a state by name; an unknown name is reported once and the current state is kept.
    // A name other than the last one asked for leaves a "camera" trace line.
    void changeState(std::string_view name, bool smooth = true);
    // The same with a smooth blend (by-name calls take one argument).
    void blendToState(std::string_view name) { changeState(name, true); }
    const std::string& currentState() const { return *requested_; }
    // The framing being shown (blending toward the current state's).
    const CameraState& shownState() const { return *shown_; }
    // Adds or replaces a state.
    void addState(const CameraState& state);
    const CameraState* findState(std::string_view name) const;
    // A point the camera orbits instead of the target's origin (a named child of the target);
    // null to go back.
    void setLookAtPoint(Transform* point);

    float yaw() const { return *yaw_; }
    float pitch() const { return *pitch_; }
    void setOrbit(float yawDegrees, float pitchDegrees);
    // Moves the camera to its framing at once (after a teleport of the target).
    void snap();

    // Whether a probe hit is scenery the camera must stay in front of; characters and other
    // bodies never pull it in.
    static bool blocksView(const RayHit& hit, const Transform& target);

private:
    // A "camera" trace line when the name differs from the last one asked for.
    void traceRequest(std::string_view name);
    void blend(float dt);
    void place();

    Fresh<std::string> requested_;
    Fresh<std::string> lastAsked_;
    Fresh<CameraState> shown_;
    Fresh<bool> snapNext_;
    Fresh<float> yaw_;
    Fresh<float> pitch_;
    // An orbit set before the camera started is kept.
    Fresh<bool> orbitSet_;
    Fresh<Ref<Transform>> lookAt_;
    Fresh<std::vector<std::string>> warned_;
};

} // namespace sky::kit
