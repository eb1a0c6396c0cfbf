// The physics world's tree of static colliders: its walks must offer exactly the colliders whose
// bounds a ray, a swept box or a box meets, on the layers asked for, through inserts, moves
// (refits), removes (rebuilds) and reused entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "platform/physics/PhysicsRecords.h"
#include "platform/physics/StaticQueryTree.h"

namespace sky::detail {
namespace {

struct Box {
    Vec3 lo{0}, hi{0};
    int layer = 0;
    bool trigger = false;
    int handle = -1;
};

class StaticQueryTreeTest : public ::testing::Test {
protected:
    std::mt19937 rng{12345};
    std::vector<ColliderRecord> records = std::vector<ColliderRecord>(400);
    std::vector<Box> boxes = std::vector<Box>(400);
    StaticQueryTree tree;

    float uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }
    Vec3 point(float r) { return {uniform(-r, r), uniform(-r, r), uniform(-r, r)}; }
    int index(const ColliderRecord& r) const { return static_cast<int>(&r - records.data()); }

    void place(int i) {
        Box& b = boxes[static_cast<size_t>(i)];
        const Vec3 c = point(50);
        // Mostly small boxes, a few long walls and flat slabs.
        Vec3 h(uniform(0.2f, 3), uniform(0.2f, 3), uniform(0.2f, 3));
        if (i % 17 == 0) h.x = 40;
        if (i % 23 == 0) h.y = 0;
        b.lo = c - h;
        b.hi = c + h;
    }
    void insert(int i) {
        Box& b = boxes[static_cast<size_t>(i)];
        place(i);
        b.layer = i % 5 == 0 ? 9 : i % 3;
        b.trigger = i % 7 == 0;
        b.handle = tree.insert(records[static_cast<size_t>(i)], b.lo, b.hi, b.layer, b.trigger);
    }
    void remove(int i) {
        tree.remove(boxes[static_cast<size_t>(i)].handle);
        boxes[static_cast<size_t>(i)].handle = -1;
    }
    void move(int i) {
        place(i);
        tree.move(boxes[static_cast<size_t>(i)].handle, boxes[static_cast<size_t>(i)].lo, boxes[static_cast<size_t>(i)].hi);
    }
    bool passes(const Box& b, StaticQueryTree::Filter f) const {
        return b.handle >= 0 && ((f.layers >> b.layer) & 1u) && (f.triggers || !b.trigger);
    }

    // Where a ray enters a box grown by `grow` (in double precision), or -1.
    static double entry(const Box& b, const Vec3& o, const Vec3& d, double len, const Vec3& lo, const Vec3& hi,
                        double grow) {
        double t0 = 0, t1 = len;
        for (int a = 0; a < 3; ++a) {
            const double l = double(b.lo[a]) - hi[a] - grow, h = double(b.hi[a]) - lo[a] + grow;
            if (l > h) return -1;   // shrunk to nothing
            if (std::abs(d[a]) < 1e-9) {
                if (o[a] < l || o[a] > h) return -1;
                continue;
            }
            double u = (l - o[a]) / d[a], v = (h - o[a]) / d[a];
            if (u > v) std::swap(u, v);
            t0 = std::max(t0, u);
            t1 = std::min(t1, v);
        }
        return t0 <= t1 ? t0 : -1;
    }

    // Everything the walk offers must meet the (slightly grown) box, everything clearly met must be
    // offered, each once.
    void checkSweep(const Vec3& o, const Vec3& d, float len, const Vec3& lo, const Vec3& hi, StaticQueryTree::Filter f) {
        std::multiset<int> seen;
        tree.sweep(o, d, len, lo, hi, f, [&](ColliderRecord& r, float) {
            seen.insert(index(r));
            return len;
        });
        for (size_t i = 0; i < boxes.size(); ++i) {
            const Box& b = boxes[i];
            const bool clearHit = passes(b, f) && entry(b, o, d, len - 1e-3, lo, hi, -1e-3) >= 0;
            const bool nearHit = passes(b, f) && entry(b, o, d, len + 1e-3, lo, hi, 1e-3) >= 0;
            const size_t n = seen.count(static_cast<int>(i));
            if (clearHit) {
                EXPECT_EQ(n, 1u) << "box " << i << " is met and must be offered once";
            }
            if (!nearHit) {
                EXPECT_EQ(n, 0u) << "box " << i << " is missed or filtered out";
            }
        }
    }

