// The human-crowd benchmark: 100 human AIs on a navigation mesh among buildings, patrolling their
// paths, sensing a hero who walks a circle through them, and chasing, shooting at or fleeing from
// him, for one minute of game time at 60 frames a second.
//
//   human_crowd [N] [FRAMES]
//
// Prints one line of milliseconds per frame, split by phase:
//   N=<n> frames=<f> ai_ms=<ms> navigation_ms=<ms> physics_ms=<ms> total_ms=<ms> then the number
//   of AIs that ever chased, attacked, fled or went on alert, the shots fired and the AIs still on
//   the mesh.
// "ai" is every behaviour, routine and delayed call (the AIs' state machines, sight tests, shots
// and sensors' bookkeeping); "navigation" the crowd's planning and steering; "physics" the
// simulation step with its trigger and collision dispatch.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../BenchScene.h"
#include "enemies/HumanAI.h"
#include "platform/Engine.h"
#include "platform/Entity.h"
#include "platform/Scene.h"
#include "platform/SceneSystem.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/HumanBone.h"
#include "platform/navigation/NavAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"

namespace {

using namespace sky;
using Steady = std::chrono::steady_clock;

constexpr int kEnemyLayer = 8;

// Two systems bracket a phase's engine service: the first stamps the time, the second adds the
// time since to a total.
struct PhaseClock {
    // One mark is enough because a start and its end run in pairs. If a frame holds several fixed
    // steps, each adds its own span to total.
    Steady::time_point mark;
    double total = 0;
};

// step picks the hook that stamps: true for the fixed step, false for after the update; the other
// hook does nothing. The matching PhaseEnd must get the same clock and the same step, or it
// measures from a stale mark.
class PhaseStart final : public SceneSystem {
public:
    PhaseStart(PhaseClock& clock, int order, bool step) : clock_(clock), order_(order), step_(step) {}
    int order() const override { return order_; }
    void fixedStep(Scene&, float) override {
        if (step_) clock_.mark = Steady::now();
    }
    void afterUpdate(Scene&, float) override {
        if (!step_) clock_.mark = Steady::now();
    }

private:
    PhaseClock& clock_;
    int order_;
    bool step_;
};

// Its order must be above that of the measured service, and the start's below it. Anything else
// ordered between the two is counted as well.
class PhaseEnd final : public SceneSystem {
public:
    PhaseEnd(PhaseClock& clock, int order, bool step) : clock_(clock), order_(order), step_(step) {}
    int order() const override { return order_; }
    void fixedStep(Scene&, float) override {
        if (step_) add();
    }
    void afterUpdate(Scene&, float) override {
        if (!step_) add();
    }

private:
    void add() { clock_.total += std::chrono::duration<double, std::milli>(Steady::now() - clock_.mark).count(); }
    PhaseClock& clock_;
    int order_;
    bool step_;
};

// Walks a circle of 30 m through the crowd, 3 m/s.
class CircleWalker final : public Behaviour {
    SKY_COMPONENT(CircleWalker, Behaviour)
public:
    void fixedUpdate() override {
        // 3 m/s on a 30 m radius is 0.1 rad/s, so one minute covers 6 rad, just short of a full
        // circle.
        angle_ += 3.0f / 30.0f * sky::clock().fixedDeltaTime();
        const Vec3 p{30 * std::sin(angle_), 0, 30 * std::cos(angle_)};
        // The heading runs from the old position to the new one, so the rotation must be set
        // before the move. The other way round the difference would be zero and have no direction.
        transform().setRotation(math::lookRotation(math::normalized(p - transform().position())));
        transform().setPosition(p);
    }

private:
    float angle_ = 0;
};
SKY_METHODS(CircleWalker) {}

// There is one state and no transition, so the humans stay in Idle whatever the flags and the
// trigger say. One controller is shared by the whole crowd.
std::shared_ptr<const AnimatorController> humanAnimator() {
    auto c = std::make_shared<AnimatorController>("BenchHuman");
    for (const char* b : {"isIdle", "isDead", "isWalking", "isRunning", "isFiring", "isCrouch", "Arrested"}) c->addBool(b);
    c->addTrigger("Hit");
    c->addState("Idle", 1, true);
    return c;
}

// The pointers belong to the scene's entities and hold only while it is loaded. They are added in
// creation order, so an index here is also the index into main's seen.
struct Crowd {
    std::vector<HumanAI*> ais;
};

void build(Scene& s, int n, Crowd& crowd) {
    Entity& ground = s.createEntity("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<BoxCollider>(Vec3(160, 1, 160));
    for (int i = -2; i <= 2; ++i)
        for (int j = -2; j <= 2; ++j) {
            // Keeps every other cell, like the squares of a chessboard: 13 of the 25. The test
            // against 0 also works for negative sums, where the remainder is -1.
            if ((i + j) % 2 != 0) continue;
            Entity& b = s.createEntity("Building");
            b.transform().setPosition({i * 24.0f + 12, 6, j * 24.0f + 12});
            b.addComponent<BoxCollider>(Vec3(8, 12, 8));
        }
    Entity& hero = s.createEntity("Hero");
    hero.tag = "Player";
    // This is the walker's point at angle 0, so his first step is a short one and not a jump onto
    // the circle.
    hero.transform().setPosition({0, 0, 30});
    hero.addComponent<RigidBody>().setKinematic(true);
    hero.addComponent<CapsuleCollider>(0.35f, 1.8f, Vec3(0, 0.9f, 0));
    hero.addComponent<CircleWalker>();

    auto controller = humanAnimator();
    // The smallest square grid that holds n: 100 humans give side 10, a spacing of 12 m and
    // columns from -54 to 54; 101 give side 11 with the last rows partly or wholly empty. n must
    // be at least 1, or the divisions by side fail.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    for (int k = 0; k < n; ++k) {
        const float x = -60 + 120.0f * (k % side + 0.5f) / side;
        const float z = -60 + 120.0f * (k / side + 0.5f) / side;
        Entity& e = s.createEntity("Human" + std::to_string(k));
        e.tag = "Enemy";
        e.layer = kEnemyLayer;
        e.transform().setPosition({x, 0, z});
        e.addComponent<RigidBody>().setKinematic(true);
        e.addComponent<CapsuleCollider>(0.35f, 1.8f, Vec3(0, 0.9f, 0));
        e.addComponent<Animator>(controller);
        createDefaultRig(e);
        Entity& muzzle = s.createEntity("Muzzle", &e.transform());
        muzzle.transform().setLocalPosition({0.2f, 1.4f, 0.5f});
        auto& ai = e.addComponent<HumanAI>();
        // main counts shots by watching this object's active flag and its name, so the name Muzzle
        // has to match the one tested there.
        ai.Effects.MuzzleFlash = &muzzle;
        ai.Detection.TagsToDetect = {"Player"};
        ai.Detection.maxDetectDistance = 12;
        ai.Detection.ShootingRange = 8;
        ai.Movment.WaitBeforeMove = 0.5f;
        ai.Movment.WalkSpeed = 1.5f;
        ai.Movment.RunSpeed = 3.5f;
        ai.AI_State = HumanAI::State::Patrol;
        ai.Movement_Type = HumanAI::MovementType::Random;
        // Of every five humans two chase, one attacks, one escapes and one goes on alert, so 100
        // humans split 40, 20, 20 and 20.
        switch (k % 5) {
        case 0: case 1: ai.AI_Type = HumanAI::Type::Hostile; ai.OnPlayerDetection = HumanAI::Action::Chase; break;
        case 2: ai.AI_Type = HumanAI::Type::Hostile; ai.OnPlayerDetection = HumanAI::Action::Attack; break;
        case 3: ai.AI_Type = HumanAI::Type::Civilian; ai.OnPlayerDetection = HumanAI::Action::Escape; break;
        default: ai.AI_Type = HumanAI::Type::Civilian; ai.OnPlayerDetection = HumanAI::Action::Alert; break;
        }
        for (int p = 0; p < 3; ++p) {
            // 2.0944 rad is a third of a turn, so the three points form a triangle around the
            // spawn point. The 0.3 k term turns it differently from one human to the next.
            const float a = 2.0944f * p + 0.3f * k;
            // The points have no parent, unlike the muzzle, so they stay put while the human
            // walks.
            Entity& pt = s.createEntity("Patrol", nullptr);
            pt.transform().setPosition({x + 6 * std::cos(a), 0, z + 6 * std::sin(a)});
            ai.Movment.PatrolPath.emplace_back(&pt.transform());
            Entity& esc = s.createEntity("Escape", nullptr);
            // Escape points circle a spot a tenth farther from the origin than the spawn: x = 54
            // gives 59.4, with 4 m around it, still on the ground that ends at 80.
            esc.transform().setPosition({x * 1.1f + 4 * std::cos(a), 0, z * 1.1f + 4 * std::sin(a)});
            ai.Movment.EscapePath.emplace_back(&esc.transform());
        }
        crowd.ais.push_back(&ai);
    }
}

} // namespace

