#pragma once
// The physics world's tree of static colliders for queries whose layers hold nothing that moves:
// a bounding volume hierarchy of four-wide nodes over the colliders' world bounds, flattened into
// one array. Each child slot carries the layer bits of everything below it, so a walk descends
// only where its mask can hit something. Changes mark the tree stale; the next walk rebuilds it,
// or refits it when colliders only moved.
#include <cstdint>
#include <limits>
#include <vector>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define SKY_QUERY_TREE_SSE 1
#endif

#include "platform/Math.h"

namespace sky::detail {

struct ColliderRecord;

class StaticQueryTree {
public:
    // Bounds and filter bits of one collider. `trigger` keeps it out of walks that ignore triggers.
    int insert(ColliderRecord& record, const Vec3& lo, const Vec3& hi, int layer, bool trigger);
    void remove(int handle);
    void move(int handle, const Vec3& lo, const Vec3& hi);
    size_t size() const { return items_.size() - free_.size(); }
    // Whole-tree rebuilds so far (tests read it to see the bookkeeping work).
    uint64_t rebuilds() const { return rebuilds_; }

    // What a walk asks: the layers it may hit and whether triggers count.
    struct Filter {
        uint32_t layers = 0;
        bool triggers = false;
    };

    // Visits each collider whose bounds the ray meets within `maxDistance`, nearest bounds first.
    // `visit(record, entry)` returns the distance beyond which it wants nothing more (return the
    // current limit to see everything; a negative one ends the walk). `direction` is a unit vector.
    template <class Visit>
    void ray(const Vec3& origin, const Vec3& direction, float maxDistance, Filter f, Visit&& visit) {
        walkRay<false>(origin, direction, maxDistance, Vec3(0), Vec3(0), f, visit);
    }
    // The same for a box moving along the ray: `shapeLo`/`shapeHi` are its bounds about the origin.
    template <class Visit>
    void sweep(const Vec3& origin, const Vec3& direction, float maxDistance, const Vec3& shapeLo, const Vec3& shapeHi,
               Filter f, Visit&& visit) {
        walkRay<true>(origin, direction, maxDistance, shapeLo, shapeHi, f, visit);
    }
    // Visits each collider whose bounds touch the box.
    template <class Visit>
    void overlap(const Vec3& lo, const Vec3& hi, Filter f, Visit&& visit);

private:
    static constexpr int kWidth = 4;
    // A child slot: a node index, a leaf (~item index), or empty.
    static constexpr int32_t kEmpty = std::numeric_limits<int32_t>::min();

    struct alignas(16) Node {
        float lo[3][kWidth];   // per axis, per child
        float hi[3][kWidth];
        int32_t child[kWidth];
        uint32_t solidBits[kWidth];   // layers of the non-trigger colliders below each child
        uint32_t allBits[kWidth];     // and with the triggers
    };
    struct Item {
        ColliderRecord* record = nullptr;
        Vec3 lo{0}, hi{0};
        uint32_t bit = 0;
        bool trigger = false;
        bool live = false;
    };

    std::vector<Node> nodes_;
    std::vector<Item> items_;
    std::vector<int> free_;
    bool stale_ = false;      // items came or went: rebuild
    bool moved_ = false;      // items only moved: refit
    float builtCost_ = 0;     // the surface area sum right after the last build
    uint64_t rebuilds_ = 0;
    std::vector<int> scratch_;

    void refresh() {
        if (stale_) rebuild();
        else if (moved_) refit();
    }
    void rebuild();
    void refit();
    int build(int* first, int count, int depth);
    int splitInHalves(int* first, int count, int depth);
    int splitSmall(int* first, int count);
    static constexpr int kSmall = 12;   // sets split exactly rather than binned
    void bounds(int32_t child, Vec3& lo, Vec3& hi, uint32_t& solid, uint32_t& all) const;
    float cost() const;

    template <bool Fat, class Visit>
    void walkRay(const Vec3& origin, const Vec3& direction, float maxDistance, const Vec3& shapeLo,
                 const Vec3& shapeHi, Filter f, Visit& visit);

    static float inverse(float d) {
        // Large but finite, so that no 0 * inf makes a NaN and a flat ray still has a sign.
        constexpr float kHuge = 1e30f;
        if (d == 0.0f) return kHuge;
        const float inv = 1.0f / d;
        return std::clamp(inv, -kHuge, kHuge);
    }
};

// --- walks -------------------------------------------------------------------------------------

template <bool Fat, class Visit>
void StaticQueryTree::walkRay(const Vec3& origin, const Vec3& direction, float maxDistance, const Vec3& shapeLo,
                              const Vec3& shapeHi, Filter f, Visit& visit) {
    refresh();
    if (nodes_.empty()) return;
    const Vec3 inv(inverse(direction.x), inverse(direction.y), inverse(direction.z));
    struct Entry {
        int32_t child;
        float entry;
    };
    Entry stack[64 * kWidth];
    int top = 0;
    stack[top++] = {0, 0.0f};
    float limit = maxDistance;
    const uint32_t want = f.layers;
    while (top > 0) {
        const Entry e = stack[--top];
        if (e.entry > limit) continue;
        if (e.child < 0) {
            limit = visit(*items_[static_cast<size_t>(~e.child)].record, e.entry);
            continue;
        }
        const Node& n = nodes_[static_cast<size_t>(e.child)];
        const uint32_t* bits = f.triggers ? n.allBits : n.solidBits;
        float entryT[kWidth];
        int hitMask = 0;
#ifdef SKY_QUERY_TREE_SSE
        {
            __m128 tmin = _mm_setzero_ps();
            __m128 tmax = _mm_set1_ps(limit);
            for (int a = 0; a < 3; ++a) {
                __m128 lo = _mm_load_ps(n.lo[a]);
                __m128 hi = _mm_load_ps(n.hi[a]);
                if constexpr (Fat) {
                    // As Bullet fattens its tree's boxes for a swept box.
                    lo = _mm_sub_ps(lo, _mm_set1_ps(shapeHi[a]));
                    hi = _mm_sub_ps(hi, _mm_set1_ps(shapeLo[a]));
                }
                const __m128 o = _mm_set1_ps(origin[a]);
                const __m128 d = _mm_set1_ps(inv[a]);
                const __m128 t1 = _mm_mul_ps(_mm_sub_ps(lo, o), d);
                const __m128 t2 = _mm_mul_ps(_mm_sub_ps(hi, o), d);
                tmin = _mm_max_ps(tmin, _mm_min_ps(t1, t2));
                tmax = _mm_min_ps(tmax, _mm_max_ps(t1, t2));
            }
            const __m128i b = _mm_and_si128(_mm_load_si128(reinterpret_cast<const __m128i*>(bits)), _mm_set1_epi32(static_cast<int>(want)));
            const __m128 layered = _mm_castsi128_ps(_mm_cmpeq_epi32(b, _mm_setzero_si128()));
            hitMask = _mm_movemask_ps(_mm_andnot_ps(layered, _mm_cmple_ps(tmin, tmax)));
            _mm_storeu_ps(entryT, tmin);
        }
#else
        for (int c = 0; c < kWidth; ++c) {
            float tmin = 0, tmax = limit;
            for (int a = 0; a < 3; ++a) {
                float lo = n.lo[a][c], hi = n.hi[a][c];
                if constexpr (Fat) {
                    lo -= shapeHi[a];
                    hi -= shapeLo[a];
                }
                const float t1 = (lo - origin[a]) * inv[a], t2 = (hi - origin[a]) * inv[a];
                tmin = std::max(tmin, std::min(t1, t2));
                tmax = std::min(tmax, std::max(t1, t2));
            }
            entryT[c] = tmin;
            if ((bits[c] & want) && tmin <= tmax) hitMask |= 1 << c;
        }
#endif
        // Push the hits farthest first, so the nearest is walked first.
        const int base = top;
        for (int c = 0; c < kWidth; ++c) {
            if (!(hitMask >> c & 1)) continue;
            int i = top++;
            for (; i > base && stack[i - 1].entry < entryT[c]; --i) stack[i] = stack[i - 1];
            stack[i] = {n.child[c], entryT[c]};
        }
    }
}

template <class Visit>
void StaticQueryTree::overlap(const Vec3& lo, const Vec3& hi, Filter f, Visit&& visit) {
    refresh();
    if (nodes_.empty()) return;
    int32_t stack[64 * kWidth];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const Node& n = nodes_[static_cast<size_t>(stack[--top])];
        const uint32_t* bits = f.triggers ? n.allBits : n.solidBits;
        for (int c = 0; c < kWidth; ++c) {
            if (!(bits[c] & f.layers)) continue;
            if (n.lo[0][c] > hi.x || n.hi[0][c] < lo.x || n.lo[1][c] > hi.y || n.hi[1][c] < lo.y ||
                n.lo[2][c] > hi.z || n.hi[2][c] < lo.z)
                continue;
            if (n.child[c] < 0) visit(*items_[static_cast<size_t>(~n.child[c])].record);
            else stack[top++] = n.child[c];
        }
    }
}

} // namespace sky::detail