    void checkOverlap(const Vec3& lo, const Vec3& hi, StaticQueryTree::Filter f) {
        std::multiset<int> seen;
        tree.overlap(lo, hi, f, [&](ColliderRecord& r) { seen.insert(index(r)); });
        for (size_t i = 0; i < boxes.size(); ++i) {
            const Box& b = boxes[i];
            const bool touches = glm::all(glm::lessThanEqual(b.lo, hi)) && glm::all(glm::lessThanEqual(lo, b.hi));
            EXPECT_EQ(seen.count(static_cast<int>(i)), passes(b, f) && touches ? 1u : 0u) << "box " << i;
        }
    }

    // The nearest entry, found by a walk that shrinks its limit to the best so far.
    void checkNearest(const Vec3& o, const Vec3& d, float len, StaticQueryTree::Filter f) {
        int best = -1;
        float bestT = len;
        tree.ray(o, d, len, f, [&](ColliderRecord& r, float t) {
            if (best < 0 || t < bestT) {
                best = index(r);
                bestT = t;
            }
            return bestT;
        });
        double want = -1;
        for (const Box& b : boxes) {
            if (!passes(b, f)) continue;
            const double t = entry(b, o, d, len, Vec3(0), Vec3(0), 0);
            if (t >= 0 && (want < 0 || t < want)) want = t;
        }
        if (want < 0) {
            EXPECT_LT(best, 0);
            return;
        }
        ASSERT_GE(best, 0) << "the nearest box at " << want << " was not found";
        EXPECT_NEAR(bestT, want, 1e-3);
    }

    void checkAll(const char* phase) {
        SCOPED_TRACE(phase);
        const StaticQueryTree::Filter filters[] = {{~0u, true}, {~0u, false}, {1u << 9, false}, {0b110u, true}, {0, true}};
        for (int k = 0; k < 60; ++k) {
            const StaticQueryTree::Filter f = filters[k % 5];
            Vec3 d = glm::normalize(point(1) + Vec3(1e-3f));
            if (k % 6 == 0) d = Vec3(0, 0, 1);   // along an axis: the others' inverses are huge
            if (k % 6 == 1) d = Vec3(-1, 0, 0);
            const Vec3 o = point(60);
            const float len = uniform(1, 150);
            checkSweep(o, d, len, Vec3(0), Vec3(0), f);
            const Vec3 half(uniform(0.1f, 2), uniform(0.1f, 2), uniform(0.1f, 2));
            checkSweep(o, d, len, -half, half * 1.5f, f);
            checkOverlap(o - half * 4.0f, o + half * 4.0f, f);
            checkNearest(o, d, len, f);
        }
    }
};

TEST_F(StaticQueryTreeTest, WalksOfferWhatTheirBoundsMeetThroughEveryChange) {
    checkAll("empty");
    for (int i = 0; i < 300; ++i) insert(i);
    checkAll("built");
    for (int i = 0; i < 300; i += 3) move(i);
    checkAll("refit after moves");
    for (int i = 0; i < 300; i += 2) remove(i);
    checkAll("rebuilt after removes");
    for (int i = 300; i < 400; ++i) insert(i);   // reusing the freed entries
    for (int i = 0; i < 300; i += 4) insert(i);
    checkAll("rebuilt after inserts");
    for (int i = 0; i < 400; ++i)
        if (boxes[static_cast<size_t>(i)].handle >= 0) remove(i);
    EXPECT_EQ(tree.size(), 0u);
    checkAll("emptied");
    insert(5);
    checkAll("one left");
}

TEST_F(StaticQueryTreeTest, PureMovesRefitUntilTheTreeHasDegraded) {
    for (int i = 0; i < 200; ++i) insert(i);
    checkAll("built");
    const uint64_t built = tree.rebuilds();
    // One collider moved every step, a little at a time: refits only.
    for (int step = 0; step < 50; ++step) {
        Box& b = boxes[7];
        b.lo.x += 0.01f;
        b.hi.x += 0.01f;
        tree.move(b.handle, b.lo, b.hi);
        checkNearest(Vec3(b.lo.x - 5, (b.lo.y + b.hi.y) / 2, (b.lo.z + b.hi.z) / 2), Vec3(1, 0, 0), 200, {~0u, true});
    }
    EXPECT_EQ(tree.rebuilds(), built) << "small moves refit the tree";
    // Everything scattered afresh: the old grouping is worthless and the tree is built again.
    for (int i = 0; i < 200; ++i) move(i);
    checkAll("scattered");
    EXPECT_GT(tree.rebuilds(), built);
}

} // namespace
} // namespace sky::detail
