// State hooks and animation events: call order, per-animator hook instances, events per pass.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "support/TestScene.h"

using namespace sky;
using skytest::loadScene;
using skytest::runFrames;

namespace {

constexpr double kStep = 0.25;
// Events at 0.5 or 1.0 in a one-second state land exactly on a frame at normal speed.
void step(int frames = 1) { runFrames(frames, kStep); }

// The log sits outside the hooks because animators work on copies of them, whose own fields a test
// cannot reach. It outlives a test, so tests that compare it clear it first.
std::vector<std::string> calls;

class RecordingHook : public StateHook {
public:
    explicit RecordingHook(std::string l) : label(std::move(l)) {}
    std::string label;
    void onStateEnter(Animator&, const StateInfo& info) override { calls.push_back(label + ".enter@" + fmt(info)); }
    void onStateUpdate(Animator&, const StateInfo& info) override { calls.push_back(label + ".update@" + fmt(info)); }
    void onStateExit(Animator&, const StateInfo& info) override { calls.push_back(label + ".exit@" + fmt(info)); }

private:
    static std::string fmt(const StateInfo& info) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f", info.normalizedTime);
        return buf;
    }
};

// Like a combo hook: advances a shared counter once per visit, remembering the visit in a field.
int comboPosition = 0;
// Holds the visit count last reported by each animator's hook. Entries stay after their animators
// are gone, so tests that read the map clear it first.
std::map<const Animator*, int> visitsSeen;

class ComboHook : public StateHook {
public:
    // Cleared on exit, so the shared counter rises on the first update of a visit and ignores the
    // rest of it.
    bool once = false;
    // Not cleared on exit, so it counts visits over the life of one hook object. A new copy starts
    // again at 0.
    int visits = 0;
    // Stores the hook's own count instead of adding to the map entry, so a replaced or shared hook
    // shows up as a wrong number.
    void onStateEnter(Animator& a, const StateInfo&) override { visitsSeen[&a] = ++visits; }
    void onStateUpdate(Animator&, const StateInfo&) override {
        if (once) return;
        ++comboPosition;
        once = true;
    }
    void onStateExit(Animator&, const StateInfo&) override { once = false; }
};

class EventReceiver : public Behaviour {
    SKY_COMPONENT(EventReceiver, Behaviour)
public:
    int hits = 0;
    int lastArg = 0;
    void Hit() { ++hits; }
    void Strike(int power) { lastArg = power; }
};
// These strings are the names that addEvent refers to. Strike takes an int, which is the third
// argument of addEvent.
SKY_METHODS(EventReceiver) {
    m.add("Hit", &EventReceiver::Hit);
    m.add("Strike", &EventReceiver::Strike);
}

// Plain pointers for convenience: the entity belongs to its scene, so a Character owns nothing and
// must not be used after that scene is gone.
struct Character {
    Entity* entity = nullptr;
    Animator* animator = nullptr;
    EventReceiver* receiver = nullptr;
};

Character spawn(Scene& s, const std::string& name, std::shared_ptr<const AnimatorController> c) {
    Character ch;
    ch.entity = &s.createEntity(name);
    ch.animator = &ch.entity->addComponent<Animator>(std::move(c));
    ch.receiver = &ch.entity->addComponent<EventReceiver>();
    return ch;
}

Character spawnOne(std::shared_ptr<const AnimatorController> c) {
    Character ch;
    // The callback fills ch through a reference, so it has to run before loadScene returns.
    loadScene([&](Scene& s) { ch = spawn(s, "Hero", c); });
    return ch;
}

} // namespace

// Two hooks on A also show that hooks of one state run in the order they were added, in each
// phase.
TEST(StateHooks, ExitOfTheOldStateRunsBeforeEnterOfTheNewAndUpdateSkipsTheEntryFrame) {
    calls.clear();
    auto c = std::make_shared<AnimatorController>();
    c->addTrigger("Go");
    c->addState("A", 1, true).addHook<RecordingHook>("A1");
    c->findState("A")->addHook<RecordingHook>("A2");
    c->addState("B", 1, true).addHook<RecordingHook>("B");
    c->addTransition("A", "B").whenTrigger("Go");
    Character ch = spawnOne(c);

    step();
    EXPECT_EQ(calls, (std::vector<std::string>{"A1.enter@0.00", "A2.enter@0.00"})) << "no update on the entry frame";
    calls.clear();
    step(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"A1.update@0.25", "A2.update@0.25", "A1.update@0.50", "A2.update@0.50"}));
    calls.clear();
    ch.animator->setTrigger("Go");
    // The first frame brings A to 0.75, where it exits without an update, and enters B at 0. The
    // second updates B at 0.25.
    step(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"A1.exit@0.75", "A2.exit@0.75", "B.enter@0.00", "B.update@0.25"}));
}

