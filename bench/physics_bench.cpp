// Cost of the physics layer: ray casts into a city block full of capsules, and a crowd of
// kinematic capsules streaming through trigger volumes.
#include <benchmark/benchmark.h>

#include "BenchScene.h"

#include <functional>

#include "platform/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

using namespace sky;

namespace {

using skybench::freshScene;

// 20 buildings 10 x 30 x 10 on a 5 x 4 grid 40 m apart, and a ground.
void city(Scene& s) {
    Entity& ground = s.createEntity("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<BoxCollider>(Vec3(400, 1, 400));
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 4; ++j) {
            Entity& b = s.createEntity("Building");
            b.layer = 9;
            b.transform().setPosition({-80.0f + 40 * i, 15, -60.0f + 40 * j});
            b.addComponent<BoxCollider>(Vec3(10, 30, 10));
        }
}

Entity& capsule(Scene& s, const Vec3& at) {
    Entity& e = s.createEntity("Capsule");
    e.layer = 8;
    e.transform().setPosition(at);
    e.addComponent<RigidBody>().setKinematic(true);
    e.addComponent<CapsuleCollider>(0.4f, 1.8f, Vec3(0, 0.9f, 0));
    return e;
}

// 1,000 rays per iteration (one physics step's worth) from random points at eye height in
// random horizontal directions, 100 m, against buildings and 1,000 capsules.
void RayCastsPerStep(benchmark::State& state) {
    Random random(7);
    freshScene([&](Scene& s) {
        city(s);
        for (int i = 0; i < 1000; ++i) capsule(s, {random.range(-100.0f, 100.0f), 0, random.range(-100.0f, 100.0f)});
    });
    PhysicsWorld& world = engine().scene()->system<PhysicsWorld>();
    engine().frame(Clock::kFixedStep);
    struct Ray {
        Vec3 origin, dir;
    };
    std::vector<Ray> rays;
    for (int i = 0; i < 1000; ++i) {
        const float a = random.range(0.0f, 6.2831853f);
        rays.push_back({{random.range(-100.0f, 100.0f), 1.6f, random.range(-100.0f, 100.0f)}, {std::sin(a), 0, std::cos(a)}});
    }
    const LayerMask mask = state.range(0) ? LayerMask::of(9) : LayerMask::defaultQuery();
    long hits = 0;
    for (auto _ : state)
        for (const Ray& r : rays) hits += world.rayCast(r.origin, r.dir, 100, mask).has_value();
    state.counters["hits_per_step"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    state.counters["rays"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1000, benchmark::Counter::kIsRate);
}
BENCHMARK(RayCastsPerStep)->ArgName("buildings_only")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

class EventCounter final : public Behaviour {
    SKY_COMPONENT(EventCounter, Behaviour)
public:
    long events = 0;
    void onTriggerEnter(Collider&) override { ++events; }
    void onTriggerStay(Collider&) override { ++events; }
    void onTriggerExit(Collider&) override { ++events; }
};
SKY_METHODS(EventCounter) {}

// One physics step (sync, Bullet step, events) with 1,000 kinematic capsules marching through a
// 10 x 5 field of trigger boxes, wrapping round at the far side.
void CapsulesThroughTriggers(benchmark::State& state) {
    std::vector<Entity*> walkers;
    EventCounter* counter = nullptr;
    freshScene([&](Scene& s) {
        Entity& ground = s.createEntity("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>(Vec3(400, 1, 400));
        Entity& counting = s.createEntity("Counter");
        counter = &counting.addComponent<EventCounter>();
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 5; ++j) {
                Entity& t = s.createEntity("Trigger", &counting.transform());
                t.transform().setPosition({-90.0f + 20 * i, 1, -40.0f + 20 * j});
                t.addComponent<BoxCollider>(Vec3(6, 2, 6)).setTrigger(true);
                t.addComponent<EventCounter>();
            }
        for (int i = 0; i < 1000; ++i)
            walkers.push_back(&capsule(s, {-100.0f + (i % 40) * 5.0f, 0, -50.0f + (i / 40) * 4.0f}));
    });
    std::vector<EventCounter*> counters = engine().scene()->findObjectsOfType<EventCounter>();
    for (auto _ : state) {
        for (Entity* w : walkers) {
            Vec3 p = w->transform().position();
            p.x += 3.0f * Clock::kFixedStep;
            if (p.x > 100) p.x -= 200;
            w->transform().setPosition(p);
        }
        engine().frame(Clock::kFixedStep);
    }
    long events = 0;
    for (EventCounter* c : counters) events += c->events;
    state.counters["events_per_step"] = static_cast<double>(events) / static_cast<double>(state.iterations());
    state.counters["pairs"] = static_cast<double>(engine().scene()->system<PhysicsWorld>().contactPairCount());
    (void)counter;
}
BENCHMARK(CapsulesThroughTriggers)->Unit(benchmark::kMicrosecond);

} // namespace
