#pragma once
// Fixture helpers: a fresh engine with one scene built by a lambda, stepped at a fixed frame rate.
#include <functional>
#include <string>

#include "platform/Engine.h"
#include "platform/Entity.h"
#include "platform/Scene.h"
#include "platform/physics/BoxCollider.h"

namespace skytest {

inline constexpr double kFrame = 1.0 / 60.0;

inline sky::Scene& loadScene(std::function<void(sky::Scene&)> build, const std::string& name = "Test") {
    sky::Engine& e = sky::engine();
    e.resetAll();
    e.registerScene(name, 0, std::move(build));
    e.loadScene(name);
    return *e.scene();
}

inline void runFrames(int n, double dt = kFrame) {
    for (int i = 0; i < n; ++i) sky::engine().frame(dt);
}

inline void runSeconds(double seconds, double dt = kFrame) {
    runFrames(static_cast<int>(seconds / dt + 0.5), dt);
}

// Flat ground `size` metres square, its top at y = 0.
inline sky::Entity& flatGround(sky::Scene& s, float size) {
    sky::Entity& g = s.createEntity("Ground");
    g.transform().setPosition({0, -0.5f, 0});
    g.addComponent<sky::BoxCollider>(sky::Vec3(size, 1, size));
    return g;
}

} // namespace skytest