// If the animators shared one hook object, its visit count and its once flag would carry over from
// one character to another, and the numbers below would be too high or too low.
TEST(StateHooks, AnimatorsSharingAControllerKeepTheirOwnHookInstances) {
    comboPosition = 0;
    visitsSeen.clear();
    auto c = std::make_shared<AnimatorController>();
    c->addTrigger("Attack");
    c->addTrigger("Done");
    c->addState("Idle", 1, true);
    c->addState("Attack1", 1, true).addHook<ComboHook>();
    c->addTransition("Idle", "Attack1").whenTrigger("Attack");
    c->addTransition("Attack1", "Idle").whenTrigger("Done");
    Character hero, rival, copy;
    loadScene([&](Scene& s) {
        hero = spawn(s, "Hero", c);
        rival = spawn(s, "Rival", c);
    });
    // A copy made from a live character at run time gets hooks of its own too.
    Entity& copied = engine().scene()->instantiate(*rival.entity);
    copy.animator = copied.getComponent<Animator>();
    step();

    // Three frames enter Attack1 and update it twice, of which the first update advances the
    // counter. The last frame returns to Idle, and that exit clears once.
    auto visit = [](Animator& a) {
        a.setTrigger("Attack");
        step(3);
        a.setTrigger("Done");
        step();
    };
    visit(*hero.animator);
    visit(*hero.animator);
    EXPECT_EQ(visitsSeen[hero.animator], 2);
    EXPECT_EQ(comboPosition, 2) << "`once` clears on exit, so each visit advances once";

    rival.animator->setTrigger("Attack");
    // Two frames are enough: one enters Attack1, the other gives the first update.
    step(2);
    EXPECT_EQ(visitsSeen[rival.animator], 1) << "the rival's hook has not seen the hero's visits";
    EXPECT_EQ(comboPosition, 3);
    copy.animator->setTrigger("Attack");
    step(2);
    EXPECT_EQ(visitsSeen[copy.animator], 1);
    EXPECT_EQ(comboPosition, 4) << "the rival's `once` is its own; the copy's is set independently";
}

TEST(StateHooks, HookPrototypesAreConfiguredOnceAndCopiedPerAnimator) {
    calls.clear();
    auto c = std::make_shared<AnimatorController>();
    // The returned reference is to the prototype held by the controller, so changing its label
    // before the animators are spawned reaches both copies.
    c->addState("A").addHook<RecordingHook>("draft").label = "final";
    loadScene([&](Scene& s) {
        spawn(s, "One", c);
        spawn(s, "Two", c);
    });
    step();
    EXPECT_EQ(calls, (std::vector<std::string>{"final.enter@0.00", "final.enter@0.00"}));
}

TEST(StateHooks, ResetMakesFreshHooksAndEntersTheDefaultStateAgain) {
    comboPosition = 0;
    visitsSeen.clear();
    auto c = std::make_shared<AnimatorController>();
    c->addState("Attack1", 1, true).addHook<ComboHook>();
    Character ch = spawnOne(c);
    // One entry and two updates: the counter rises to 1 and once stays set, as nothing has left
    // the state.
    step(3);
    EXPECT_EQ(visitsSeen[ch.animator], 1);
    ch.animator->reset();
    // The default state is entered again and updated once. A kept hook would report visit 2, and
    // its set flag would hold the counter at 1.
    step(2);
    EXPECT_EQ(visitsSeen[ch.animator], 1) << "a fresh hook counts its first visit";
    EXPECT_EQ(comboPosition, 2) << "and its `once` starts clear";
}

namespace {
// Resets its animator from inside a hook call, which must not pull the hook out from under itself.
class ResettingHook : public StateHook {
public:
    // Points at a variable of the test, so the count survives the copying and replacing of the
    // hook. It must be set on the prototype before a frame runs, as the update dereferences it
    // unchecked.
    int* updates = nullptr;
    void onStateUpdate(Animator& a, const StateInfo&) override {
        ++*updates;
        a.reset();
        ++*updates;   // still alive after the reset
    }
};
} // namespace

TEST(StateHooks, AHookMayResetItsAnimator) {
    int updates = 0;
    auto c = std::make_shared<AnimatorController>();
    c->addState("Loop", 1, true).addHook<ResettingHook>().updates = &updates;
    Character ch = spawnOne(c);
    // The two updating frames add two each, one before and one after the reset, hence 4.
    step(4);
    // Frames: enter, update+reset, enter again, update+reset.
    EXPECT_EQ(updates, 4);
    EXPECT_TRUE(ch.animator->isInState("Loop"));
}

