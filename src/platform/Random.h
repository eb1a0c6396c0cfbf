#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

namespace sky {

// Seeded random numbers that come out the same on every compiler and
// standard library (PCG32 with our own range mapping), so headless runs
// with the same seed replay byte for byte.
class Random {
public:
    static constexpr std::uint64_t kDefaultStream = 0xda3e39cb94b95bdbULL;

    // Different streams give unrelated sequences for the same seed.
    explicit Random(std::uint64_t seed, std::uint64_t stream = kDefaultStream);

    void reseed(std::uint64_t seed, std::uint64_t stream = kDefaultStream);

    // Uniform over all 32-bit values.
    std::uint32_t nextUInt();

    // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);

    // Uniform in [min, maxInclusive]; either order of the bounds works.
    float range(float min, float maxInclusive);

    // Uniform in [0, 1], both ends included.
    float value();

    // Uniform inside the ball or disc of radius 1 (boundary included).
    glm::vec3 insideUnitSphere();
    glm::vec2 insideUnitCircle();

private:
    std::uint64_t state_ = 0;
    std::uint64_t increment_ = 0;
};

} // namespace sky
