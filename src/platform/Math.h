#pragma once
// Vector math on GLM with the game's conventions: left-handed space (+x right, +y up, +z forward),
// Euler angles in degrees applied z, then x, then y, read back in [0, 360).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>
#include <algorithm>
#include <cmath>

namespace sky {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
};

namespace math {

inline constexpr float kEpsilon = 1e-5f;
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kRight{1, 0, 0};

inline Quat identity() { return Quat(1, 0, 0, 0); }

inline float clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }
inline float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
inline Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * clamp01(t); }
inline Color lerp(const Color& a, const Color& b, float t) {
    t = clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
inline Quat slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, clamp01(t)); }

inline float moveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDistance);

// Unsigned angle between two vectors, 0..180 degrees.
float angle(const Vec3& a, const Vec3& b);
// Angle from a to b about an axis, -180..180 degrees.
float signedAngle(const Vec3& a, const Vec3& b, const Vec3& axis);
// Shortest difference between two angles in degrees, -180..180.
float deltaAngle(float current, float target);

Quat fromEuler(const Vec3& degrees);
Vec3 toEuler(const Quat& q);
Quat angleAxis(float degrees, const Vec3& axis);
// Rotation whose forward (+z) points along `forward`, with `up` as the hint for +y.
Quat lookRotation(const Vec3& forward, const Vec3& up = kUp);
Quat fromToRotation(const Vec3& from, const Vec3& to);
Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees);
float angle(const Quat& a, const Quat& b);

inline float sqrMagnitude(const Vec3& v) { return glm::dot(v, v); }
inline float magnitude(const Vec3& v) { return glm::length(v); }
inline Vec3 normalized(const Vec3& v) {
    float len = glm::length(v);
    return len > kEpsilon ? v / len : Vec3(0);
}
inline float distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }
inline Vec3 projectOnPlane(const Vec3& v, const Vec3& normal) {
    float sq = glm::dot(normal, normal);
    return sq < kEpsilon ? v : v - normal * (glm::dot(v, normal) / sq);
}
inline Vec3 flat(const Vec3& v) { return {v.x, 0, v.z}; }

} // namespace math
} // namespace sky
