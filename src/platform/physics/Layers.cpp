/*
 * Keeps one process-wide table of layer names and a 32 by 32 collision matrix, stored as one
 * 32-bit row per layer. The setters refuse layers outside 0..31 with a warning, while the getters
 * answer them with an empty name, false or 0. Each matrix write raises a version number, which
 * PhysicsWorld compares at a sync to decide whether to copy the rows and filter its pairs again.
 */
#include "platform/physics/Layers.h"

#include <set>

#include "platform/Log.h"

namespace sky {

namespace {
struct Registry {
    std::array<std::string, Layers::kCount> names;
    std::array<uint32_t, Layers::kCount> matrix;
    uint64_t version = 0;

    Registry() { reset(); }
    void reset() {
        names.fill({});
        names[Layers::kDefault] = "Default";
        names[Layers::kSensor] = "Sensor";
        matrix.fill(~0u);
        // The version goes on counting through a reset, so a world that copied the old matrix sees
        // a change.
        ++version;
    }
};

Registry& registry() {
    static Registry r;
    return r;
}
} // namespace

void Layers::setName(int layer, std::string name) {
    if (!valid(layer)) {
        log::warn("layer " + std::to_string(layer) + " is outside 0..31; name \"" + name + "\" ignored");
        return;
    }
    if (layer == kDefault || layer == kSensor) {
        log::warn("layer " + std::to_string(layer) + " keeps its built-in name");
        return;
    }
    const int existing = fromName(name);
    // Giving a layer the name it already has passes; only another layer's name is refused, which
    // keeps fromName unambiguous.
    if (!name.empty() && existing >= 0 && existing != layer) {
        log::warn("layer name \"" + name + "\" is already layer " + std::to_string(existing));
        return;
    }
    registry().names[layer] = std::move(name);
}

const std::string& Layers::name(int layer) {
    static const std::string none;
    return valid(layer) ? registry().names[layer] : none;
}

int Layers::fromName(std::string_view name) {
    if (name.empty()) return -1;
    const auto& names = registry().names;
    for (int i = 0; i < kCount; ++i)
        if (names[i] == name) return i;
    return -1;
}

void Layers::setCollision(int a, int b, bool collide) {
    if (!valid(a) || !valid(b)) {
        log::warn("collision matrix: layers " + std::to_string(a) + " and " + std::to_string(b) + " must be 0..31");
        return;
    }
    auto& m = registry().matrix;
    const uint32_t bitA = 1u << a;
    const uint32_t bitB = 1u << b;
    // Both rows change together to keep the matrix symmetric: for layers 8 and 9, bit 9 of row 8
    // and bit 8 of row 9.
    if (collide) {
        m[a] |= bitB;
        m[b] |= bitA;
    } else {
        m[a] &= ~bitB;
        m[b] &= ~bitA;
    }
    ++registry().version;
}

bool Layers::collide(int a, int b) {
    if (!valid(a) || !valid(b)) return false;
    return (registry().matrix[a] >> b) & 1u;
}

uint32_t Layers::collisionRow(int layer) { return valid(layer) ? registry().matrix[layer] : 0u; }

uint64_t Layers::matrixVersion() { return registry().version; }

void Layers::reset() { registry().reset(); }

int Layers::sanitize(int layer) {
    if (valid(layer)) return layer;
    static std::set<int> reported;
    if (reported.insert(layer).second)
        log::warn("object layer " + std::to_string(layer) + " is outside 0..31; treated as Default");
    return kDefault;
}

} // namespace sky
