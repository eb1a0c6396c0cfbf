/*
 * Converts points between world, viewport and screen space from the entity's position and rotation
 * and the field of view. The screen methods only scale pixels to or from 0..1 and leave the
 * trigonometry to the viewport methods. Rays and the renderer's projection use the same clamped
 * angle and aspect ratio, so a picked point matches what is drawn.
 */
#include "platform/render/ViewCamera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/Engine.h"
#include "platform/render/ScreenMetrics.h"

namespace sky {

SKY_METHODS(ViewCamera) {}

ViewCamera* ViewCamera::main() {
    Scene* s = engine().scene();
    return s ? main(*s) : nullptr;
}

ViewCamera* ViewCamera::main(const Scene& scene) {
    for (Entity* e : scene.findAllWithTag(kMainTag))
        for (ViewCamera* c : e->getComponents<ViewCamera>())
            if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

float ViewCamera::aspect() const {
    const Vec2 s = ScreenMetrics::size();
    return s.y > 0 ? s.x / s.y : 1.0f;
}

namespace {
// At 0 degrees the tangent is 0 and would be divided by; at 180 it has no finite value.
float tanHalfFov(float fov) { return std::tan(glm::radians(std::clamp(fov, 1.0f, 179.0f)) * 0.5f); }
} // namespace

Vec3 ViewCamera::viewportToWorldPoint(Vec3 v) const {
    const float t = tanHalfFov(fieldOfView);
    // Half the view's height at distance z is t * z. With a 90 degree view t is 1, so at 1280x720
    // the viewport point (1, 1, 10) becomes local (17.78, 10, 10).
    const Vec3 local{(2 * v.x - 1) * t * aspect() * v.z, (2 * v.y - 1) * t * v.z, v.z};
    return transform().position() + transform().rotation() * local;
}

Vec3 ViewCamera::worldToViewportPoint(Vec3 world) const {
    const Vec3 local = glm::inverse(transform().rotation()) * (world - transform().position());
    const float t = tanHalfFov(fieldOfView);
    // A point in the camera's plane has no projection; keep the numbers finite.
    const float z = std::abs(local.z) < math::kEpsilon ? math::kEpsilon : local.z;
    // The z returned is the true one, so a negative value still tells the caller that the point
    // lies behind the camera.
    return {(local.x / (z * t * aspect()) + 1) * 0.5f, (local.y / (z * t) + 1) * 0.5f, local.z};
}

Vec3 ViewCamera::screenToWorldPoint(Vec3 s) const {
    const Vec2 size = ScreenMetrics::size();
    return viewportToWorldPoint({s.x / size.x, s.y / size.y, s.z});
}

Vec3 ViewCamera::worldToScreenPoint(Vec3 world) const {
    const Vec3 v = worldToViewportPoint(world);
    const Vec2 size = ScreenMetrics::size();
    return {v.x * size.x, v.y * size.y, v.z};
}

CameraRay ViewCamera::viewportPointToRay(Vec2 v) const {
    // The ray starts on the near plane, not at the camera's position.
    const Vec3 nearPoint = viewportToWorldPoint({v.x, v.y, nearClip});
    const Vec3 farPoint = viewportToWorldPoint({v.x, v.y, nearClip + 1});
    return {nearPoint, math::normalized(farPoint - nearPoint)};
}

CameraRay ViewCamera::screenPointToRay(Vec2 pixel) const {
    const Vec2 size = ScreenMetrics::size();
    return viewportPointToRay({pixel.x / size.x, pixel.y / size.y});
}

Mat4 ViewCamera::viewMatrix() const { return glm::inverse(glm::translate(Mat4(1), transform().position()) * glm::mat4_cast(transform().rotation())); }

Mat4 ViewCamera::projectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)), aspect(), nearClip, farClip);
}

} // namespace sky
