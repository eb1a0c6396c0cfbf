// The crowd-fight benchmark: a hero walking a circle through a grid of buildings while N enemies
// close in on him, every one of them casting rays and sweeping its capsule each physics step.
//
//   crowd_fight N
//
// Prints one line:
//   N=<n> frames=3600 wall_s=<s> ms_per_frame=<ms> realtime_factor=<60/wall_s> enters=<count> exits=<count>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace {

using namespace sky;

// At 1/60 s a frame this is 60 s of game time, the 60 that main divides by the wall time.
constexpr int kFrames = 3600;
constexpr float kRadius = 0.4f;
constexpr float kHeight = 1.8f;
constexpr float kEye = 1.6f;
constexpr int kEnemyLayer = 8;
constexpr int kBuildingLayer = 9;
constexpr int kPlayerLayer = 10;
const LayerMask kBuildings = LayerMask::of(kBuildingLayer);

struct Footprint {
    float x, z;
};

// Both the scene and the spawn filter take the centres from here, so enemies are kept clear of the
// same buildings that get built: x from -80 to 80, z from -60 to 60.
std::vector<Footprint> buildingCentres() {
    std::vector<Footprint> out;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 4; ++j) out.push_back({-80.0f + 40.0f * i, -60.0f + 40.0f * j});
    return out;
}

// Distance from a point to a building's 10 x 10 footprint (0 inside).
float outsideBy(const Footprint& b, float x, float z) {
    // Each axis gives the overshoot past the 5 m half width, cut off at 0. For a building at (0,
    // -20) and the point (8, -11) that is 3 and 4, so the distance is 5.
    const float dx = std::max(std::abs(x - b.x) - 5.0f, 0.0f);
    const float dz = std::max(std::abs(z - b.z) - 5.0f, 0.0f);
    return std::sqrt(dx * dx + dz * dz);
}

// Walks a circle, faces the nearest enemy and looks along its facing for buildings; its sensor
// counts enemies coming and going.
class CircleWalker final : public Behaviour {
    SKY_COMPONENT(CircleWalker, Behaviour)
public:
    long enters = 0;
    long exits = 0;
    long sightings = 0;

    void fixedUpdate() override {
        const float dt = sky::clock().fixedDeltaTime();
        // 3 m/s on a 20 m radius is 0.15 rad/s, about 9 rad over the run. The circle starts at the
        // origin and rounds the building at (0, -20) well clear of its walls, so the position is
        // set without a sweep.
        angle_ += 3.0f / 20.0f * dt;
        Transform& t = transform();
        const Vec3 pos = Vec3(0, 0, -20) + 20.0f * Vec3(std::sin(angle_), 0, std::cos(angle_));
        t.setPosition(pos);
        Entity* nearest = nullptr;
        float best = 0;
        for (Entity* e : scene().findAllWithTag("Enemy")) {
            const float d = math::sqrMagnitude(e->transform().position() - pos);
            // Squared distances are enough to compare. The null test lets the first enemy in
            // whatever its distance, and on a tie the earlier one stays.
            if (!nearest || d < best) {
                nearest = e;
                best = d;
            }
        }
        if (nearest) {
            const Vec3 to = math::flat(nearest->transform().position() - pos);
            // An enemy right on top of the hero gives no direction to look in, so the old facing
            // is kept.
            if (math::sqrMagnitude(to) > 1e-8f) t.setRotation(math::lookRotation(to));
        }
        if (world_->rayCast(pos + Vec3(0, kEye, 0), t.forward(), 100, kBuildings)) ++sightings;
    }
    void onTriggerEnter(Collider& other) override {
        if (other.entity().compareTag("Enemy")) ++enters;
    }
    void onTriggerExit(Collider& other) override {
        if (other.entity().compareTag("Enemy")) ++exits;
    }
    void awake() override { world_ = &scene().system<PhysicsWorld>(); }

private:
    float angle_ = 0;
    PhysicsWorld* world_ = nullptr;
};
SKY_METHODS(CircleWalker) {}

// Closes in on the hero, sliding along buildings, and blinks a flag on a timed routine.
class Chaser final : public Behaviour {
    SKY_COMPONENT(Chaser, Behaviour)
public:
    Ref<Transform> hero;
    bool flag = false;
    long sightings = 0;

