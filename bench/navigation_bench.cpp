// Cost of navigation: building the mesh of a 200 m square with obstacles, and 100 agents
// crossing it.
#include <benchmark/benchmark.h>

#include "BenchScene.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "platform/Engine.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"

using namespace sky;

namespace {

using skybench::freshScene;

// A 200 m square of ground with a 5 x 5 grid of 8 m blocks in the way.
void square(Scene& s) {
    Entity& ground = s.createEntity("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<BoxCollider>(Vec3(200, 1, 200));
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) {
            Entity& b = s.createEntity("Block");
            b.transform().setPosition({-60.0f + 30 * i, 2, -60.0f + 30 * j});
            b.addComponent<BoxCollider>(Vec3(8, 4, 8));
        }
}

// The mesh cache goes to a folder of the bench's own, emptied before each bake when `cached` is off.
void rebuildLoop(benchmark::State& state, bool cached) {
    const std::filesystem::path cache = std::filesystem::temp_directory_path() / "skyline-navigation-bench";
    std::filesystem::remove_all(cache);
    ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    Scene& s = freshScene(square);
    Navigation& nav = s.system<Navigation>();
    for (auto _ : state) {
        if (!cached) {
            state.PauseTiming();
            std::filesystem::remove_all(cache);
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(nav.rebuild());
    }
    state.counters["tiles"] = nav.tileCount();
    state.counters["polygons"] = nav.polygonCount();
    std::filesystem::remove_all(cache);
}
// A bake (and storing it in the cache).
void BuildMesh200m(benchmark::State& state) { rebuildLoop(state, false); }
BENCHMARK(BuildMesh200m)->Unit(benchmark::kMillisecond);
// The same mesh read back from the cache.
void LoadCachedMesh200m(benchmark::State& state) { rebuildLoop(state, true); }
BENCHMARK(LoadCachedMesh200m)->Unit(benchmark::kMillisecond);

// Each iteration: 100 agents on the west edge walk to the east edge (about 190 m at 3.5 m/s),
// frames of 1/60 s until all have arrived. Reported per frame.
void AgentsCrossing200m(benchmark::State& state) {
    long frames = 0;
    int arrived = 0;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<NavAgent*> agents;
        Scene& s = freshScene([&](Scene& sc) {
            square(sc);
            for (int i = 0; i < 100; ++i) {
                Entity& e = sc.createEntity("Agent");
                e.transform().setPosition({-95, 0, -90.0f + i * 1.8f});
                agents.push_back(&e.addComponent<NavAgent>());
            }
        });
        s.system<Navigation>();
        for (NavAgent* a : agents) {
            Vec3 goal = a->transform().position();
            goal.x = 95;
            a->setStoppingDistance(1);
            a->setDestination(goal);
        }
        state.ResumeTiming();
        const auto started = std::chrono::steady_clock::now();
        arrived = 0;
        for (int f = 0; f < 60 * 120 && arrived < 100; ++f) {
            engine().frame(1.0 / 60.0);
            ++frames;
            if (f % 30 == 0) {
                arrived = 0;
                for (NavAgent* a : agents) arrived += !a->pathPending() && a->remainingDistance() <= 1.25f;   // neighbours jostle
            }
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["arrived"] = arrived;
    state.counters["ms_per_frame"] = seconds * 1000.0 / static_cast<double>(std::max(1L, frames));
}
BENCHMARK(AgentsCrossing200m)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace
