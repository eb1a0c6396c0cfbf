#include "platform/physics/StaticQueryTree.h"

#include <algorithm>
#include <numeric>

namespace sky::detail {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
// Deeper than this, splits go by count alone, which keeps the walks' fixed stacks large enough
// whatever the colliders' layout.
constexpr int kMaxSahDepth = 16;
// A refit tree whose boxes have grown this much against the built one is rebuilt.
constexpr float kDegraded = 1.5f;

float area(const Vec3& lo, const Vec3& hi) {
    const Vec3 d = glm::max(hi - lo, Vec3(0));
    return d.x * d.y + d.y * d.z + d.z * d.x;
}

} // namespace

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
    if (child < 0) {
        const Item& it = items_[static_cast<size_t>(~child)];
        lo = it.lo;
        hi = it.hi;
        all = it.bit;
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
        for (int g = 0; g < groupCount; ++g)
            if (groups[g].count > 1 && (widest < 0 || groups[g].count > groups[widest].count)) widest = g;
        if (widest < 0) break;
        const Group g = groups[widest];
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

// Orders the items and returns how many go left: the surface-area-heuristic split over the
// three axes' centre orders (a few hundred colliders at most, so a full sweep is cheap).
int StaticQueryTree::splitInHalves(int* first, int count, int depth) {
    const auto centre = [&](int i, int axis) {
        const Item& it = items_[static_cast<size_t>(i)];
        return it.lo[axis] + it.hi[axis];
    };
    const auto order = [&](int axis) {
        std::sort(first, first + count, [&](int a, int b) {
            const float ca = centre(a, axis), cb = centre(b, axis);
            return ca != cb ? ca < cb : a < b;
        });
    };
    if (depth >= kMaxSahDepth) {
        Vec3 lo(kInf), hi(-kInf);
        for (int k = 0; k < count; ++k)
            for (int a = 0; a < 3; ++a) {
                lo[a] = std::min(lo[a], centre(first[k], a));
                hi[a] = std::max(hi[a], centre(first[k], a));
            }
        const Vec3 d = hi - lo;
        order(d.x >= d.y && d.x >= d.z ? 0 : d.y >= d.z ? 1 : 2);
        return count / 2;
    }
    std::vector<float> rightArea(static_cast<size_t>(count));
    float bestCost = kInf;
    int bestAxis = 0, bestLeft = count / 2;
    for (int axis = 0; axis < 3; ++axis) {
        order(axis);
        Vec3 lo(kInf), hi(-kInf);
        for (int k = count - 1; k > 0; --k) {
            const Item& it = items_[static_cast<size_t>(first[k])];
            lo = glm::min(lo, it.lo);
            hi = glm::max(hi, it.hi);
            rightArea[static_cast<size_t>(k)] = area(lo, hi);
        }
        lo = Vec3(kInf);
        hi = Vec3(-kInf);
        for (int k = 1; k < count; ++k) {
            const Item& it = items_[static_cast<size_t>(first[k - 1])];
            lo = glm::min(lo, it.lo);
            hi = glm::max(hi, it.hi);
            const float c = area(lo, hi) * static_cast<float>(k) +
                            rightArea[static_cast<size_t>(k)] * static_cast<float>(count - k);
            if (c < bestCost) {
                bestCost = c;
                bestAxis = axis;
                bestLeft = k;
            }
        }
    }
    if (bestAxis != 2) order(bestAxis);
    return bestLeft;
}

} // namespace sky::detail
