// State machine semantics of the animator: parameters, triggers, transitions, exit times, time.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "support/TestScene.h"

using namespace sky;
using skytest::loadScene;
using skytest::runFrames;

namespace {

// Quarter-second frames keep normalized times exact: a one-second state advances 0.25 per frame.
constexpr double kStep = 0.25;

std::shared_ptr<AnimatorController> makeController() { return std::make_shared<AnimatorController>("Test"); }

// Builds a scene with one animated entity and runs no frame itself, so a caller can still write
// parameters before the default state is entered. The reference is to a component held by that
// entity, not by the caller.
Animator& spawnAnimator(std::shared_ptr<const AnimatorController> controller) {
    Animator* animator = nullptr;
    // The callback must have run by the time loadScene returns, since the pointer it fills is
    // dereferenced straight after.
    loadScene([&](Scene& s) {
        auto& e = s.createEntity("Hero");
        animator = &e.addComponent<Animator>(controller);
    });
    return *animator;
}

// Four steps add up to one second, which is one whole pass of a one-second state at normal speed.
void step(int frames = 1) { runFrames(frames, kStep); }

// The first frame starts the animator and enters its default state.
Animator& startAnimator(std::shared_ptr<const AnimatorController> controller) {
    Animator& a = spawnAnimator(std::move(controller));
    step();
    return a;
}

} // namespace

// Two transitions out of A and one out of B all test the same trigger, so the test shows both
// which one wins and that the winner uses the trigger up.
TEST(AnimatorTriggers, ATriggerIsConsumedByExactlyTheTransitionThatFires) {
    auto c = makeController();
    c->addTrigger("Go");
    c->addState("A");
    c->addState("B");
    c->addState("C");
    c->addState("D");
    c->addTransition("A", "B").whenTrigger("Go");
    c->addTransition("A", "D").whenTrigger("Go").withPriority(-1);   // loses to A -> B
    c->addTransition("B", "C").whenTrigger("Go");
    Animator& a = startAnimator(c);
    ASSERT_TRUE(a.isInState("A"));

    a.setTrigger("Go");
    step();
    EXPECT_TRUE(a.isInState("B"));
    EXPECT_FALSE(a.getBool("Go")) << "firing consumes the trigger";
    // Were the trigger still set after A -> B, the B -> C transition would take it within these
    // frames and the machine would end in C.
    step(3);
    EXPECT_TRUE(a.isInState("B")) << "one set of the trigger moves the machine once";

    a.setTrigger("Go");
    step();
    EXPECT_TRUE(a.isInState("C"));
}

TEST(AnimatorTriggers, ATransitionThatDoesNotFireLeavesItsTriggerSet) {
    auto c = makeController();
    c->addTrigger("Attack");
    c->addBool("Armed");
    c->addState("Idle");
    c->addState("Swing");
    c->addState("Other");
    // Chained conditions must hold together: Attack alone leaves the machine in Idle until Armed
    // is true as well.
    c->addTransition("Idle", "Swing").whenTrigger("Attack").whenTrue("Armed");
    Animator& a = startAnimator(c);

    a.setTrigger("Attack");
    step(3);
    EXPECT_TRUE(a.isInState("Idle"));
    EXPECT_TRUE(a.getBool("Attack")) << "the trigger waits for the rest of the conditions";
    a.setBool("Armed", true);
    step();
    EXPECT_TRUE(a.isInState("Swing"));
    EXPECT_FALSE(a.getBool("Attack"));
}

TEST(AnimatorTriggers, ATriggerWaitsInStatesThatDoNotTestIt) {
    auto c = makeController();
    c->addTrigger("Late");
    c->addBool("Move");
    c->addState("A");
    c->addState("B");
    c->addState("C");
    c->addTransition("A", "B").whenTrue("Move");
    c->addTransition("B", "C").whenTrigger("Late");
    Animator& a = startAnimator(c);

    a.setTrigger("Late");
    step(2);
    EXPECT_TRUE(a.isInState("A"));
    a.setBool("Move", true);
    // Late is already set when B is entered, yet the machine stops in B for this frame. The B -> C
    // transition follows on the next one, so a single frame does not run through both.
    step();
    ASSERT_TRUE(a.isInState("B"));
    step();
    EXPECT_TRUE(a.isInState("C")) << "set while nothing tested it, the trigger is still there";
}

