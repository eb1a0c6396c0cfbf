// Frame cost of the animation phase: many characters sharing one controller, hooks on every state.
#include <benchmark/benchmark.h>

#include "platform/Engine.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimatorSystem.h"

using namespace sky;

namespace {

constexpr int kStates = 12;

// The kind of work game hooks do: read the state's time, keep a per-character flag, write a value.
class ProgressHook : public StateHook {
public:
    bool once = false;
    float progress = 0;
    void onStateEnter(Animator&, const StateInfo&) override { once = false; }
    void onStateUpdate(Animator& a, const StateInfo& info) override {
        progress = info.normalizedTime - static_cast<float>(static_cast<int>(info.normalizedTime));
        if (!once && progress > 0.5f) {
            once = true;
            a.setFloat("Progress", progress);
        }
    }
    void onStateExit(Animator&, const StateInfo&) override { progress = 0; }
};

class CounterHook : public StateHook {
public:
    int visits = 0;
    void onStateEnter(Animator&, const StateInfo&) override { ++visits; }
};

// What a character controller does every frame: ground flags into the animator.
class Driver : public Behaviour {
    SKY_COMPONENT(Driver, Behaviour)
public:
    Ref<Animator> animator;
    int frame = 0;
    void update() override {
        ++frame;
        animator->setBool("IsGrounded", (frame / 30) % 2 == 0);
        animator->setFloat("GroundDistance", 0.1f * static_cast<float>(frame % 10));
        if (frame % 20 == 0) animator->setTrigger("Attack");
    }
};
SKY_METHODS(Driver) {}

// A ring of states: some leave at an exit time, some on a trigger or a bool, plus one any-state hit.
std::shared_ptr<const AnimatorController> makeController() {
    auto c = std::make_shared<AnimatorController>("Bench");
    c->addBool("IsGrounded", true);
    c->addFloat("GroundDistance");
    c->addFloat("Progress");
    c->addInt("id");
    c->addTrigger("Attack");
    c->addTrigger("Hit");
    for (int i = 0; i < kStates; ++i) {
        auto& s = c->addState("S" + std::to_string(i), 0.4f + 0.1f * static_cast<float>(i % 5), i % 2 == 0);
        s.withRootMotion({0, 0, 1.5f}, i % 3 == 0 ? 30.0f : 0.0f);
        s.addEvent(0.5f, "Footstep");
        s.addHook<ProgressHook>();
        s.addHook<CounterHook>();
    }
    for (int i = 0; i < kStates; ++i) {
        const std::string from = "S" + std::to_string(i);
        const std::string to = "S" + std::to_string((i + 1) % kStates);
        switch (i % 3) {
        case 0: c->addTransition(from, to).atExitTime(0.9f); break;
        case 1: c->addTransition(from, to).whenTrigger("Attack"); break;
        default: c->addTransition(from, to).whenFalse("IsGrounded").whenGreater("GroundDistance", 0.3f); break;
        }
        c->addTransition(from, to).atExitTime(2.5f).withPriority(-1);   // never stuck for long
    }
    c->addAnyStateTransition("S0").whenTrigger("Hit");
    return c;
}

class FootstepReceiver : public Behaviour {
    SKY_COMPONENT(FootstepReceiver, Behaviour)
public:
    int steps = 0;
    void Footstep() { ++steps; }
};
SKY_METHODS(FootstepReceiver) { m.add("Footstep", &FootstepReceiver::Footstep); }

void buildCrowd(int count) {
    auto controller = makeController();
    Engine& e = engine();
    e.resetAll();
    e.registerScene("Bench", 0, [&](Scene& s) {
        for (int i = 0; i < count; ++i) {
            auto& ch = s.createEntity("Character" + std::to_string(i));
            ch.transform().setPosition({static_cast<float>(i % 25) * 2, 0, static_cast<float>(i / 25) * 2});
            auto& a = ch.addComponent<Animator>(controller);
            a.applyRootMotion = true;
            ch.addComponent<Driver>().animator = &a;
            ch.addComponent<FootstepReceiver>();
        }
    });
    e.loadScene("Bench");
    // Past the start frame and into steady state, states spread over the ring.
    for (int i = 0; i < 120; ++i) e.frame(1.0 / 60.0);
}

// A whole engine frame: the drivers' updates plus the animation phase.
void AnimatorFrame(benchmark::State& state) {
    buildCrowd(static_cast<int>(state.range(0)));
    for (auto _ : state) engine().frame(1.0 / 60.0);
    state.counters["animators"] = static_cast<double>(engine().scene()->system<AnimatorSystem>().count());
}
BENCHMARK(AnimatorFrame)->Arg(500)->Unit(benchmark::kMicrosecond);

// The animation phase alone.
void AnimationPhase(benchmark::State& state) {
    buildCrowd(static_cast<int>(state.range(0)));
    Scene& scene = *engine().scene();
    auto& system = scene.system<AnimatorSystem>();
    for (auto _ : state) system.animate(scene, 1.0f / 60.0f);
}
BENCHMARK(AnimationPhase)->Arg(500)->Unit(benchmark::kMicrosecond);

} // namespace
