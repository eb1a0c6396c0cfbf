// Cost of the physics layer: ray casts into a city block full of capsules, and a crowd of
// kinematic capsules streaming through trigger volumes.
#include <benchmark/benchmark.h>

#include "BenchScene.h"

#include <btBulletCollisionCommon.h>

#include <functional>

#include "platform/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/ShapeSweep.h"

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

// One capsule sweep against one building, as the crowd's walkers slide along walls: an upright
// capsule (radius 0.4, 1.8 m) moving level for a step, from within 5 cm of the wall's face (the
// near misses a 1 cm clearance test does not drop, and the hits), against a 10 x 30 x 10 box turned
// about the vertical. The closed form (bullet=0) against Bullet's convex sweep (bullet=1), as the
// query walk calls it per candidate.
void BM_CapsuleBoxSweep(benchmark::State& state) {
    const Vec3 boxCentre{3, 15, -2}, half{5, 15, 5};
    const Quat turn = math::angleAxis(27, math::kUp);
    const glm::mat3 basis = glm::mat3_cast(turn);
    const Vec3 normal = turn * Vec3(-1, 0, 0), along = turn * Vec3(0, 0, 1);
    struct Sweep {
        Vec3 centre, motion;
    };
    Random random(11);
    std::vector<Sweep> sweeps;
    for (int i = 0; i < 256; ++i) {
        const float gap = random.range(0.0f, 0.05f), side = random.range(-half.z, half.z), up = random.range(-14.0f, 10.0f);
        const float slide = random.range(-1.0f, 1.0f), approach = random.range(-0.3f, 0.6f), length = random.range(0.02f, 0.12f);
        const Vec3 centre = boxCentre + normal * (half.x + 0.4f + gap) + along * side + Vec3(0, up, 0);
        sweeps.push_back({centre, glm::normalize(along * slide - normal * approach) * length});
    }
    const Vec3 halfAxis{0, 0.5f, 0};
    const float radius = 0.4f, margin = 0.04f;

    btBoxShape box(btVector3(half.x, half.y, half.z));
    box.setMargin(margin);
    btCollisionObject object;
    object.setCollisionShape(&box);
    object.setWorldTransform(btTransform(btQuaternion(turn.x, turn.y, turn.z, turn.w), btVector3(boxCentre.x, boxCentre.y, boxCentre.z)));
    btCapsuleShape capsule(radius, 2 * halfAxis.y);
    btCollisionWorld::ClosestConvexResultCallback result(btVector3(0, 0, 0), btVector3(0, 0, 0));

    const bool bullet = state.range(0) != 0;
    long hits = 0;
    std::size_t next = 0;
    for (auto _ : state) {
        const Sweep& s = sweeps[next++ & 255];
        if (bullet) {
            const btTransform from(btQuaternion::getIdentity(), btVector3(s.centre.x, s.centre.y, s.centre.z));
            const Vec3 end = s.centre + s.motion;
            const btTransform to(btQuaternion::getIdentity(), btVector3(end.x, end.y, end.z));
            result.m_closestHitFraction = 1;
            result.m_hitCollisionObject = nullptr;
            btCollisionWorld::objectQuerySingle(&capsule, from, to, &object, &box, object.getWorldTransform(), result, 0);
            hits += result.m_hitCollisionObject != nullptr && result.m_closestHitFraction > 0;
        } else {
            auto hit = detail::sweepCapsuleBox(s.centre, halfAxis, radius, s.motion, boxCentre, basis, half, margin);
            benchmark::DoNotOptimize(hit);
            hits += hit.has_value();
        }
    }
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CapsuleBoxSweep)->ArgName("bullet")->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

} // namespace
