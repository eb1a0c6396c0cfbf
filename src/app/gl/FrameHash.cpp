/*
 * Folds raw bytes into a running 64-bit state, where both the order of the values and the seed
 * affect the result. A frame's fields pass through add and addSpan into bytes, in one fixed
 * sequence.
 */
#include "app/gl/FrameHash.h"

#include "app/gl/RenderFrame.h"

namespace sky::app {

void FrameHash::bytes(const void* data, size_t size) {
    // FNV-1a over 8-byte words, then the tail: quick enough for a few hundred kilobytes a frame.
    constexpr uint64_t kPrime = 0x100000001b3ull;
    const auto* p = static_cast<const unsigned char*>(data);
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t w;
        // Copying allows input at any alignment; 20 bytes make two words here and four single
        // steps below.
        std::memcpy(&w, p + i, 8);
        h_ = (h_ ^ w) * kPrime;
    }
    for (; i < size; ++i) h_ = (h_ ^ p[i]) * kPrime;
}

uint64_t FrameHash::of(const RenderFrame& f, uint64_t seed) {
    FrameHash h(seed);
    h.add(f.view);
    h.add(f.projection);
    h.add(f.cameraPosition);
    h.add(f.farClip);
    h.add(f.sunDirection);
    h.add(f.sunColor);
    h.add(f.skyAmbient);
    h.add(f.groundAmbient);
    h.addSpan(f.pointLights);
    // The count goes in before the items, so it marks where one list ends and the next begins.
    h.add(f.meshes.size());
    for (const MeshDraw& m : f.meshes) {
        h.add(m.mesh);
        h.add(m.instance);
        h.add(m.blend);
        h.add(m.cutout);
    }
    h.add(f.effects.size());
    for (const EffectBatch& b : f.effects) {
        h.add(b.mode);
        h.add(b.blend);
        h.add(b.layer);
        h.add(b.uvTransform);
        h.add(b.depth);
        h.addSpan(b.vertices);
    }
    h.addSpan(f.debugLines);
    h.add(f.time);
    return h.value();
}

} // namespace sky::app