TEST(AnimatorTriggers, ATriggerResetBeforeItIsConsumedFiresNothing) {
    auto c = makeController();
    c->addTrigger("Go");
    c->addState("A");
    c->addState("B");
    c->addTransition("A", "B").whenTrigger("Go");
    Animator& a = startAnimator(c);

    a.setTrigger("Go");
    // Set and reset both happen between two frames, so no transition is tested while the trigger
    // is up.
    a.resetTrigger("Go");
    step(2);
    EXPECT_TRUE(a.isInState("A"));
    EXPECT_FALSE(a.getBool("Go"));
}

// Each row builds its own controller with one parameter P and one transition from From to To, then
// checks whether that transition fires for the given value.
TEST(AnimatorTransitions, ConditionsCompareEachKindOfParameter) {
    struct Case {
        const char* label;
        ParameterType type;
        ConditionMode mode;
        float threshold;
        float value;   // written as the parameter's own kind
        bool fires;
    };
    // Greater and Less are strict, which the rows with the value on the threshold pin: 2 against 2
    // fires neither. The rows with value 0 for a bool match its unset default.
    const Case cases[] = {
        {"bool true", ParameterType::Bool, ConditionMode::True, 0, 1, true},
        {"bool true unset", ParameterType::Bool, ConditionMode::True, 0, 0, false},
        {"bool false", ParameterType::Bool, ConditionMode::False, 0, 0, true},
        {"bool false set", ParameterType::Bool, ConditionMode::False, 0, 1, false},
        {"int greater", ParameterType::Int, ConditionMode::Greater, 2, 3, true},
        {"int greater equal", ParameterType::Int, ConditionMode::Greater, 2, 2, false},
        {"int less", ParameterType::Int, ConditionMode::Less, 2, 1, true},
        {"int less equal", ParameterType::Int, ConditionMode::Less, 2, 2, false},
        {"int equals", ParameterType::Int, ConditionMode::Equals, 4, 4, true},
        {"int equals other", ParameterType::Int, ConditionMode::Equals, 4, 5, false},
        {"int not equal", ParameterType::Int, ConditionMode::NotEqual, 4, 5, true},
        {"int not equal same", ParameterType::Int, ConditionMode::NotEqual, 4, 4, false},
        {"float greater", ParameterType::Float, ConditionMode::Greater, 0.5f, 0.51f, true},
        {"float greater below", ParameterType::Float, ConditionMode::Greater, 0.5f, 0.49f, false},
        {"float less", ParameterType::Float, ConditionMode::Less, 0.5f, 0.49f, true},
        {"float less above", ParameterType::Float, ConditionMode::Less, 0.5f, 0.51f, false},
        {"float equals", ParameterType::Float, ConditionMode::Equals, 1, 1, true},
        {"float not equal", ParameterType::Float, ConditionMode::NotEqual, 1, 1, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        auto c = makeController();
        switch (k.type) {
        case ParameterType::Bool: c->addBool("P"); break;
        case ParameterType::Int: c->addInt("P"); break;
        case ParameterType::Float: c->addFloat("P"); break;
        case ParameterType::Trigger: c->addTrigger("P"); break;
        }
        c->addState("From");
        c->addState("To");
        c->addTransition("From", "To").when("P", k.mode, k.threshold);
        // The animator is spawned without running a frame, so P has its value before From is
        // entered. The two steps below then enter From and test the transition.
        Animator& a = spawnAnimator(c);
        switch (k.type) {
        case ParameterType::Bool: a.setBool("P", k.value != 0); break;
        case ParameterType::Int: a.setInt("P", static_cast<int>(k.value)); break;
        case ParameterType::Float: a.setFloat("P", k.value); break;
        // No row uses a trigger, so there is no value to write here.
        case ParameterType::Trigger: break;
        }
        step(2);
        EXPECT_EQ(a.isInState("To"), k.fires);
    }
}

// One trigger makes several transitions eligible in the same frame, so the target reached shows
// the order of choice. First a priority of 3 beats an any-state transition that has none set.
TEST(AnimatorTransitions, HigherPriorityWinsAndAnyStateGoesFirstAmongEquals) {
    auto c = makeController();
    c->addTrigger("Go");
    c->addState("A");
    c->addState("Low");
    c->addState("High");
    c->addState("Any");
    c->addTransition("A", "Low").whenTrigger("Go");
    c->addTransition("A", "High").whenTrigger("Go").withPriority(3);
    c->addAnyStateTransition("Any").whenTrigger("Go");
    Animator& a = startAnimator(c);
    a.setTrigger("Go");
    step();
    EXPECT_TRUE(a.isInState("High"));

    // With equal priorities the any-state transition wins, although the state's own transition was
    // added before it.
    auto equal = makeController();
    equal->addTrigger("Go");
    equal->addState("A");
    equal->addState("Own");
    equal->addState("Any");
    equal->addTransition("A", "Own").whenTrigger("Go");
    equal->addAnyStateTransition("Any").whenTrigger("Go");
    Animator& b = startAnimator(equal);
    b.setTrigger("Go");
    step();
    EXPECT_TRUE(b.isInState("Any"));
}

TEST(AnimatorTransitions, AnyStateTransitionsRestartTheirTargetOnlyWhenAllowed) {
    for (bool allowSelf : {false, true}) {
        SCOPED_TRACE(allowSelf ? "self allowed" : "self refused");
        auto c = makeController();
        c->addBool("Hurt");
        c->addState("Idle");
        c->addState("Hit", 1, true);
        c->addAnyStateTransition("Hit").whenTrue("Hurt").allowSelf(allowSelf);
        Animator& a = startAnimator(c);
        // A bool stays true after a transition fires, unlike a trigger, so the any-state condition
        // holds again on each following frame.
        a.setBool("Hurt", true);
        step();
        ASSERT_TRUE(a.isInState("Hit"));
        // Refused, three frames add 3 x 0.25 = 0.75. Allowed, each of the three frames enters Hit
        // anew at 0.
        step(3);
        // Allowed, the bool restarts the state every frame; refused, the state plays on.
        EXPECT_FLOAT_EQ(a.currentState().normalizedTime, allowSelf ? 0.0f : 0.75f);
    }
}

// Time runs past the exit time while the condition is false, to show that the exit time of a
// non-looping state is a threshold and not a single moment.
TEST(AnimatorTransitions, ExitTimeOfAStateThatDoesNotLoopStaysReachedOnceItIsPassed) {
    auto c = makeController();
    c->addBool("Done");
    c->addState("Attack", 1, false);
    c->addState("Recover");
    c->addState("Idle");
    c->addTransition("Attack", "Recover").atExitTime(0.75f).whenTrue("Done");
    Animator& a = startAnimator(c);
    step(3);
    ASSERT_FLOAT_EQ(a.currentState().normalizedTime, 0.75f);
    EXPECT_TRUE(a.isInState("Attack")) << "exit time reached but the condition does not hold";
    // From 0.75, four more frames give 0.75 + 4 x 0.25 = 1.75, so the time is not clamped at the
    // end of the state.
    step(4);
    EXPECT_FLOAT_EQ(a.currentState().normalizedTime, 1.75f) << "a state that does not loop keeps counting";
    a.setBool("Done", true);
    // This frame reaches 2.0, five frames after 0.75 was first reached, and the transition still
    // fires.
    step();
    EXPECT_TRUE(a.isInState("Recover")) << "long after the exit time, the transition may still fire";

    // Without a condition the exit time alone decides: 0.5 after two frames is too early, and the
    // third lands exactly on 0.75, which counts as reached.
    auto plain = makeController();
    plain->addState("Attack", 1, false);
    plain->addState("Idle");
    plain->addTransition("Attack", "Idle").atExitTime(0.75f);
    Animator& b = startAnimator(plain);
    step(2);
    EXPECT_TRUE(b.isInState("Attack"));
    step();
    EXPECT_TRUE(b.isInState("Idle")) << "leaves on the frame that reaches 0.75";
}

// In a looping state an exit time of 0.5 comes round at 0.5, 1.5 and so on. The condition is
// turned on between two of these points, so the transition has to wait for the next one.
TEST(AnimatorTransitions, ExitTimeOfALoopingStateIsTestedOncePerLoop) {
    auto c = makeController();
    c->addBool("Ok");
    c->addState("Run", 1, true);
    c->addState("Stop");
    c->addTransition("Run", "Stop").atExitTime(0.5f).whenTrue("Ok");
    Animator& a = startAnimator(c);
    step(3);   // 0.75: the first loop's 0.5 has gone by
    a.setBool("Ok", true);
    step(2);   // 1.0, 1.25
    EXPECT_TRUE(a.isInState("Run")) << "between two passes of the exit time nothing fires";
    EXPECT_FLOAT_EQ(a.currentState().normalizedTime, 1.25f);
    step();    // 1.5
    EXPECT_TRUE(a.isInState("Stop"));
}

// 0.4 is not a multiple of the quarter-second step, so no frame lands on it. The transition can
// fire only if the test covers the stretch a frame passed over, here 0.25 to 0.5.
TEST(AnimatorTransitions, ExitTimeFiresEvenWhenAFrameJumpsPastIt) {
    auto c = makeController();
    c->addState("Run", 1, true);
    c->addState("Stop");
    c->addTransition("Run", "Stop").atExitTime(0.4f);
    Animator& a = startAnimator(c);
    step();   // 0.25
    step();   // 0.5: 0.4 crossed inside the frame
    EXPECT_TRUE(a.isInState("Stop"));
}

TEST(AnimatorTime, NormalizedTimeGrowsAcrossLoopsWithStateAndPlaybackSpeed) {
    auto c = makeController();
    c->addState("Idle", 2, true).withSpeed(0.5f);
    Animator& a = startAnimator(c);
    EXPECT_FLOAT_EQ(a.currentState().normalizedTime, 0);
    EXPECT_FLOAT_EQ(a.currentState().length, 2);
    a.setSpeed(4);   // state 0.5 times animator 4: one two-second pass per second
    // Nine frames are 2.25 seconds, played at 0.5 x 4 = 2, so 4.5 seconds of a two-second state:
    // 2.25 passes.
    step(9);
    EXPECT_FLOAT_EQ(a.currentState().normalizedTime, 2.25f) << "third loop, a quarter through";
    // The reported speed is the product of state speed and animator speed, not either one alone.
    EXPECT_FLOAT_EQ(a.currentState().speed, 2);

    a.setSpeed(-1);   // refused
    EXPECT_FLOAT_EQ(a.speed(), 4);
    // The time scale belongs to the engine's clock, not to this animator, so it outlasts the check
    // unless it is put back.
    sky::clock().setTimeScale(0);
    step(4);
    EXPECT_FLOAT_EQ(a.currentState().normalizedTime, 2.25f) << "time scale 0 freezes animation";
    // Restored before the next check, so that a frozen clock cannot be what holds the time still
    // when the playback speed is 0.
    sky::clock().setTimeScale(1);
    a.setSpeed(0);
    step(2);
    EXPECT_FLOAT_EQ(a.currentState().normalizedTime, 2.25f);
}

// The three disabled frames add nothing, and enabling carries on from 0.5 to 0.75 instead of
// entering the state again at 0.
TEST(AnimatorTime, ADisabledAnimatorHoldsItsStateAndResumes) {
    auto c = makeController();
    c->addState("Idle", 1, true);
    Animator& a = startAnimator(c);
    step(2);
    a.setEnabled(false);
    step(3);
    EXPECT_FLOAT_EQ(a.currentState().normalizedTime, 0.5f);
    a.setEnabled(true);
    step();
    EXPECT_FLOAT_EQ(a.currentState().normalizedTime, 0.75f);
}

// Each parameter is moved away from its declared default and the machine out of its default state,
// so that a reset which missed any of them would show.
TEST(AnimatorReset, ResetReturnsToTheDefaultStateWithDefaultParameters) {
    auto c = makeController();
    c->addBool("Flag", true);
    c->addInt("id", 7);
    c->addFloat("Speed", 1.5f);
    c->addTrigger("Go");
    c->addState("Wake");
    c->addState("Idle", 1, true);
    c->addState("Run", 1, true);
    c->setDefaultState("Idle");
    c->addTransition("Idle", "Run").whenTrigger("Go");
    Animator& a = startAnimator(c);
    ASSERT_TRUE(a.isInState("Idle")) << "the named default, not the first state";

    a.setBool("Flag", false);
    a.setInt("id", 3);
    a.setFloat("Speed", 0);
    a.setTrigger("Go");
    step(3);
    ASSERT_TRUE(a.isInState("Run"));
    a.setTrigger("Go");   // left set, to see reset clear it

    // State, time and parameters are back as soon as the call returns; no frame runs before the
    // checks below.
    a.reset();
    EXPECT_TRUE(a.isInState("Idle"));
    EXPECT_FLOAT_EQ(a.currentState().normalizedTime, 0);
    EXPECT_TRUE(a.getBool("Flag"));
    EXPECT_EQ(a.getInt("id"), 7);
    EXPECT_FLOAT_EQ(a.getFloat("Speed"), 1.5f);
    EXPECT_FALSE(a.getBool("Go"));
    // Two frames give 0.25 and not 0.5: as after a first start, one frame goes to entering the
    // state and the next advances it.
    step(2);
    EXPECT_TRUE(a.isInState("Idle")) << "the cleared trigger cannot fire afterwards";
    EXPECT_FLOAT_EQ(a.currentState().normalizedTime, 0.25f);
}

// Misuse by name and by kind is harmless: reads give false or 0, writes leave the stored value
// alone, and a repeated mistake with the same name is logged a single time.
TEST(AnimatorParameters, UnknownNamesAndWrongKindsAreReportedOnceAndIgnored) {
    auto c = makeController();
    c->addBool("Grounded", true);
    c->addInt("id", 2);
    c->addState("Idle");
    Animator& a = startAnimator(c);
    // Opened just before the faulty calls, so that their warnings can be counted from memoryLines
    // at the end.
    engine().trace.openInMemory();

    a.setBool("Nope", true);
    a.setBool("Nope", true);
    EXPECT_FALSE(a.getBool("Nope"));
    // The write is refused because of its kind, and the int read below gives 0 instead of
    // converting the stored true to 1.
    a.setInt("Grounded", 5);   // a bool, not an int
    EXPECT_EQ(a.getInt("Grounded"), 0);
    EXPECT_TRUE(a.getBool("Grounded")) << "a refused write changes nothing";
    a.setFloat("id", 1.0f);
    EXPECT_EQ(a.getInt("id"), 2);

    int warnings = 0;
    for (const auto& line : engine().trace.memoryLines())
        if (line.find("\"warn\"") != std::string::npos) ++warnings;
    // Nope is misused by two writes and a read, Grounded by a write and a read, and id by one
    // write: six faulty calls, three messages.
    EXPECT_EQ(warnings, 3) << "one message per name: Nope, Grounded, id";
    EXPECT_TRUE(a.hasParameter("id"));
    EXPECT_FALSE(a.hasParameter("Nope"));
}

// The three broken transitions have an unknown target, a mode that does not fit the parameter, and
// an unknown parameter. Their priorities are higher than that of the sound one, so they would be
// chosen first if they still took part.
TEST(AnimatorParameters, BrokenTransitionsNeverFireAndDoNotStopTheOthers) {
    auto c = makeController();
    c->addFloat("Speed");
    c->addTrigger("Go");
    c->addState("A");
    c->addState("B");
    c->addTransition("A", "Nowhere").whenTrigger("Go").withPriority(5);
    c->addTransition("A", "B").whenTrue("Speed").withPriority(4);   // True does not fit a float
    c->addTransition("A", "B").whenTrigger("Missing").withPriority(3);
    c->addTransition("A", "B").whenTrigger("Go");
    Animator& a = startAnimator(c);
    // State index 0 is A, the first one added. Of its four transitions only the last remains once
    // the animator has started.
    EXPECT_EQ(c->transitionsFrom(0).size(), 1u);
    a.setTrigger("Go");
    step();
    EXPECT_TRUE(a.isInState("B"));
}

// A call to play is a request that the next frame carries out, so the current state is unchanged
// right after it.
TEST(AnimatorStates, PlaySwitchesAtTheNextAnimationPhase) {
    auto c = makeController();
    c->addState("Idle", 1, true);
    c->addState("Dead");
    Animator& a = startAnimator(c);
    a.play("Dead", 0.5f);
    EXPECT_TRUE(a.isInState("Idle"));
    step();
    EXPECT_TRUE(a.isInState("Dead"));
    // Still exactly 0.5: the frame that enters the state does not advance it as well.
    EXPECT_FLOAT_EQ(a.currentState().normalizedTime, 0.5f);
    // A request for an unknown state is dropped and Dead plays on.
    a.play("Missing");
    step();
    EXPECT_TRUE(a.isInState("Dead"));
}

// With no states there is nothing to enter, so currentState reports itself invalid. With no
// controller, setting and reading a trigger must also be tolerated.
TEST(AnimatorStates, AControllerWithoutStatesOrAnAnimatorWithoutControllerIsHarmless) {
    Animator& empty = startAnimator(makeController());
    EXPECT_FALSE(empty.currentState().valid());
    Animator& none = startAnimator(nullptr);
    none.setTrigger("Go");
    step(2);
    EXPECT_FALSE(none.currentState().valid());
    EXPECT_FALSE(none.getBool("Go"));
}
