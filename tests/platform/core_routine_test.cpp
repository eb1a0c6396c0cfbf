/*
 * Checks coroutine routines: which part of the frame each kind of wait resumes in, what stops a
 * routine, and what has to stay alive while it is suspended. Runner holds the routine bodies and
 * logs their progress in its own fields, which the tests read between frames. A routine belongs to
 * the behaviour that started it and ends when that entity is deactivated or destroyed, while
 * merely disabling the behaviour leaves it running. The scene's live count shows whether stopped
 * routines are really gone.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "support/TestScene.h"

using namespace sky;
using skytest::loadScene;
using skytest::runFrames;

namespace {

class Runner : public Behaviour {
    SKY_COMPONENT(Runner, Behaviour)
public:
    std::vector<std::string> log;
    int ticks = 0;
    bool flag = false;

    // Never finishes by itself, so it lasts until something stops it. Each turn begins a new wait,
    // which makes ticks the number of completed waits.
    Routine Counter(double seconds) {
        while (true) {
            co_await wait::seconds(seconds);
            ++ticks;
        }
    }
    Routine RealCounter(double seconds) {
        while (true) {
            co_await wait::realSeconds(seconds);
            ++ticks;
        }
    }
    Routine Steps() {
        log.push_back("begin");
        co_await wait::nextFrame();
        log.push_back("frame");
        co_await wait::fixedStep();
        log.push_back("step");
        co_await wait::endOfFrame();
        log.push_back("end");
    }
    Routine WaitFlag() {
        // The predicate is a local, so it lives in the routine's own frame and lasts through the
        // suspension.
        auto isSet = [this] { return flag; };
        co_await wait::until(isSet);
        log.push_back("flag");
    }
    Routine Named() {
        while (true) {
            co_await wait::nextFrame();
            ++ticks;
        }
    }
    Routine SelfDestruct() {
        co_await wait::nextFrame();
        // The owner goes now; the routine must not touch it after its next suspension.
        scene().destroy(entity());
        // Switching the entity off does not cut the routine short: it runs on to its next wait,
        // and the log can still be used because destruction waits for the end of the frame.
        entity().setActive(false);
        log.push_back("after-switch-off");
        co_await wait::nextFrame();
        log.push_back("never");
    }
};
// Only Named can be started by its name; the other routines are started from the object their call
// returns.
SKY_METHODS(Runner) { m.add("Named", &Runner::Named); }

Runner* makeRunner() {
    Runner* r = nullptr;
    loadScene([&](Scene& s) { r = &s.createEntity("Runner").addComponent<Runner>(); });
    return r;
}

} // namespace

TEST(Routines, RunToFirstWaitThenEachWaitKindInItsPhase) {
    Runner* r = makeRunner();
    r->startRoutine(r->Steps());
    EXPECT_EQ(r->log, (std::vector<std::string>{"begin"})) << "starting runs up to the first wait";
    runFrames(1);
    EXPECT_EQ(r->log, (std::vector<std::string>{"begin", "frame"}));
    runFrames(1);
    // The wait for a fixed step began in the first frame and is met in the second, and the
    // end-of-frame wait is met within that same frame.
    EXPECT_EQ(r->log, (std::vector<std::string>{"begin", "frame", "step", "end"}));
}

TEST(Routines, SecondsWaitHasNoOffByOneFrame) {
    Runner* r = makeRunner();
    r->startRoutine(r->Counter(0.6));
    // 0.6 s at 60 frames per second is exactly 36 frames of accumulated float time.
    runFrames(35);
    // 35 frames make about 0.583 s, still short of 0.6.
    EXPECT_EQ(r->ticks, 0);
    runFrames(1);
    EXPECT_EQ(r->ticks, 1);
}

TEST(Routines, TimeScaleZeroStallsScaledWaitsButNotRealOnes) {
    Runner* r = makeRunner();
    Runner& other = r->entity().addComponent<Runner>();
    r->startRoutine(r->Counter(0.5));
    other.startRoutine(other.RealCounter(0.5));
    sky::clock().setTimeScale(0);
    skytest::runSeconds(2.0);
    EXPECT_EQ(r->ticks, 0);
    // 2.0 s of real time holds four waits of 0.5 s, while the scaled wait made no progress at all.
    EXPECT_EQ(other.ticks, 4);
    sky::clock().setTimeScale(1);
    // Slightly more than 1 s, so that the second 0.5 s wait does not end exactly on the last
    // frame.
    skytest::runSeconds(1.01);
    EXPECT_EQ(r->ticks, 2);
}

TEST(Routines, DeactivationStopsRoutinesButDisablingDoesNot) {
    Runner* r = makeRunner();
    r->startRoutine(r->Counter(0.1));
    r->setEnabled(false);
    skytest::runSeconds(0.55);
    // 0.55 s holds five waits of 0.1 s, all completed while the behaviour was disabled.
    EXPECT_EQ(r->ticks, 5);
    r->entity().setActive(false);
    skytest::runSeconds(0.5);
    EXPECT_EQ(r->ticks, 5);
    r->entity().setActive(true);
    skytest::runSeconds(0.5);
    EXPECT_EQ(r->ticks, 5) << "a stopped routine does not come back with its entity";
    // The routine was removed on deactivation, not paused.
    EXPECT_EQ(engine().scene()->routines().liveCount(), 0u);
}

TEST(Routines, StartingOnAnInactiveEntityIsRefused) {
    Runner* r = makeRunner();
    r->entity().setActive(false);
    RoutineHandle h = r->startRoutine(r->Counter(0.1));
    // Refusal still returns a handle, one that reports it is not running.
    EXPECT_FALSE(h.running());
}

TEST(Routines, StopByHandleNameAndAll) {
    Runner* r = makeRunner();
    RoutineHandle a = r->startRoutine(r->Counter(0.1));
    RoutineHandle named = r->startRoutine("Named");
    EXPECT_TRUE(named.running());
    r->stopRoutine("Named");
    EXPECT_FALSE(named.running());
    EXPECT_TRUE(a.running());
    r->stopRoutine(a);
    EXPECT_FALSE(a.running());
    // Two new routines, so that stopping all has more than one to deal with.
    r->startRoutine(r->Counter(0.1));
    r->startRoutine(r->Counter(0.2));
    r->stopAllRoutines();
    EXPECT_EQ(engine().scene()->routines().liveCount(), 0u);
    EXPECT_FALSE(r->startRoutine("NoSuchRoutine").running());
}

TEST(Routines, OwnerDestroyedMidWaitIsSafe) {
    Runner* r = makeRunner();
    r->startRoutine(r->Counter(1.0));
    // The text is long enough to need heap storage, so using it after release would be noticed by
    // a memory checker.
    auto lambdaRoutine = [r, text = std::string(200, 'x')]() -> Routine {
        co_await wait::seconds(0.5);
        r->log.push_back(text);
    };
    r->startRoutine(lambdaRoutine);
    engine().scene()->destroy(r->entity());
    runFrames(60);
    EXPECT_EQ(engine().scene()->routines().liveCount(), 0u);
}

TEST(Routines, RoutineThatSwitchesOffItsOwnEntityStopsAtItsNextWait) {
    Runner* r = makeRunner();
    // The runner is gone by the end, so only a Ref may be asked about it; its log cannot be read
    // then.
    Ref<Runner> ref(r);
    r->startRoutine(r->SelfDestruct());
    runFrames(1);
    // Extra frames give a wrongly kept routine the chance to resume.
    runFrames(3);
    EXPECT_FALSE(ref);
    EXPECT_EQ(engine().scene()->routines().liveCount(), 0u);
}

TEST(Routines, LambdaCapturesOutliveWaitsAndConditionWaits) {
    Runner* r = makeRunner();
    auto make = [r, word = std::string("captured-long-enough-to-live-on-the-heap")]() -> Routine {
        co_await wait::nextFrame();
        co_await wait::seconds(0.1);
        r->log.push_back(word);
    };
    // The lambda itself is passed, not the routine it returns. A coroutine lambda reads its
    // captures from the closure object, which must therefore last as long as the routine does.
    r->startRoutine(make);
    r->startRoutine(r->WaitFlag());
    skytest::runSeconds(0.3);
    // The flag is still false, so only the lambda has logged.
    EXPECT_EQ(r->log, (std::vector<std::string>{"captured-long-enough-to-live-on-the-heap"}));
    r->flag = true;
    runFrames(1);
    EXPECT_EQ(r->log.back(), "flag");
}

TEST(Routines, WaitingForAnotherRoutine) {
    Runner* r = makeRunner();
    // This routine never ends by itself, so the outer one can go on only after the stop below.
    // Being stopped counts as having ended.
    RoutineHandle inner = r->startRoutine(r->Counter(0.1));
    auto outer = [r, inner]() -> Routine {
        co_await wait::routine(inner);
        r->log.push_back("inner-ended");
    };
    r->startRoutine(outer);
    runFrames(10);
    EXPECT_TRUE(r->log.empty());
    r->stopRoutine(inner);
    runFrames(1);
    EXPECT_EQ(r->log, (std::vector<std::string>{"inner-ended"}));
}