int main(int argc, char** argv) {
    // atoi gives 0 for text that is no number, and the lower bound makes that 1. The grid's side
    // and the frame count are therefore not zero where they divide.
    const int n = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
    const int frames = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3600;
    Crowd crowd;
    PhaseClock physics, navigation;
    skybench::freshScene([&](Scene& s) { build(s, n, crowd); });
    Scene& scene = *engine().scene();
    // The physics pair encloses order -100 in the fixed step, and the navigation pair encloses
    // order 0 after the update.
    scene.addSystem(std::make_unique<PhaseStart>(physics, -101, true));
    scene.addSystem(std::make_unique<PhaseEnd>(physics, -99, true));
    scene.addSystem(std::make_unique<PhaseStart>(navigation, -1, false));
    scene.addSystem(std::make_unique<PhaseEnd>(navigation, 1, false));
    engine().frame(1.0 / 60);  // systems added mid-frame start with the next phase
    // Drops what the warm-up frame added, so the phase totals cover the same frames as total.
    physics.total = navigation.total = 0;

    std::vector<int> seen(static_cast<size_t>(n), 0);
    int shots = 0;
    double total = 0, frameTotal = 0;
    for (int f = 0; f < frames; ++f) {
        const auto t0 = Steady::now();
        engine().frame(1.0 / 60);
        // The clock is read before the polling below, so looking through the crowd adds nothing to
        // the frame time.
        total += std::chrono::duration<double, std::milli>(Steady::now() - t0).count();
        frameTotal += engine().lastFrameTimings().total;
        for (size_t k = 0; k < crowd.ais.size(); ++k) {
            HumanAI& ai = *crowd.ais[k];
            // Gathers one bit per state, so state 3 adds 8. It is read once a frame, so a state
            // entered and left within one frame goes unnoticed.
            seen[k] |= 1 << static_cast<int>(ai.AI_State);
            // The name serves as a latch. A flash that stays on for five frames is counted on the
            // first and renamed; the name goes back once the flash is seen off, which arms the
            // next count.
            if (ai.Effects.MuzzleFlash && ai.Effects.MuzzleFlash->activeSelf() && ai.Effects.MuzzleFlash->name == "Muzzle") {
                ai.Effects.MuzzleFlash->name = "MuzzleFired";
                ++shots;
            } else if (ai.Effects.MuzzleFlash && !ai.Effects.MuzzleFlash->activeSelf()) {
                ai.Effects.MuzzleFlash->name = "Muzzle";
            }
        }
    }
    auto everIn = [&](HumanAI::State st) {
        // Counts humans and not occasions: one that chased five times adds 1.
        return std::count_if(seen.begin(), seen.end(), [&](int m) { return m & (1 << static_cast<int>(st)); });
    };
    const long onMesh = std::count_if(crowd.ais.begin(), crowd.ais.end(), [](HumanAI* ai) {
        const auto* a = ai->entity().getComponent<NavAgent>();
        // A human without an agent counts as off the mesh.
        return a && a->isOnNavMesh();
    });
    // What is left after the two measured phases, so any other engine work in the frame lands here
    // too. With 18,000 ms in total, 5,400 for physics and 3,600 for navigation over 3,600 frames,
    // it is 2.5 ms.
    const double ai = (total - physics.total - navigation.total) / frames;
    std::printf("N=%d frames=%d ai_ms=%.3f navigation_ms=%.3f physics_ms=%.3f total_ms=%.3f chased=%ld attacked=%ld fled=%ld "
                "alerted=%ld shots=%d on_mesh=%ld\n",
                n, frames, ai, navigation.total / frames, physics.total / frames, total / frames, everIn(HumanAI::State::Chase),
                everIn(HumanAI::State::Attack), everIn(HumanAI::State::Escape), everIn(HumanAI::State::Alert), shots, onMesh);
    (void)frameTotal;
    return 0;
}
