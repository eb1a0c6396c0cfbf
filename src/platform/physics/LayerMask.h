#pragma once
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "platform/physics/Layers.h"

namespace sky {

// A set of layers as 32 bits; queries take one to choose what they may hit.
class LayerMask {
public:
    constexpr LayerMask() = default;
    constexpr explicit LayerMask(uint32_t bits) : bits_(bits) {}

    static constexpr LayerMask none() { return LayerMask(0u); }
    static constexpr LayerMask everything() { return LayerMask(~0u); }
    // What queries use unless told otherwise: every layer but the sensor layer.
    static constexpr LayerMask defaultQuery() { return everything().without(Layers::kSensor); }
    static constexpr LayerMask of(int layer) { return Layers::valid(layer) ? LayerMask(1u << layer) : none(); }
    static constexpr LayerMask of(std::initializer_list<int> layers) {
        LayerMask m;
        for (int l : layers) m = m.with(l);
        return m;
    }
    // From registered layer names; unknown names are logged and left out.
    static LayerMask fromNames(std::initializer_list<std::string_view> names);

    constexpr uint32_t bits() const { return bits_; }
    constexpr bool contains(int layer) const { return Layers::valid(layer) && ((bits_ >> layer) & 1u); }
    constexpr bool empty() const { return bits_ == 0; }
    constexpr LayerMask with(int layer) const { return LayerMask(bits_ | of(layer).bits_); }
    constexpr LayerMask without(int layer) const { return LayerMask(bits_ & ~of(layer).bits_); }

    constexpr LayerMask operator|(LayerMask o) const { return LayerMask(bits_ | o.bits_); }
    constexpr LayerMask operator&(LayerMask o) const { return LayerMask(bits_ & o.bits_); }
    constexpr LayerMask operator~() const { return LayerMask(~bits_); }
    friend constexpr bool operator==(LayerMask, LayerMask) = default;

private:
    uint32_t bits_ = 0;
};

} // namespace sky
