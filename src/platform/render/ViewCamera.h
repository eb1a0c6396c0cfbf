#pragma once
#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/render/CameraRay.h"

namespace sky {

class Scene;

// A perspective camera looking along its entity's forward (+z), with a vertical field of view in
// degrees, drawing to the whole screen. Screen points are pixels from the bottom-left corner;
// viewport points run 0..1 over the screen; the z of a point is its distance in front of the
// camera along its forward. Cameras with a higher `depth` draw later.
class ViewCamera final : public Behaviour {
    SKY_COMPONENT(ViewCamera, Behaviour)
public:
    static constexpr const char* kMainTag = "MainCamera";

    float fieldOfView = 60;
    float nearClip = 0.3f;
    float farClip = 1000;
    float depth = 0;
    Color background{0.19f, 0.30f, 0.47f, 1};

    // The first active entity tagged "MainCamera" that carries an enabled camera, in the loaded
    // scene; null when there is none.
    static ViewCamera* main();
    static ViewCamera* main(const Scene& scene);

    float aspect() const;
    CameraRay screenPointToRay(Vec2 pixel) const;
    CameraRay viewportPointToRay(Vec2 viewport) const;
    Vec3 viewportToWorldPoint(Vec3 viewport) const;
    Vec3 screenToWorldPoint(Vec3 screen) const;
    Vec3 worldToViewportPoint(Vec3 world) const;
    Vec3 worldToScreenPoint(Vec3 world) const;
    // For the renderer: world to camera space, and a left-handed perspective projection.
    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;
};

} // namespace sky
