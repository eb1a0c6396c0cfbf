// The arranged combo: the moves read from the store, sent one per press as the attack states
// advance, the one-second reset and the cool-down; and the brawler's limb hit box.
#include <gtest/gtest.h>

#include <vector>

#include "CombatFixture.h"
#include "combat/GenericMoveManager.h"
#include "combat/HitTriggerScript.h"
#include "combat/MoveManager.h"
#include "platform/physics/SphereCollider.h"

namespace {

using namespace sky;
using combattest::CombatTest;

// Idle, and one attack state (a second long, carrying the combo hook) that every "WeakAttack"
// starts afresh, as the hero's combo moves do.
std::shared_ptr<const AnimatorController> comboAnimator() {
    auto c = std::make_shared<AnimatorController>("ComboHero");
    c->addInt("id");
    c->addTrigger("RageStart");
    c->addTrigger("WeakAttack");
    c->addInt("ReactionID");
    c->addTrigger("TriggerReaction");
    c->addState("Idle", 1.0f, true);
    // The hook is what moves the combo on: it raises the shared counter while this state plays,
    // and the next press reads its move from there.
    c->addState("Attack", 1.0f).addHook<MoveManager>();
    // Without allowSelf a trigger fired during an attack would not enter the state again, and the
    // hook, which counts once per visit, would stay at the same move.
    c->addAnyStateTransition("Attack").whenTrigger("WeakAttack").allowSelf().withPriority(10);
    // Exit time 1.0 is one full play of the state, here one second, after which the figure stands
    // idle again.
    c->addTransition("Attack", "Idle").atExitTime(1.0f);
    return c;
}

// Joins the two halves of a combo: GenericMoveManager sends the move for the current position, and
// the animator's hook advances that position. The counter and the pressed flag are statics shared
// by both.
class ComboTest : public CombatTest {
protected:
    // The store is filled while the scene is built: loading starts from a fresh engine.
    void build(const char* stored = nullptr, std::function<void(Preferences&)> store = {}) {
        load([this, stored, store](Scene& s) {
            // A null text leaves the preference unset, which is how the first run is tested; an
            // empty text is a stored value like any other.
            if (stored) engine().prefs().setString("comboArrangement", stored);
            if (store) store(engine().prefs());
            Entity& e = s.createEntity("Hero");
            e.tag = "Player";
            anim = &e.addComponent<Animator>(comboAnimator());
            // Has the animator's parameter changes written to the trace, where idsSent() reads
            // them back.
            anim->traced = true;
            moves = &e.addComponent<GenericMoveManager>();
        });
    }
    // The action press and the attack it starts, then a third of a second of the attack.
    void pressAndAttack() {
        moves->ActionBtnPress();
        anim->setTrigger("WeakAttack");
        // 0.3 seconds into a one-second state is within the hook's window, which ends at 0.6, so
        // the counter has moved before the next press. It is also well under the second that ends
        // a combo.
        seconds(0.3);
    }
    // Lists each value written to "id" in order, the 0 of a reset included.
    std::vector<int> idsSent() const {
        std::vector<int> out;
        for (const auto& j : traceLines("anim"))
            if (j["parameter"] == "id") out.push_back(j["value"].get<int>());
        return out;
    }
    // Covers the parameter and the pressed flag but not moveCounter, which tests check separately
    // where it matters.
    bool reset() const { return anim->getInt("id") == 0 && !GenericMoveManager::isActionButtonPressed; }

