/*
 * Keeps collider boxes in an item list and builds a wide bounding tree over the live ones. Edits
 * touch only the items and raise a flag: insert and remove change which leaves exist and need a
 * rebuild, while a move alone can be absorbed by a refit, which keeps the tree's structure. The
 * nodes lag behind the items until one of the two has run. A rebuild splits the item indices
 * top-down and records the tree's cost, against which later refits measure how far it has
 * degraded.
 */
#include "platform/physics/StaticQueryTree.h"

#include <algorithm>

namespace sky::detail {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
// Deeper than this, splits go by count alone, which keeps the walks' fixed stacks large enough
// whatever the colliders' layout.
constexpr int kMaxSahDepth = 16;
// A refit tree whose boxes have grown this much against the built one is rebuilt.
constexpr float kDegraded = 1.5f;
constexpr int kBins = 12;

// Half the surface area; the factor of two drops out because areas are only compared with each
// other. The clamp gives an inverted, empty box an area of zero.
float area(const Vec3& lo, const Vec3& hi) {
    const Vec3 d = glm::max(hi - lo, Vec3(0));
    return d.x * d.y + d.y * d.z + d.z * d.x;
}

} // namespace

// The handle is the item's index, and items are never compacted, so it stays the same across
// rebuilds. The layer must lie in 0 to 31 for the shift. Only the record's address is kept, so the
// record has to stay in place until removal.
int StaticQueryTree::insert(ColliderRecord& record, const Vec3& lo, const Vec3& hi, int layer, bool trigger) {
    int h = 0;
    if (free_.empty()) {
        h = static_cast<int>(items_.size());
        items_.emplace_back();
    } else {
        h = free_.back();
        free_.pop_back();
    }
    items_[static_cast<size_t>(h)] = {&record, lo, hi, 1u << layer, trigger, true};
    stale_ = true;
    return h;
}

void StaticQueryTree::remove(int handle) {
    // Ignoring a slot that is already free keeps it from entering the free list twice. A handle
    // must not be used after removal, because insert hands the slot out again.
    if (handle < 0 || static_cast<size_t>(handle) >= items_.size() || !items_[static_cast<size_t>(handle)].live) return;
    items_[static_cast<size_t>(handle)] = {};
    free_.push_back(handle);
    stale_ = true;
}

void StaticQueryTree::move(int handle, const Vec3& lo, const Vec3& hi) {
    if (handle < 0 || static_cast<size_t>(handle) >= items_.size() || !items_[static_cast<size_t>(handle)].live) return;
    Item& it = items_[static_cast<size_t>(handle)];
    it.lo = lo;
    it.hi = hi;
    // Leaves name items by index, so a changed box leaves the tree's structure valid and a refit
    // is enough.
    moved_ = true;
}

void StaticQueryTree::rebuild() {
    stale_ = moved_ = false;
    ++rebuilds_;
    nodes_.clear();
    scratch_.clear();
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].live) scratch_.push_back(static_cast<int>(i));
    if (scratch_.empty()) return;
    build(scratch_.data(), static_cast<int>(scratch_.size()), 0);
    // The baseline for refit: a built cost of 100 lets refits go on until the cost passes 150.
    builtCost_ = cost();
}

// Children come after their parents in the array, so a backward pass refits bottom-up.
void StaticQueryTree::refit() {
    moved_ = false;
    for (size_t i = nodes_.size(); i-- > 0;) {
        for (int c = 0; c < kWidth; ++c) {
            const int32_t child = nodes_[i].child[c];
            if (child == kEmpty) continue;
            Vec3 lo, hi;
            uint32_t solid = 0, all = 0;
            // The layer bits are computed but not stored back, since a move changes neither layer
            // nor trigger state.
            bounds(child, lo, hi, solid, all);
            for (int a = 0; a < 3; ++a) {
                nodes_[i].lo[a][c] = lo[a];
                nodes_[i].hi[a][c] = hi[a];
            }
        }
    }
    if (cost() > builtCost_ * kDegraded) rebuild();
}

// The bounds and layer bits of a child slot's content.
void StaticQueryTree::bounds(int32_t child, Vec3& lo, Vec3& hi, uint32_t& solid, uint32_t& all) const {
    // A leaf is the complement of its item index, so item 0 is -1 and item 5 is -6, leaving
    // non-negative values for nodes. Callers filter out empty slots first.
    if (child < 0) {
        const Item& it = items_[static_cast<size_t>(~child)];
        lo = it.lo;
        hi = it.hi;
        all = it.bit;
        // A trigger shows up in the full mask only, so a subtree holding nothing but triggers has
        // no solid bits.
        solid = it.trigger ? 0u : it.bit;
        return;
    }
    const Node& n = nodes_[static_cast<size_t>(child)];
    lo = Vec3(kInf);
    hi = Vec3(-kInf);
    solid = all = 0;
    for (int c = 0; c < kWidth; ++c) {
        if (n.child[c] == kEmpty) continue;
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], n.lo[a][c]);
            hi[a] = std::max(hi[a], n.hi[a][c]);
        }
        solid |= n.solidBits[c];
        all |= n.allBits[c];
    }
}

