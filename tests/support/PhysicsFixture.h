#pragma once
// A clean engine and layer table around each physics test, and a one-scene loader.
#include <functional>

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/physics/Layers.h"

namespace skytest {

class PhysicsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        sky::Layers::reset();
        sky::engine().resetAll();
    }
    void TearDown() override {
        sky::engine().resetAll();
        sky::Layers::reset();
    }
    static sky::Scene& load(const std::function<void(sky::Scene&)>& build) {
        sky::engine().registerScene("Physics", 0, build);
        sky::engine().loadScene("Physics");
        return *sky::engine().scene();
    }
    // Frames of exactly one physics step each.
    static void steps(int n) {
        for (int i = 0; i < n; ++i) sky::engine().frame(sky::Clock::kFixedStep);
    }
};

} // namespace skytest