    Animator* anim = nullptr;
    GenericMoveManager* moves = nullptr;
};

TEST_F(ComboTest, FirstRunStoresTheDefaultArrangement) {
    build();
    EXPECT_EQ(engine().prefs().getString("comboArrangement"), "1234");
    EXPECT_EQ(moves->moveList, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(GenericMoveManager::moveCounter, 0);
}

struct StoredCase {
    const char* name;
    // A function instead of a text, so that a row can also store a value of another type.
    std::function<void(Preferences&)> store;
    std::vector<int> moves;
    bool warned;
};

class StoredArrangement : public ComboTest, public ::testing::WithParamInterface<StoredCase> {};

// A stored value is never rewritten: only its reading falls back to the default.
TEST_P(StoredArrangement, IsReadDigitByDigitOrReplacedByTheDefault) {
    const StoredCase& c = GetParam();
    build(nullptr, c.store);
    EXPECT_EQ(moves->moveList, c.moves);
    EXPECT_EQ(logContains("playing the default combo"), c.warned);
    // The same function run on an empty store gives the value to expect. Comparing the entries as
    // get() returns them covers the number case too, which getString() alone might not.
    auto stored = Preferences::inMemory();
    c.store(stored);
    EXPECT_EQ(engine().prefs().get("comboArrangement"), stored.get("comboArrangement"));
}

// "561234" is cut to its first four digits without a warning. In "1294" the 9 is no move and in
// "1034" the 0 marks an empty slot, so each gives up the whole arrangement, not just that digit.
// The number 4321 has good digits but is no text, and is refused as well.
INSTANTIATE_TEST_SUITE_P(
    Combo, StoredArrangement,
    ::testing::Values(
        StoredCase{"Arranged", [](Preferences& p) { p.setString("comboArrangement", "3142"); }, {3, 1, 4, 2}, false},
        StoredCase{"Reversed", [](Preferences& p) { p.setString("comboArrangement", "4321"); }, {4, 3, 2, 1}, false},
        StoredCase{"LongerThanTheSlots", [](Preferences& p) { p.setString("comboArrangement", "561234"); }, {5, 6, 1, 2}, false},
        StoredCase{"TooShort", [](Preferences& p) { p.setString("comboArrangement", "12"); }, {1, 2, 3, 4}, true},
        StoredCase{"NoSuchMove", [](Preferences& p) { p.setString("comboArrangement", "1294"); }, {1, 2, 3, 4}, true},
        StoredCase{"EmptySlot", [](Preferences& p) { p.setString("comboArrangement", "1034"); }, {1, 2, 3, 4}, true},
        StoredCase{"NotADigit", [](Preferences& p) { p.setString("comboArrangement", "12a4"); }, {1, 2, 3, 4}, true},
        StoredCase{"Empty", [](Preferences& p) { p.setString("comboArrangement", ""); }, {1, 2, 3, 4}, true},
        StoredCase{"StoredAsANumber", [](Preferences& p) { p.setInt("comboArrangement", 4321); }, {1, 2, 3, 4}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ComboTest, PressesSendTheArrangedMovesAndTheFifthStartsOver) {
    build("3142");
    // The counter goes 0, 1, 2, 3 for moves 3, 1, 4, 2, and the fifth press wraps to position 0
    // and sends 3 again.
    for (int i = 0; i < 5; ++i) pressAndAttack();
    EXPECT_EQ(idsSent(), (std::vector<int>{3, 1, 4, 2, 3}));
}

TEST_F(ComboTest, APressBeforeTheAttackAdvancesResendsTheSameMove) {
    build("3142");
    moves->ActionBtnPress();
    moves->ActionBtnPress();
    // No attack state has played between the two presses, so nothing has advanced the position and
    // both send the first move, 3.
    EXPECT_EQ(GenericMoveManager::moveCounter, 0);
    EXPECT_EQ(moves->currentMoveId, 3);
}

TEST_F(ComboTest, EveryAttackStateOfACombo_AdvancesEvenWithoutAFreshPress) {
    build();
    pressAndAttack();
    // No second press, only the trigger. The flag from the first press still marks the combo as
    // under way, so entering the state again counts and brings the counter from 1 to 2.
    anim->setTrigger("WeakAttack");
    seconds(0.3);
    EXPECT_EQ(GenericMoveManager::moveCounter, 2);
}

TEST_F(ComboTest, ASecondWithoutAPressIsNotEnoughToReset_MoreIs) {
    build();
    moves->ActionBtnPress();
    seconds(1.0);
    EXPECT_FALSE(reset());
    EXPECT_LE(moves->timer, 1.0f);
    // The reset needs a timer above one second, not equal to it; these few frames carry it over.
    seconds(0.05);
    EXPECT_TRUE(reset());
    EXPECT_EQ(GenericMoveManager::moveCounter, 0);
    EXPECT_FALSE(moves->isTimerStart);
    // No transition of this animator uses "RageStart", so the trigger set by the reset is never
    // consumed and can still be read here.
    EXPECT_TRUE(anim->getBool("RageStart"));
}

TEST_F(ComboTest, ATimerOfExactlyOneSecondDoesNotReset) {
    build();
    moves->ActionBtnPress();
    // With the timer stopped, the frames below cannot add to it, and the value stays at exactly
    // 1.0 for the comparison.
    moves->isTimerStart = false;
    moves->timer = 1.0f;
    frames(3);
    EXPECT_FALSE(reset());
    // Running again, the timer passes 1.0 within the next frames and the reset follows.
    moves->isTimerStart = true;
    frames(3);
    EXPECT_TRUE(reset());
}

TEST_F(ComboTest, AFrozenGameKeepsTheCombo) {
    build();
    moves->ActionBtnPress();
    sky::clock().setTimeScale(0);
    // Three seconds of frames at scale 0 add nothing to the timer, so the combo outlasts them and
    // still has its second to run afterwards.
    seconds(3);
    EXPECT_FALSE(reset());
    sky::clock().setTimeScale(1);
    seconds(1.1);
    EXPECT_TRUE(reset());
}

TEST_F(ComboTest, CooldownByNameEndsTheComboTwoSecondsLater) {
    build();
    // The combo is set up by hand instead of by a press, so the one-second reset does not step in
    // before the cool-down is over.
    GenericMoveManager::moveCounter = 2;
    GenericMoveManager::isActionButtonPressed = true;
    anim->setInt("id", 3);
    moves->entity().sendMessage("Cooldown");
    seconds(1.9);
    EXPECT_EQ(GenericMoveManager::moveCounter, 2);
    // Together with the 1.9 seconds before it this makes 2.05, just past the two-second cool-down.
    seconds(0.15);
    EXPECT_TRUE(reset());
}

// The hook counts to 4 whatever the slot count: a shorter combo wraps instead of reading past
// its end, and an empty one sends nothing.
TEST_F(ComboTest, APositionPastTheLastSlotWrapsToTheFirst) {
    build();
    moves->moveList = {5, 6, 1};
    // Position 4 lies past the end of a list with positions 0 to 2, so the press goes back to 0
    // and sends 5.
    GenericMoveManager::moveCounter = 4;
    moves->ActionBtnPress();
    EXPECT_EQ(moves->currentMoveId, 5);
    EXPECT_EQ(GenericMoveManager::moveCounter, 0);
    moves->moveList.clear();
    moves->ActionBtnPress();
    // The 5 is left from the press before: with an empty list the press writes no id.
    EXPECT_EQ(anim->getInt("id"), 5);
}

// The state and its time, then the statics and the hook's flag before and after a single update.
struct WindowCase {
    float length;
    float normalizedTime;
    bool comboUnderWay;
    bool onceBefore;
    int counterBefore;
    int counterAfter;
    bool onceAfter;
};

class MoveManagerWindow : public ::testing::TestWithParam<WindowCase> {};

// The window compares normalized time with the state's length in seconds.
TEST_P(MoveManagerWindow, AdvancesOncePerVisitEarlyInTheState) {
    const WindowCase& c = GetParam();
    // The hook reads and writes these statics directly, so the test needs no scene and no move
    // manager.
    GenericMoveManager::isActionButtonPressed = c.comboUnderWay;
    GenericMoveManager::moveCounter = c.counterBefore;
    MoveManager hook;
    hook.once = c.onceBefore;
    Animator animator;
    hook.onStateUpdate(animator, combattest::stateAt(c.normalizedTime, c.length));
    EXPECT_EQ(GenericMoveManager::moveCounter, c.counterAfter);
    EXPECT_EQ(hook.once, c.onceAfter);
    // Leaving the state clears the flag, so that the next visit can count again.
    hook.onStateExit(animator, combattest::stateAt(1, c.length));
    EXPECT_FALSE(hook.once);
    // Put back by hand, because this suite has no fixture to do it and the statics would carry
    // over into later tests.
    GenericMoveManager::isActionButtonPressed = false;
    GenericMoveManager::moveCounter = 0;
}

// The limit is 0.6 times the length: 0.6 for one second, 0.3 for half a second and 1.2 for two
// seconds, which is why 1.10 still counts there. In the last two rows the counter is at 4: an
// update with the flag still clear only sets the flag, while one with it already set returns the
// counter to 0.
INSTANTIATE_TEST_SUITE_P(Combo, MoveManagerWindow,
                         ::testing::Values(WindowCase{1.0f, 0.59f, true, false, 0, 1, true},
                                           WindowCase{1.0f, 0.60f, true, false, 0, 0, false},
                                           WindowCase{0.5f, 0.29f, true, false, 2, 3, true},
                                           WindowCase{0.5f, 0.30f, true, false, 2, 2, false},
                                           WindowCase{2.0f, 1.10f, true, false, 1, 2, true},
                                           WindowCase{1.0f, 0.10f, false, false, 2, 2, false},
                                           WindowCase{1.0f, 0.20f, true, true, 2, 2, true},
                                           WindowCase{1.0f, 0.20f, true, true, 4, 0, true},
                                           WindowCase{1.0f, 0.20f, true, false, 4, 4, true}));

// ---- the brawler's limb --------------------------------------------------------------------------

class HitTriggerTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        load([this](Scene& s) {
            heroCtl = &hero(s);
            // The hero gets the reaction parameters so that a test can tell that a blow left them
            // alone.
            auto c = std::make_shared<AnimatorController>("Hurt");
            c->addInt("ReactionID");
            c->addTrigger("TriggerReaction");
            c->addState("Idle", 1.0f, true);
            heroAnim = &heroCtl->entity().addComponent<Animator>(c);
            Entity& volume = s.createEntity("Range", &heroCtl->transform());
            volume.tag = "Player";
            // Tagged and with a controller of its own, so that being a trigger is the only thing
            // that rules this volume out.
            volume.addComponent<kit::HeroController>();
            rangeVolume = &volume.addComponent<SphereCollider>(6.0f);
            rangeVolume->setTrigger(true);
            Entity& dummy = s.createEntity("Dummy");
            // The dummy has the tag but no controller, the civilian below a controller but no tag:
            // each lacks one of the two conditions.
            dummy.tag = "Player";
            dummy.transform().setPosition({5, 0, 0});
            dummyBody = &dummy.addComponent<CapsuleCollider>(0.35f, 1.8f, Vec3(0, 0.9f, 0));
            Entity& civilian = s.createEntity("Civilian");
            civilian.transform().setPosition({-5, 0, 0});
            civilianBody = &civilian.addComponent<CapsuleCollider>(0.35f, 1.8f, Vec3(0, 0.9f, 0));
            civilianCtl = &civilian.addComponent<kit::HeroController>();
            Entity& fist = s.createEntity("Fist");
            // High above everybody, so the physics step brings no contact of its own and each hit
            // comes from a direct call of onTriggerEnter.
            fist.transform().setPosition({0, 20, 0});
            fistHit = &fist.addComponent<HitTriggerScript>();
            fistHit->damage = kit::DamageRecord(8);
        });
    }
    Collider& heroBody() { return *heroCtl->entity().getComponent<CapsuleCollider>(); }

    kit::HeroController* heroCtl = nullptr;
    kit::HeroController* civilianCtl = nullptr;
    Animator* heroAnim = nullptr;
    SphereCollider* rangeVolume = nullptr;
    CapsuleCollider* dummyBody = nullptr;
    CapsuleCollider* civilianBody = nullptr;
    HitTriggerScript* fistHit = nullptr;
};

TEST_F(HitTriggerTest, TakesTheAmountStraightFromTheHeroWithoutAReaction) {
    fistHit->onTriggerEnter(heroBody());
    // 100 less the fist's 8 leaves 92.
    EXPECT_FLOAT_EQ(heroCtl->currentHealth, 92);
    EXPECT_FALSE(heroAnim->getBool("TriggerReaction"));
    auto health = traceLines("health");
    ASSERT_EQ(health.size(), 1u);
    EXPECT_EQ(health[0]["object"], "Hero");
    EXPECT_EQ(health[0]["value"], 92.0);
}

TEST_F(HitTriggerTest, IgnoresWhatIsNotTheLivingHerosBody) {
    fistHit->onTriggerEnter(*dummyBody);       // tagged "Player", no controller
    fistHit->onTriggerEnter(*civilianBody);    // a controller, not tagged "Player"
    fistHit->onTriggerEnter(*rangeVolume);     // the hero's own trigger volume
    EXPECT_FLOAT_EQ(heroCtl->currentHealth, 100);
    EXPECT_FLOAT_EQ(civilianCtl->currentHealth, 100);
    EXPECT_FLOAT_EQ(rangeVolume->entity().getComponent<kit::HeroController>()->currentHealth, 100);
    heroCtl->die();
    fistHit->onTriggerEnter(heroBody());
    // die() leaves the health at 100, so a blow that still counted would show as 92.
    EXPECT_FLOAT_EQ(heroCtl->currentHealth, 100);
}

// Health taken directly still ends in the controller's own death at the next step.
TEST_F(HitTriggerTest, ADirectBlowThatEmptiesTheHealthKillsAtTheNextStep) {
    fistHit->damage = kit::DamageRecord(150);
    fistHit->onTriggerEnter(heroBody());
    // The blow only lowers the health; death is noticed by the controller when it next runs, hence
    // the frames that follow.
    EXPECT_FALSE(heroCtl->isDead);
    frames(3);
    EXPECT_TRUE(heroCtl->isDead);
}

} // namespace
