#pragma once
// A clean engine and layer table with one scene built by `build`, for benchmarks.
#include <functional>

#include "platform/Engine.h"
#include "platform/physics/Layers.h"

namespace skybench {

inline sky::Scene& freshScene(const std::function<void(sky::Scene&)>& build) {
    sky::Engine& e = sky::engine();
    e.resetAll();
    sky::Layers::reset();
    e.registerScene("Bench", 0, build);
    e.loadScene("Bench");
    return *e.scene();
}

} // namespace skybench