// The summed surface of every child box: what a walk pays, roughly.
float StaticQueryTree::cost() const {
    float sum = 0;
    for (const Node& n : nodes_)
        for (int c = 0; c < kWidth; ++c)
            if (n.child[c] != kEmpty)
                sum += area({n.lo[0][c], n.lo[1][c], n.lo[2][c]}, {n.hi[0][c], n.hi[1][c], n.hi[2][c]});
    return sum;
}

// Up to four groups per node: halve the set, then halve the larger halves again.
int StaticQueryTree::build(int* first, int count, int depth) {
    // The node takes its place before its children are built. This puts the root at index 0 and
    // gives the parent-first order that refit depends on.
    const int index = static_cast<int>(nodes_.size());
    nodes_.emplace_back();
    struct Group {
        int* first;
        int count;
    };
    Group groups[kWidth] = {{first, count}};
    int groupCount = 1;
    while (groupCount < kWidth) {
        int widest = -1;
        // Single items are not split further, so a small set ends with fewer groups than slots;
        // one item alone gives a root with one leaf.
        for (int g = 0; g < groupCount; ++g)
            if (groups[g].count > 1 && (widest < 0 || groups[g].count > groups[widest].count)) widest = g;
        if (widest < 0) break;
        const Group g = groups[widest];
        // Both halves must be non-empty, or the recursion would not shrink; each path through the
        // split ensures this for two or more items.
        const int left = splitInHalves(g.first, g.count, depth);
        groups[widest] = {g.first, left};
        groups[groupCount++] = {g.first + left, g.count - left};
    }
    for (int c = 0; c < kWidth; ++c) {
        int32_t child = kEmpty;
        if (c < groupCount)
            child = groups[c].count == 1 ? ~groups[c].first[0] : build(groups[c].first, groups[c].count, depth + 1);
        Vec3 lo(kInf), hi(-kInf);
        uint32_t solid = 0, all = 0;
        if (child != kEmpty) bounds(child, lo, hi, solid, all);
        // Fetched only after the recursive build, which can grow the node array and invalidate
        // earlier references. An unused slot gets the inverted box and zero bits.
        Node& n = nodes_[static_cast<size_t>(index)];
        n.child[c] = child;
        n.solidBits[c] = solid;
        n.allBits[c] = all;
        for (int a = 0; a < 3; ++a) {
            n.lo[a][c] = lo[a];
            n.hi[a][c] = hi[a];
        }
    }
    return index;
}

