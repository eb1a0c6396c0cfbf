#include "platform/Random.h"

#include <algorithm>

// Keep a*b+c as two roundings (no fused multiply-add), so results match across
// builds. GCC ignores this pragma; it needs -ffp-contract=off on FMA targets.
#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#endif

namespace sky {
namespace {

constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
// 24 bits: every value k / (2^24 - 1) is exact enough in a float that 0 and 1 both occur.
constexpr std::uint32_t kUnitSteps = (1U << 24) - 1;

} // namespace

Random::Random(std::uint64_t seed, std::uint64_t stream)
{
    reseed(seed, stream);
}

void Random::reseed(std::uint64_t seed, std::uint64_t stream)
{
    // The reference PCG32 seeding, so published test vectors apply.
    state_ = 0;
    increment_ = (stream << 1U) | 1U;
    nextUInt();
    state_ += seed;
    nextUInt();
}

std::uint32_t Random::nextUInt()
{
    const std::uint64_t old = state_;
    state_ = old * kMultiplier + increment_;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18U) ^ old) >> 27U);
    const auto rotation = static_cast<std::uint32_t>(old >> 59U);
    return (xorShifted >> rotation) | (xorShifted << ((0U - rotation) & 31U));
}

int Random::range(int minInclusive, int maxExclusive)
{
    if (maxExclusive <= minInclusive)
        return minInclusive;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Reject the low values that would make some results more likely than others.
    const std::uint32_t threshold = (0U - span) % span;
    std::uint32_t draw = nextUInt();
    while (draw < threshold)
        draw = nextUInt();
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + draw % span);
}

float Random::value()
{
    return static_cast<float>(nextUInt() >> 8U) / static_cast<float>(kUnitSteps);
}

float Random::range(float min, float maxInclusive)
{
    const float t = value();
    const float span = maxInclusive - min;
    const float scaled = span * t;
    const float result = min + scaled;
    // Rounding can step just past the top bound.
    return std::clamp(result, std::min(min, maxInclusive), std::max(min, maxInclusive));
}

glm::vec3 Random::insideUnitSphere()
{
    for (;;) {
        // Separate statements: argument evaluation order differs between compilers.
        const float x = range(-1.0f, 1.0f);
        const float y = range(-1.0f, 1.0f);
        const float z = range(-1.0f, 1.0f);
        if (x * x + y * y + z * z <= 1.0f)
            return {x, y, z};
    }
}

glm::vec2 Random::insideUnitCircle()
{
    for (;;) {
        const float x = range(-1.0f, 1.0f);
        const float y = range(-1.0f, 1.0f);
        if (x * x + y * y <= 1.0f)
            return {x, y};
    }
}

} // namespace sky
