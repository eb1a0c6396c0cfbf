/*
 * Builds a mask from layer names by looking each one up in the Layers registry at call time, so
 * layers must be named first.
 */
#include "platform/physics/LayerMask.h"

#include <string>

#include "platform/Log.h"

namespace sky {

LayerMask LayerMask::fromNames(std::initializer_list<std::string_view> names) {
    LayerMask m;
    for (std::string_view n : names) {
        const int layer = Layers::fromName(n);
        if (layer < 0) {
            log::warn("layer mask: no layer is named \"" + std::string(n) + "\"");
            continue;
        }
        m = m.with(layer);
    }
    return m;
}

} // namespace sky