// Orders the items and returns how many go left: the surface-area-heuristic split, binned by
// the items' centres along each axis so that a rebuild stays cheap when a script adds or removes
// colliders during play.
int StaticQueryTree::splitInHalves(int* first, int count, int depth) {
    if (count <= kSmall && depth < kMaxSahDepth) return splitSmall(first, count);
    Vec3 lo(kInf), hi(-kInf);
    for (int k = 0; k < count; ++k) {
        const Item& it = items_[static_cast<size_t>(first[k])];
        // Sums of the two corners stand in for centres throughout: they are twice the centre,
        // which alters neither order nor bins.
        lo = glm::min(lo, it.lo + it.hi);
        hi = glm::max(hi, it.lo + it.hi);
    }
    const Vec3 extent = hi - lo;
    Vec3 scale(0);
    for (int a = 0; a < 3; ++a) scale[a] = extent[a] > 0 ? kBins / extent[a] : 0.0f;
    const auto binOf = [&](const Item& it, int axis) {
        // With sums from 0 to 24 the scale is 0.5, so 9 falls in bin 4, and 24 gives 12, which the
        // clamp brings back to 11.
        const int b = static_cast<int>((it.lo[axis] + it.hi[axis] - lo[axis]) * scale[axis]);
        return std::clamp(b, 0, kBins - 1);
    };
    struct Bin {
        Vec3 lo{kInf}, hi{-kInf};
        int count = 0;
    };
    float bestCost = kInf;
    int bestAxis = -1, bestPlane = 0;
    if (depth < kMaxSahDepth) {
        Bin bins[3][kBins];
        for (int k = 0; k < count; ++k) {
            const Item& it = items_[static_cast<size_t>(first[k])];
            for (int a = 0; a < 3; ++a) {
                Bin& b = bins[a][binOf(it, a)];
                b.lo = glm::min(b.lo, it.lo);
                b.hi = glm::max(b.hi, it.hi);
                ++b.count;
            }
        }
        for (int a = 0; a < 3; ++a) {
            if (!(extent[a] > 0)) continue;
            float rightArea[kBins];
            int rightCount[kBins];
            Bin right;
            // Sweeps from the right so that entry b covers bins b and up; the left side can then
            // grow plane by plane without rescanning.
            for (int b = kBins - 1; b > 0; --b) {
                right.lo = glm::min(right.lo, bins[a][b].lo);
                right.hi = glm::max(right.hi, bins[a][b].hi);
                right.count += bins[a][b].count;
                rightArea[b] = area(right.lo, right.hi);
                rightCount[b] = right.count;
            }
            Bin left;
            for (int plane = 1; plane < kBins; ++plane) {
                left.lo = glm::min(left.lo, bins[a][plane - 1].lo);
                left.hi = glm::max(left.hi, bins[a][plane - 1].hi);
                left.count += bins[a][plane - 1].count;
                // A plane with nothing on one side is no split.
                if (left.count == 0 || rightCount[plane] == 0) continue;
                const float c = area(left.lo, left.hi) * static_cast<float>(left.count) +
                                rightArea[plane] * static_cast<float>(rightCount[plane]);
                if (c < bestCost) {
                    bestCost = c;
                    bestAxis = a;
                    bestPlane = plane;
                }
            }
        }
    }
    if (bestAxis < 0) {
        // Too deep, or every centre in one place: halve along the widest spread.
        const int axis = extent.x >= extent.y && extent.x >= extent.z ? 0 : extent.y >= extent.z ? 1 : 2;
        // A partial ordering suffices, as only membership of the halves matters: five items go two
        // left and three right.
        std::nth_element(first, first + count / 2, first + count, [&](int a, int b) {
            const Item &x = items_[static_cast<size_t>(a)], &y = items_[static_cast<size_t>(b)];
            return x.lo[axis] + x.hi[axis] < y.lo[axis] + y.hi[axis];
        });
        return count / 2;
    }
    // Uses the same binning as the counts above, so the sides match the chosen plane and neither
    // is empty.
    const int* middle = std::partition(first, first + count, [&](int i) {
        return binOf(items_[static_cast<size_t>(i)], bestAxis) < bestPlane;
    });
    return static_cast<int>(middle - first);
}

// The exact split of a few items: every cut of the centre order along each axis.
int StaticQueryTree::splitSmall(int* first, int count) {
    const auto order = [&](int axis) {
        std::sort(first, first + count, [&](int a, int b) {
            const Item &x = items_[static_cast<size_t>(a)], &y = items_[static_cast<size_t>(b)];
            return x.lo[axis] + x.hi[axis] < y.lo[axis] + y.hi[axis];
        });
    };
    float rightArea[kSmall];
    float bestCost = kInf;
    // These defaults stand if no cut costs less than infinity, as with unbounded boxes; the items
    // are then halved along the first axis.
    int bestAxis = 0, bestLeft = count / 2;
    for (int axis = 0; axis < 3; ++axis) {
        order(axis);
        Vec3 lo(kInf), hi(-kInf);
        // Stops at 1 because each cut leaves at least one item on the left.
        for (int k = count - 1; k > 0; --k) {
            lo = glm::min(lo, items_[static_cast<size_t>(first[k])].lo);
            hi = glm::max(hi, items_[static_cast<size_t>(first[k])].hi);
            rightArea[k] = area(lo, hi);
        }
        lo = Vec3(kInf);
        hi = Vec3(-kInf);
        for (int k = 1; k < count; ++k) {
            lo = glm::min(lo, items_[static_cast<size_t>(first[k - 1])].lo);
            hi = glm::max(hi, items_[static_cast<size_t>(first[k - 1])].hi);
            // For four items, the cut at 1 costs the left area once plus the right area three
            // times.
            const float c = area(lo, hi) * static_cast<float>(k) + rightArea[k] * static_cast<float>(count - k);
            if (c < bestCost) {
                bestCost = c;
                bestAxis = axis;
                bestLeft = k;
            }
        }
    }
    // The loop leaves the items sorted along the last axis, so another winner needs its order
    // restored before the left count means anything.
    if (bestAxis != 2) order(bestAxis);
    return bestLeft;
}

} // namespace sky::detail