// An event at 0.5 falls due at 0.5, 1.5, 2.5 and so on. The stretch a frame covers leaves out its
// start and includes its end, so a frame that stops on an event fires it and the next one does not
// repeat it.
TEST(AnimationEvents, ALoopingStateFiresItsEventOncePerPassEvenAcrossLongFrames) {
    auto c = std::make_shared<AnimatorController>();
    c->addState("Walk", 1, true).addEvent(0.5f, "Hit");
    Character ch = spawnOne(c);
    step();      // enter: 0
    step(2);     // 0.5
    EXPECT_EQ(ch.receiver->hits, 1);
    step(2);     // 1.0
    EXPECT_EQ(ch.receiver->hits, 1);
    step(2);     // 1.5
    EXPECT_EQ(ch.receiver->hits, 2);
    // 10 x 0.25 = 2.5 passes, so a single frame may owe the same event several times, and each one
    // must be delivered.
    ch.animator->setSpeed(10);   // 2.5 passes per frame
    step();      // 4.0: crosses 2.5 and 3.5
    EXPECT_EQ(ch.receiver->hits, 4);
    step();      // 6.5: crosses 4.5, 5.5, 6.5
    EXPECT_EQ(ch.receiver->hits, 7);
}

TEST(AnimationEvents, AStateThatDoesNotLoopFiresEachEventOnceAndEventsAtZeroFireOnEntry) {
    auto c = std::make_shared<AnimatorController>();
    // The three events cover the special places: the entry itself, a time between two frames (0.6
    // is passed on the way from 0.5 to 0.75), and the very end of the state.
    c->addState("Swing", 1, false).addEvent(0.0f, "Hit").addEvent(0.6f, "Strike", 12).addEvent(1.0f, "Hit");
    Character ch = spawnOne(c);
    step();
    EXPECT_EQ(ch.receiver->hits, 1) << "the event at 0 fires as the state is entered";
    step(2);   // 0.5
    EXPECT_EQ(ch.receiver->lastArg, 0);
    step();    // 0.75
    EXPECT_EQ(ch.receiver->lastArg, 12);
    step();    // 1.0
    EXPECT_EQ(ch.receiver->hits, 2);
    // Time goes on to 3.0, and a looping state would fire again on the way. This one has used up
    // its events after the first pass.
    step(8);   // 3.0
    EXPECT_EQ(ch.receiver->hits, 2) << "past its end the state fires nothing more";
}

TEST(AnimationEvents, EventsReachEveryBehaviourOfTheEntityInTimeOrder) {
    auto c = std::make_shared<AnimatorController>();
    // Added out of order: within a frame they still fire by time.
    c->addState("Spin", 1, true).addEvent(0.9f, "Strike", 9).addEvent(0.1f, "Strike", 1).addEvent(0.5f, "Hit");
    Character ch;
    EventReceiver* second = nullptr;
    loadScene([&](Scene& s) {
        ch = spawn(s, "Hero", c);
        second = &ch.entity->addComponent<EventReceiver>();
        second->setEnabled(false);   // disabled behaviours still receive, like messages
    });
    step();
    ch.animator->setSpeed(4);   // one pass in the next frame: 0.1, 0.5, 0.9
    step();
    EXPECT_EQ(ch.receiver->hits, 1);
    EXPECT_EQ(second->hits, 1);
    // By time the calls are Strike 1, Hit, Strike 9, so 9 is written last. In the order of adding,
    // 1 would have been left.
    EXPECT_EQ(ch.receiver->lastArg, 9);
    EXPECT_EQ(second->lastArg, 9);
}

TEST(AnimationEvents, EventsOfTheTimeThatPassedFireBeforeATransitionLeavesTheState) {
    calls.clear();
    auto c = std::make_shared<AnimatorController>();
    c->addTrigger("Go");
    c->addState("A", 1, true).addEvent(0.5f, "Hit").addHook<RecordingHook>("A");
    c->addState("B", 1, true).addHook<RecordingHook>("B");
    c->addTransition("A", "B").whenTrigger("Go");
    Character ch = spawnOne(c);
    step(2);   // 0.25
    calls.clear();
    // Set at 0.25, so the event at 0.5 and the transition fall in the same frame. The hit must
    // still be counted although A is left in that frame.
    ch.animator->setTrigger("Go");
    step();    // 0.5: the event, then the switch
    EXPECT_EQ(ch.receiver->hits, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"A.exit@0.50", "B.enter@0.00"}));
}
