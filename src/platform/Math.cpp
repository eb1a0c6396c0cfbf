#include "platform/Math.h"

namespace sky::math {

Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
    Vec3 d = target - current;
    float len = glm::length(d);
    if (len <= maxDistance || len < kEpsilon) return target;
    return current + d / len * maxDistance;
}

float angle(const Vec3& a, const Vec3& b) {
    float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (denom < 1e-15f) return 0.0f;
    float c = std::clamp(glm::dot(a, b) / denom, -1.0f, 1.0f);
    return glm::degrees(std::acos(c));
}

float signedAngle(const Vec3& a, const Vec3& b, const Vec3& axis) {
    float unsignedAngle = angle(a, b);
    float sign = glm::dot(axis, glm::cross(a, b)) < 0 ? -1.0f : 1.0f;
    return unsignedAngle * sign;
}

float deltaAngle(float current, float target) {
    float d = std::fmod(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

Quat angleAxis(float degrees, const Vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), normalized(axis));
}

Quat fromEuler(const Vec3& degrees) {
    // z first, then x, then y: q = qy * qx * qz.
    return angleAxis(degrees.y, kUp) * angleAxis(degrees.x, kRight) * angleAxis(degrees.z, kForward);
}

static float wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 360.0f - 1e-4f) a = 0.0f;
    return a;
}

Vec3 toEuler(const Quat& q) {
    // Inverse of R = Ry * Rx * Rz.
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // Column-major: m[col][row]. Row 1, column 2 = -sin(x).
    float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold z into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {wrap360(glm::degrees(x)), wrap360(glm::degrees(y)), wrap360(glm::degrees(z))};
}

namespace {
// cos and sin of half an angle from the angle's cos and sin, taking the root of the larger half
// so that neither loses its digits near a half turn.
void halfAngle(float c, float s, float& ch, float& sh) {
    if (c > -0.5f) {
        ch = std::sqrt(0.5f * (1.0f + c));
        sh = s / (2.0f * ch);
    } else {
        sh = std::copysign(std::sqrt(0.5f * (1.0f - c)), s);
        ch = s / (2.0f * sh);
    }
}

// With the world's up, a look rotation is a turn about y then a tilt about x: their half-angle
// quaternions come straight from the forward's parts, with no basis to build and convert.
bool lookRotationUpright(const Vec3& d, Quat& out) {
    const float h2 = d.x * d.x + d.z * d.z;
    const float n2 = h2 + d.y * d.y;
    if (!(h2 >= 1e-8f * n2) || n2 < kEpsilon * kEpsilon) return false;
    const float h = std::sqrt(h2), n = std::sqrt(n2);
    float cy, sy, cx, sx;
    halfAngle(d.z / h, d.x / h, cy, sy);
    halfAngle(h / n, -d.y / n, cx, sx);
    out = Quat(cy * cx, cy * sx, sy * cx, -sy * sx);
    return true;
}
} // namespace

Quat lookRotation(const Vec3& forward, const Vec3& up) {
    Quat fast;
    if (up == kUp && lookRotationUpright(forward, fast)) return fast;
    Vec3 f = normalized(forward);
    if (sqrMagnitude(f) < kEpsilon) return identity();
    Vec3 r = glm::cross(up, f);
    if (sqrMagnitude(r) < 1e-8f) {
        // Forward parallel to up: pick any perpendicular right.
        r = glm::cross(std::abs(f.x) < 0.9f ? kRight : kForward, f);
        r = glm::cross(f, glm::cross(r, f));
    }
    r = normalized(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

Quat fromToRotation(const Vec3& from, const Vec3& to) {
    return glm::rotation(normalized(from), normalized(to));
}

float angle(const Quat& a, const Quat& b) {
    float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float total = angle(from, to);
    if (total < 1e-4f) return to;
    return glm::slerp(from, to, std::min(1.0f, maxDegrees / total));
}

} // namespace sky::math
