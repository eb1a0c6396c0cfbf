// Frame cost of the engine core: many live routines, template copies, messages up a chain.
#include <benchmark/benchmark.h>

#include "BenchScene.h"

#include "platform/Engine.h"

using namespace sky;

namespace {

using skybench::freshScene;

// One component serves all the benchmarks here: Flip is a routine that runs without end, partner
// is a reference into the copied hierarchy, and Ping is reached by name through the method table.
class Ticker : public Behaviour {
    SKY_COMPONENT(Ticker, Behaviour)
public:
    int flips = 0;
    Ref<Entity> partner;
    Routine Flip() {
        while (true) {
            co_await wait::seconds(0.5);
            ++flips;
        }
    }
    void Ping() { ++flips; }
};
SKY_METHODS(Ticker) { m.add("Ping", &Ticker::Ping); }

void FrameWithLiveRoutines(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    freshScene([&](Scene& s) {
        auto& e = s.createEntity("Owner");
        for (int i = 0; i < 100; ++i) e.addComponent<Ticker>();
    });
    auto owners = engine().scene()->findAny("Owner")->getComponents<Ticker>();
    // Deals the routines out in turn, so 10,000 of them over 100 tickers is 100 each. They start
    // together and wait 0.5 s, so at 1/60 s a frame about one frame in thirty resumes them and the
    // others carry waiting routines.
    for (int i = 0; i < count; ++i) owners[i % owners.size()]->startRoutine(owners[i % owners.size()]->Flip());
    for (auto _ : state) engine().frame(1.0 / 60.0);
    state.counters["routines"] = static_cast<double>(engine().scene()->routines().liveCount());
}
BENCHMARK(FrameWithLiveRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

void CopyTemplate(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    Entity* tpl = nullptr;
    freshScene([&](Scene& s) {
        tpl = &s.createTemplate("Root");
        std::vector<Entity*> all{tpl};
        // A parent comes earlier in the list, so it exists already. Parts 1 to 3 hang under the
        // root and 4 to 6 under part 1, since (4 - 1) / 3 to (6 - 1) / 3 give 1.
        for (int i = 1; i < objects; ++i) all.push_back(&s.createTemplate("Part", &all[(i - 1) / 3]->transform()));
        // Three components per object, each pointing at another object of the hierarchy.
        for (size_t i = 0; i < all.size(); ++i)
            for (int k = 0; k < 3; ++k) all[i]->addComponent<Ticker>().partner = all[(i * 7 + k) % all.size()];
    });
    Scene& s = *engine().scene();
    for (auto _ : state) {
        Entity& copy = s.instantiate(*tpl);
        benchmark::DoNotOptimize(&copy);
        // Removal is left out of the timing but done at once, so copies do not pile up in the
        // scene and slow later iterations.
        state.PauseTiming();
        s.destroy(copy);
        s.applyDestroys();
        state.ResumeTiming();
    }
}
BENCHMARK(CopyTemplate)->Arg(50)->Unit(benchmark::kMicrosecond);

void MessageUpChain(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    Entity* leaf = nullptr;
    freshScene([&](Scene& s) {
        Transform* parent = nullptr;
        for (int i = 0; i < depth; ++i) {
            // The first link has a null parent and is the root; each later one hangs under the
            // link before, so leaf ends up deepest.
            leaf = &s.createEntity("Link", parent);
            leaf->addComponent<Ticker>();
            parent = &leaf->transform();
        }
    });
    for (auto _ : state) benchmark::DoNotOptimize(leaf->sendMessageUpwards("Ping"));
}
BENCHMARK(MessageUpChain)->Arg(10);

} // namespace
