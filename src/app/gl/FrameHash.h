#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace sky::app {

struct RenderFrame;

// A running 64-bit hash of what a frame draws, so a frame that would repeat the last picture can be
// skipped. Values are added field by field (never structs with padding), so equal pictures always
// hash equal.
class FrameHash {
public:
    explicit FrameHash(uint64_t seed = kSeed) : h_(seed) {}

    // Plain values and structs made only of floats (vectors, matrices, vertices).
    template <class T>
    void add(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        bytes(&v, sizeof v);
    }
    template <class T>
    void addSpan(const std::vector<T>& items) {
        static_assert(std::is_trivially_copyable_v<T>);
        add(items.size());
        if (!items.empty()) bytes(items.data(), items.size() * sizeof(T));
    }
    void bytes(const void* data, size_t size);
    uint64_t value() const { return h_; }

    // The world pass's picture: camera, lights, meshes, effects, debug lines and the sky's time.
    static uint64_t of(const RenderFrame& frame, uint64_t seed = kSeed);

    static constexpr uint64_t kSeed = 0xcbf29ce484222325ull;

private:
    uint64_t h_;
};

} // namespace sky::app