    void awake() override { world_ = &scene().system<PhysicsWorld>(); }
    void start() override { startRoutine(blink()); }

    void fixedUpdate() override {
        Transform* target = hero.get();
        // Without a hero the chaser stands still and casts no ray.
        if (!target) return;
        Transform& t = transform();
        const Vec3 pos = t.position();
        const Vec3 to = math::flat(target->position() - pos);
        const float distance = math::magnitude(to);
        if (distance > 1e-4f) t.setRotation(math::lookRotation(to));
        // The step is cut so that it ends 1.5 m from the hero: at 1.51 m it is at most 0.01 m. The
        // same test keeps the division by distance away from zero.
        if (distance > 1.5f) t.setPosition(move(pos, to / distance, std::min(1.5f * sky::clock().fixedDeltaTime(), distance - 1.5f)));
        // Reads the position again, because the ray must start from where the move ended and not
        // from pos.
        if (world_->rayCast(t.position() + Vec3(0, kEye, 0), t.forward(), 10, kBuildings)) ++sightings;
    }

private:
    Routine blink() {
        while (true) {
            flag = !flag;
            co_await wait::seconds(0.5);
        }
    }

    // Sweeps the capsule toward `dir`; on a building it stops short and slides along the wall.
    Vec3 move(Vec3 pos, Vec3 dir, float length) {
        // The gap kept to a wall. The cast reaches this much past the step, so a wall just beyond
        // the end is noticed before the gap is used up.
        constexpr float skin = 0.02f;
        // The first pass goes straight and the second slides. If the slide meets another wall, as
        // in a corner, the capsule stops there and the rest of the step is dropped.
        for (int pass = 0; pass < 2 && length > 1e-5f; ++pass) {
            // The cast takes the centres of the capsule's end spheres, so they sit one radius
            // inside its height, at 0.4 m and 1.4 m above the feet.
            const Vec3 bottom = pos + Vec3(0, kRadius, 0);
            const Vec3 top = pos + Vec3(0, kHeight - kRadius, 0);
            auto hit = world_->capsuleCast(bottom, top, kRadius, dir, length + skin, kBuildings);
            if (!hit) return pos + dir * length;
            // A wall nearer than the skin would give a negative distance; clamping to 0 keeps the
            // capsule in place instead of pushing it back.
            const float allowed = std::max(0.0f, hit->distance - skin);
            pos += dir * allowed;
            length -= allowed;
            const Vec3 slide = math::normalized(math::flat(math::projectOnPlane(dir, hit->normal)));
            // Only the part of the motion along the wall is left. With 0.02 m to go and 60 degrees
            // between dir and the wall, 0.01 m remains, so the nearer to head-on, the shorter the
            // slide.
            length *= glm::dot(slide, dir);
            dir = slide;
        }
        return pos;
    }

    PhysicsWorld* world_ = nullptr;
};
SKY_METHODS(Chaser) {}

// Candidates lie on a 3 m grid out to 180 m, inside the 400 m ground. Those nearest the origin are
// taken first, so a larger n widens the crowd outwards.
std::vector<Vec3> spawnPoints(int n) {
    const auto buildings = buildingCentres();
    std::vector<Vec3> points;
    for (int i = -60; i <= 60; ++i)
        for (int j = -60; j <= 60; ++j) {
            const float x = 3.0f * i, z = 3.0f * j;
            // Leaves a 6 m circle free around the origin, where the hero's walk begins.
            if (x * x + z * z < 36.0f) continue;
            // Being 1 m from a wall leaves 0.6 m beside a capsule of radius 0.4.
            const bool clear = std::all_of(buildings.begin(), buildings.end(),
                                           [&](const Footprint& b) { return outsideBy(b, x, z) >= 1.0f; });
            if (clear) points.push_back({x, 0, z});
        }
    // The x and z tie-breaks put points at equal distance in a fixed order, so the same n gives
    // the same crowd and a smaller crowd is the start of a larger one.
    std::sort(points.begin(), points.end(), [](const Vec3& a, const Vec3& b) {
        const float da = a.x * a.x + a.z * a.z, db = b.x * b.x + b.z * b.z;
        if (da != db) return da < db;
        return a.x != b.x ? a.x < b.x : a.z < b.z;
    });
    // If n is more than the number of clear points, the whole list is returned, shorter than n.
    if (static_cast<int>(points.size()) > n) points.resize(n);
    return points;
}

