/*
 * Checks a seeded random generator from two sides: the exact words and mapped values that fixed
 * seeds yield, and the bounds and spread of its ranges, unit values and points. The tests build
 * their own generators from constant seeds, so a failing draw repeats on the next run and no
 * stream is shared between tests. Within a test the draws do share a stream, so adding, removing
 * or reordering one changes the values that follow it.
 */
#include "platform/Random.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>
#include <vector>

namespace sky {
namespace {

TEST(Random, MatchesThePublishedPcg32Sequence)
{
    // Reference output of pcg32 seeded with (42, 54).
    Random random(42, 54);
    const std::vector<std::uint32_t> expected = {0xa15c02b7, 0x7b47f409, 0xba1d3330,
                                                 0x83d2f293, 0xbfa4784b, 0xcbed606e};
    for (const auto word : expected)
        EXPECT_EQ(random.nextUInt(), word);
}

// Pins the range mapping too: a change here changes every recorded replay.
TEST(Random, MappedSequenceIsPinned)
{
    // The eight int draws come first and the three floats continue the same stream, so the pinned
    // floats also depend on the length of the int loop.
    Random random(2024);
    std::vector<int> ints;
    for (int i = 0; i < 8; ++i)
        ints.push_back(random.range(0, 100));
    std::vector<float> floats;
    for (int i = 0; i < 3; ++i)
        floats.push_back(random.range(-1.0f, 1.0f));
    EXPECT_EQ(ints, (std::vector<int>{15, 27, 61, 44, 36, 43, 59, 92}));
    // Compared exactly, not within a tolerance: the literals carry ten significant digits, enough
    // to name one particular float.
    EXPECT_EQ(floats, (std::vector<float>{-8.432614803e-01f, 8.964123726e-01f, 2.176829576e-01f}));
}

TEST(Random, SameSeedGivesTheSameSequence)
{
    Random a(7);
    Random b(7);
    Random other(8);
    std::vector<std::uint32_t> first;
    int differences = 0;
    for (int i = 0; i < 100; ++i) {
        const auto word = a.nextUInt();
        first.push_back(word);
        EXPECT_EQ(word, b.nextUInt());
        differences += word != other.nextUInt() ? 1 : 0;
    }
    // The streams for seeds 7 and 8 advance in step, and a few equal words by chance are
    // tolerated.
    EXPECT_GT(differences, 90);

    a.reseed(7);
    for (const auto word : first)
        EXPECT_EQ(a.nextUInt(), word) << "reseeding restarts the sequence";
}

TEST(Random, IntRangeStaysInsideAndCoversSmallSpans)
{
    struct Case {
        int min;
        int maxExclusive;
    };
    constexpr int kLowest = std::numeric_limits<int>::min();
    constexpr int kHighest = std::numeric_limits<int>::max();
    const std::vector<Case> cases = {{0, 10}, {-5, 5}, {-3, -1}, {7, 8}, {kLowest, kLowest + 3},
                                     {kHighest - 3, kHighest}, {kLowest, kHighest}, {0, 3}};
    Random random(99);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.maxExclusive << ")");
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int drawn = random.range(c.min, c.maxExclusive);
            ASSERT_GE(drawn, c.min);
            ASSERT_LT(drawn, c.maxExclusive);
            seen.insert(drawn);
        }
        // Widened before subtracting, because the span from the lowest to the highest int does not
        // fit an int. For {-5, 5} it gives 10.
        const auto span = static_cast<std::int64_t>(c.maxExclusive) - c.min;
        // Full coverage is asked of narrow spans alone: 2000 draws are plenty for ten values but
        // cannot fill the widest cases.
        if (span <= 20) {
            EXPECT_EQ(static_cast<std::int64_t>(seen.size()), span) << "every value in the span occurs";
        }
    }
}

TEST(Random, EmptyIntRangeReturnsTheMinimum)
{
    struct Case {
        int min;
        int maxExclusive;
    };
    // An inverted range yields its first argument, not the smaller one: {5, 3} gives 5. The last
    // pair would overflow a plain int subtraction.
    const std::vector<Case> cases = {{5, 5}, {5, 3}, {0, -1},
                                     {std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}};
    Random random(1);
    for (const auto& c : cases)
        EXPECT_EQ(random.range(c.min, c.maxExclusive), c.min) << c.min << ", " << c.maxExclusive;
}

TEST(Random, FloatRangeStaysInsideInclusiveBounds)
{
    struct Case {
        float a;
        float b;
    };
    const std::vector<Case> cases = {{0.0f, 1.0f}, {-2.0f, 3.0f}, {5.0f, 5.0f}, {3.0f, -1.0f},
                                     {0.0f, 1e-30f}, {-1e30f, 1e30f}, {0.1f, 0.2f}};
    Random random(5);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.a << ", " << c.b << "]");
        // The arguments may come in either order, so {3, -1} is checked against -1 to 3. Unlike
        // the int range, the upper end is itself allowed.
        const float low = std::min(c.a, c.b);
        const float high = std::max(c.a, c.b);
        for (int i = 0; i < 2000; ++i) {
            const float drawn = random.range(c.a, c.b);
            ASSERT_GE(drawn, low);
            ASSERT_LE(drawn, high);
        }
    }
}

TEST(Random, ValueIsWithinTheUnitIntervalAndUniform)
{
    Random random(11);
    constexpr int kDraws = 20000;
    double sum = 0.0;
    int lowerHalf = 0;
    for (int i = 0; i < kDraws; ++i) {
        const float v = random.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
        lowerHalf += v < 0.5f ? 1 : 0;
    }
    // For 20000 uniform draws the mean has a standard error near 0.002, so 0.02 leaves wide room
    // for chance.
    EXPECT_NEAR(sum / kDraws, 0.5, 0.02);
    EXPECT_NEAR(static_cast<double>(lowerHalf) / kDraws, 0.5, 0.02);
}

TEST(Random, PointsFallInsideTheUnitBallAndDisc)
{
    Random random(3);
    // The extremes start at the opposite ends of the possible range, so the first point already
    // replaces them.
    glm::vec3 lowest3(1.0f);
    glm::vec3 highest3(-1.0f);
    glm::vec2 lowest2(1.0f);
    glm::vec2 highest2(-1.0f);
    for (int i = 0; i < 2000; ++i) {
        const glm::vec3 p = random.insideUnitSphere();
        const glm::vec2 q = random.insideUnitCircle();
        ASSERT_LE(glm::dot(p, p), 1.0f);
        ASSERT_LE(glm::dot(q, q), 1.0f);
        lowest3 = glm::min(lowest3, p);
        highest3 = glm::max(highest3, p);
        lowest2 = glm::min(lowest2, q);
        highest2 = glm::max(highest2, q);
    }
    // Spread over the whole ball, not one corner of it.
    for (int axis = 0; axis < 3; ++axis) {
        // In a uniform ball about 0.7% of the volume lies beyond 0.9 on one side of an axis, which
        // is some 14 of 2000 points.
        EXPECT_LT(lowest3[axis], -0.9f);
        EXPECT_GT(highest3[axis], 0.9f);
    }
    for (int axis = 0; axis < 2; ++axis) {
        EXPECT_LT(lowest2[axis], -0.9f);
        EXPECT_GT(highest2[axis], 0.9f);
    }
}

} // namespace
} // namespace sky