// The hero comes before the enemies because each chaser takes a reference to his transform. walker
// hands his component back to the caller; the scene owns it.
void build(Scene& s, int n, CircleWalker*& walker) {
    Entity& ground = s.createEntity("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<BoxCollider>(Vec3(400, 1, 400));
    int index = 0;
    for (const Footprint& b : buildingCentres()) {
        Entity& e = s.createEntity("Building" + std::to_string(index++));
        e.layer = kBuildingLayer;
        e.transform().setPosition({b.x, 15, b.z});
        e.addComponent<BoxCollider>(Vec3(10, 30, 10));
    }
    Entity& hero = s.createEntity("Hero");
    hero.tag = "Player";
    hero.layer = kPlayerLayer;
    hero.addComponent<RigidBody>().setKinematic(true);
    hero.addComponent<CapsuleCollider>(kRadius, kHeight, Vec3(0, kHeight / 2, 0));
    walker = &hero.addComponent<CircleWalker>();
    // Enemies are set not to collide with the player layer, so the hero's own capsule does not
    // report them. This child on the sensor layer does, and it moves along with him.
    Entity& sensor = s.createEntity("HeroSensor", &hero.transform());
    sensor.layer = Layers::kSensor;
    sensor.addComponent<SphereCollider>(5.0f, Vec3(0, kHeight / 2, 0)).setTrigger(true);

    index = 0;
    for (const Vec3& p : spawnPoints(n)) {
        Entity& e = s.createEntity("Enemy" + std::to_string(index++));
        e.tag = "Enemy";
        e.layer = kEnemyLayer;
        e.transform().setPosition(p);
        e.addComponent<RigidBody>().setKinematic(true);
        e.addComponent<CapsuleCollider>(kRadius, kHeight, Vec3(0, kHeight / 2, 0));
        e.addComponent<Chaser>().hero = &hero.transform();
    }
}

int parseCount(int argc, char** argv) {
    constexpr int fallback = 100;
    if (argc < 2) {
        log::warn("usage: crowd_fight N; running with N=" + std::to_string(fallback));
        return fallback;
    }
    char* end = nullptr;
    const long n = std::strtol(argv[1], &end, 10);
    // The end check turns away text such as 12x, and a number too big for long comes back from
    // strtol at the limit, so the range check catches it. Zero is allowed and gives a hero without
    // enemies.
    if (!end || *end != '\0' || n < 0 || n > 100000) {
        log::warn(std::string("crowd_fight: N must be a whole number from 0 to 100000, not \"") + argv[1] +
                  "\"; running with N=" + std::to_string(fallback));
        return fallback;
    }
    return static_cast<int>(n);
}

} // namespace

int main(int argc, char** argv) {
    const int n = parseCount(argc, argv);
    Layers::reset();
    Layers::setName(kEnemyLayer, "Enemy");
    Layers::setName(kBuildingLayer, "Building");
    Layers::setName(kPlayerLayer, "Player");
    // Enemies meet buildings (and sensors), not each other or the hero.
    for (int l = 0; l < Layers::kCount; ++l) Layers::setCollision(kEnemyLayer, l, l == kBuildingLayer || l == Layers::kSensor);

    Engine& e = engine();
    e.resetAll();
    CircleWalker* walker = nullptr;
    e.registerScene("CrowdFight", 0, [&](Scene& s) { build(s, n, walker); });
    e.loadScene("CrowdFight");

    // Timing starts after the scene is loaded, so building it does not count.
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) e.frame(1.0 / 60.0);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    // Printed before the reset, since walker belongs to the scene. A wall time of 30 s gives a
    // realtime factor of 2.00 and 8.333 ms a frame.
    std::printf("N=%d frames=%d wall_s=%.3f ms_per_frame=%.3f realtime_factor=%.2f enters=%ld exits=%ld\n", n, kFrames,
                wall, wall * 1000.0 / kFrames, 60.0 / wall, walker->enters, walker->exits);
    e.resetAll();
    return 0;
}
