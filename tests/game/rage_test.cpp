// Rage: the attack buttons and their gate on the attack's progress, the rage check, the one-time
// tip and its freeze, rage start and its blast, the gain, lose and reset hooks, the rage bar and
// the rage presentation.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "CombatFixture.h"
#include "combat/GainRage.h"
#include "combat/LoseRage.h"
#include "combat/RageController.h"
#include "combat/RageManager.h"
#include "combat/ResetAttack.h"
#include "combat/ShowRage.h"
#include "platform/animation/LegacyClipPlayer.h"
#include "platform/character/DamageReceiver.h"
#include "platform/character/HeroCombatInput.h"
#include "platform/character/MeleeFighter.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"

namespace {

using namespace sky;
using combattest::CombatTest;
using combattest::stateAt;

// Keeps every record it is handed.
class RecordingReceiver : public Behaviour, public kit::DamageReceiver {
    SKY_COMPONENT(RecordingReceiver, Behaviour)
public:
    RecordingReceiver() = default;
    RecordingReceiver(const RecordingReceiver&) = default;
    // Both lists grow together, so records[i] and reactions[i] always describe the same hit.
    void takeDamage(const kit::DamageRecord& damage, bool hitReaction) override {
        records.push_back(damage);
        reactions.push_back(hitReaction);
    }
    std::vector<kit::DamageRecord> records;
    std::vector<bool> reactions;
};

SKY_METHODS(RecordingReceiver) {}

// Idle and one attack state a second long with the kit's attack hook, entered on "WeakAttack".
std::shared_ptr<const AnimatorController> rageAnimator() {
    // The controller holds the parameters that the rage code reads or writes, and one attack
    // state. Button1, Button2 and RageStart have no transition here, so once set they stay set
    // until code resets them, and tests can read them with getBool.
    auto c = std::make_shared<AnimatorController>("RageHero");
    c->addTrigger("Button1");
    c->addTrigger("Button2");
    c->addTrigger("RageStart");
    c->addBool("RageCombo");
    c->addInt("Rage_ID");
    c->addFloat("RageVal");
    c->addInt("AttackID");
    c->addTrigger("WeakAttack");
    c->addState("Idle", 1.0f, true);
    c->addState("Attack", 1.0f).addHook<kit::AttackStateHook>();
    c->addTransition("Idle", "Attack").whenTrigger("WeakAttack");
    // The attack returns to Idle after its full second. Tests that wait 1.2 s rely on this length
    // to be past the attack.
    c->addTransition("Attack", "Idle").atExitTime(1.0f);
    return c;
}

class RageTest : public CombatTest {
protected:
    // The scene is registered here but not loaded. A test can thus change tipAlreadySeen, the
    // static meter or the scene builder itself before it calls start().
    void SetUp() override {
        CombatTest::SetUp();
        engine().registerScene("Combat", 0, [this](Scene& s) { build(s); });
    }
    // Runs on each load of "Combat", so the members follow the newest scene when a test loads a
    // second level.
    void build(Scene& s) {
        // The stored value is 1 while the tip is open and 0 once it has been dealt with. Writing 0
        // first keeps the tip and its freeze out of the tests that aren't about them.
        if (tipAlreadySeen) engine().prefs().setInt("specialMoveTip1", 0);
        ground(s);
        auto& controller = hero(s);
        Entity& e = controller.entity();
        anim = &e.addComponent<Animator>(rageAnimator());
        melee = &e.addComponent<kit::MeleeFighter>();
        // Attacks cost nothing, so a refused press is due to the rage gate and not to a lack of
        // stamina.
        melee->weakAttackStaminaCost = 0;
        // With its own attack button cleared, the combat input starts no attacks, and
        // requestsAccepted() counts what the rage controller asked for.
        e.addComponent<kit::HeroCombatInput>().weakAttackButton.clear();
        rage = &e.addComponent<RageController>();
        Entity& hud = UiBuilder::canvas(s, "HUD");
        rageButton = &UiBuilder::button(hud, "RageButton", {0, 0}, {100, 100}, "Rage");
        rage->RageButton = rageButton;
        Entity& tip = s.createEntity("SpecialMoveTip", &hud.transform());
        tip.setActive(false);
        rage->SpecialMoveTip = &tip;
        Entity& inner = s.createEntity("InnerRage", &hud.transform());
        inner.setActive(false);
        rage->innerrage = &inner;
    }
    void start() {
        engine().loadScene("Combat");
        // The trace is opened after the load, so timeScales() lists changes from this point on.
        // The frame that follows lets the components start.
        engine().trace.openInMemory();
        frames(1);
    }
    // Returns the traced time scales in the order they were set, so a freeze followed by a release
    // reads as {0, 1}.
    std::vector<float> timeScales() const {
        std::vector<float> out;
        for (const auto& j : traceLines("timescale")) out.push_back(j["value"].get<float>());
        return out;
    }

    bool tipAlreadySeen = true;
    Animator* anim = nullptr;
    kit::MeleeFighter* melee = nullptr;
    RageController* rage = nullptr;
    UiButton* rageButton = nullptr;
};

TEST_F(RageTest, StartEmptiesTheMeterAndDisablesTheRageButton) {
    // The meter is static and outlives scenes. Setting it to 70 before the load makes the 0 below
    // proof that the controller emptied it.
    GameConstants::RageVal = 70;
    start();
    EXPECT_EQ(GameConstants::RageVal, 0);
    EXPECT_FALSE(rageButton->interactable());
}

// Pairs an attack's progress, from 0 to 1, and the input-used flag with whether a press must get
// through.
struct GateCase {
    const char* name;
    float progress;
    bool inputUsed;
    bool accepted;
};

class RageGate : public RageTest, public ::testing::WithParamInterface<GateCase> {};

// Two conditions close the gate. Progress above 0 and below 0.8 sets inputLocked, so 0.79 is
// refused and 0.8 passes. At progress 0 the flag decides: a press already used means an attack is
// just starting and the next is refused, while an unused one is accepted.
TEST_P(RageGate, DropsPressesEarlyInAnAttack) {
    const GateCase& c = GetParam();
    start();
    // Both values are static and are written after start(), then a frame runs so that the
    // controller can take them up before the press.
    RageController::StateTime = c.progress;
    RageController::InputUsed = c.inputUsed;
    frames(1);
    rage->ButtonPressed(2);
    EXPECT_EQ(anim->getBool("Button2"), c.accepted);
    EXPECT_EQ(melee->requestsAccepted(), c.accepted ? 1 : 0);
    EXPECT_EQ(rage->inputLocked, c.progress > 0 && c.progress < 0.8f);
}

INSTANTIATE_TEST_SUITE_P(Rage, RageGate,
                         ::testing::Values(GateCase{"AttackJustStarted", 0.0f, true, false},
                                           GateCase{"HalfWay", 0.5f, true, false},
                                           GateCase{"JustBeforeTheMark", 0.79f, true, false},
                                           GateCase{"AtTheMark", 0.8f, true, true},
                                           GateCase{"Late", 0.95f, true, true},
                                           GateCase{"NoAttack", 0.0f, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The attack state's own hook publishes the progress the gate reads.
TEST_F(RageTest, APressHalfWayThroughAnAttackIsDropped_OneAtFourFifthsCounts) {
    start();
    rage->ButtonPressed(1);
    EXPECT_EQ(anim->getBool("Button1"), true);
    frames(1);
    ASSERT_TRUE(anim->isInState("Attack"));
    // The attack lasts one second, so half a second in its progress is near 0.5 and the press is
    // dropped. Another 0.35 s brings it to about 0.85, past the 0.8 mark, and the count goes from
    // 1 to 2.
    seconds(0.5);
    rage->ButtonPressed(1);
    EXPECT_EQ(melee->requestsAccepted(), 1);
    seconds(0.35);
    rage->ButtonPressed(1);
    EXPECT_EQ(melee->requestsAccepted(), 2);
}

// Gives the meter and rage mode before a press, then whether rage must be on offer and whether
// rage mode must still be on after it.
struct CheckCase {
    const char* name;
    float rage;
    bool rageModeBefore;
    bool usable;
    bool rageModeAfter;
};

class RageCheck : public RageTest, public ::testing::WithParamInterface<CheckCase> {};

// Rage is on offer when the meter is at least 100 and rage mode is off. With rage mode on, a meter
// of 100 leaves the mode on and the button disabled, while a meter of -90 ends the mode.
TEST_P(RageCheck, DecidesAtEachAcceptedPressWhetherRageIsAvailable) {
    const CheckCase& c = GetParam();
    start();
    GameConstants::RageVal = c.rage;
    GameConstants::RageMode = c.rageModeBefore;
    // The move set is kept twice, in the controller and in the animator. Both start at 2 here, so
    // the test sees whether they are cleared together below 100 and left alone from 100 up.
    rage->Rage_ID = 2;
    anim->setInt("Rage_ID", 2);
    rage->ButtonPressed(1);
    EXPECT_EQ(rageButton->interactable(), c.usable);
    EXPECT_EQ(rage->innerrage->activeSelf(), c.usable);
    EXPECT_EQ(GameConstants::RageMode, c.rageModeAfter);
    EXPECT_FLOAT_EQ(anim->getFloat("RageVal"), c.rage);
    const int rageId = c.rage < 100 ? 0 : 2;
    EXPECT_EQ(rage->Rage_ID, rageId);
    EXPECT_EQ(anim->getInt("Rage_ID"), rageId);
}

INSTANTIATE_TEST_SUITE_P(Rage, RageCheck,
                         ::testing::Values(CheckCase{"Filling", 90, false, false, false},
                                           CheckCase{"Full", 100, false, true, false},
                                           CheckCase{"AboveFull", 110, false, true, false},
                                           CheckCase{"FullInRageMode", 100, true, false, true},
                                           CheckCase{"SpentInRageMode", -90, true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RageTest, TheTipFreezesTheGameOnceAndStartingRageReleasesIt) {
    // Leaves the preference unwritten, as for a player who has never seen the tip. It must be set
    // before start(), because build() reads it.
    tipAlreadySeen = false;
    start();
    GameConstants::RageVal = 100;
    rage->ButtonPressed(1);
    EXPECT_EQ(engine().prefs().getInt("specialMoveTip1", -1), 1);
    EXPECT_TRUE(rage->SpecialMoveTip->activeSelf());
    EXPECT_EQ(sky::clock().timeScale(), 0);
    EXPECT_TRUE(rageButton->interactable());

    rage->StartRage();
    EXPECT_EQ(engine().prefs().getInt("specialMoveTip1", -1), 0);
    EXPECT_FALSE(rage->SpecialMoveTip->activeSelf());
    // Exactly two changes are expected, the tip's stop and the release by StartRage. An extra
    // entry would mean the time scale was set more often than needed.
    EXPECT_EQ(timeScales(), (std::vector<float>{0, 1}));

    // A later level: the meter full again, no tip and no freeze.
    engine().loadScene("Combat");
    frames(1);
    // StartRage left rage mode on, and the flag is static, so the new scene can't be relied on to
    // clear it. With the mode still on, a full meter would not enable the button.
    GameConstants::RageMode = false;
    GameConstants::RageVal = 100;
    rage->ButtonPressed(1);
    EXPECT_TRUE(rageButton->interactable());
    EXPECT_FALSE(rage->SpecialMoveTip->activeSelf());
    // The trace still holds the first level's lines, so a second freeze would show up here as a
    // further 0.
    EXPECT_EQ(timeScales(), (std::vector<float>{0, 1}));
}

TEST_F(RageTest, StartRagePlaysARageMoveSet) {
    start();
    GameConstants::RageVal = 100;
    rage->ButtonPressed(1);
    const int before = melee->requestsAccepted();
    rage->StartRage();
    EXPECT_TRUE(anim->getBool("RageStart"));
    EXPECT_TRUE(anim->getBool("RageCombo"));
    EXPECT_TRUE(GameConstants::RageMode);
    // The earlier press set Button1, and StartRage must clear it so that the ordinary attack isn't
    // left waiting behind the rage move.
    EXPECT_FALSE(anim->getBool("Button1"));
    EXPECT_FALSE(rageButton->interactable());
    EXPECT_EQ(melee->requestsAccepted(), before + 1);
    EXPECT_EQ(anim->getInt("Rage_ID"), rage->Rage_ID);
    std::set<int> sets;
    // Twenty fixed seeds make the random choice repeatable, and together they must produce both
    // move sets and no other number.
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        engine().random.reseed(seed);
        rage->StartRage();
        sets.insert(rage->Rage_ID);
    }
    EXPECT_EQ(sets, (std::set<int>{1, 2}));
}

TEST_F(RageTest, TheBlastHalfASecondLaterHurtsEveryColliderWithinTenUnitsButTheHero) {
    RecordingReceiver *near = nullptr, *far = nullptr, *twice = nullptr, *onHero = nullptr, *sensor = nullptr;
    // Registering "Combat" again puts this builder in place of the one from SetUp. It calls
    // build() first because the receiver added to the hero needs the rage pointer that build()
    // sets.
    engine().registerScene("Combat", 0, [&](Scene& s) {
        build(s);
        auto receiver = [&s](const char* name, Vec3 at) -> RecordingReceiver& {
            Entity& e = s.createEntity(name);
            e.transform().setPosition(at);
            // With a radius of 0.3, the near sphere at 9.5 ends at 9.8 and the far one at 10.5
            // begins at 10.2. Each lies wholly on one side of the ten-unit limit, so neither
            // result hangs on a touching edge.
            e.addComponent<SphereCollider>(0.3f);
            return e.addComponent<RecordingReceiver>();
        };
        near = &receiver("Near", {9.5f, 0, 0});
        far = &receiver("Far", {10.5f, 0, 0});
        twice = &receiver("TwoColliders", {0, 0, 5});
        twice->entity().addComponent<BoxCollider>(Vec3(0.5f));
        sensor = &receiver("SensorOnly", {-3, 0, 0});
        sensor->entity().getComponent<SphereCollider>()->setTrigger(true);
        onHero = &rage->entity().addComponent<RecordingReceiver>();
    });
    start();
    rage->StartRage();
    // The waits of 0.45 s and 0.1 s bracket the half-second delay: nothing may be hit before it,
    // and by 0.55 s the blast must have landed.
    seconds(0.45);
    EXPECT_TRUE(near->records.empty());
    seconds(0.1);
    // The check stops the test on failure, since records[0] is read next and would not exist in an
    // empty list.
    ASSERT_EQ(near->records.size(), 1u);
    const kit::DamageRecord& r = near->records[0];
    EXPECT_EQ(r.damageValue, 20);
    EXPECT_EQ(r.reactionId, 22);
    EXPECT_EQ(r.recoilId, 0);
    EXPECT_EQ(r.staminaBlockCost, 5);
    EXPECT_EQ(r.sender.get(), &rage->transform());
    EXPECT_TRUE(near->reactions[0]);
    EXPECT_TRUE(far->records.empty());
    // Damage is dealt per collider and not per entity, so the receiver with a sphere and a box is
    // hit twice. The trigger collider counts as well, as the next check shows.
    EXPECT_EQ(twice->records.size(), 2u);
    EXPECT_EQ(sensor->records.size(), 1u);
    EXPECT_TRUE(onHero->records.empty());
}

struct GainCase {
    float before;
    bool rageMode;
    float after;
};

class GainRageHook : public RageTest, public ::testing::WithParamInterface<GainCase> {};

// Never clamped: a meter just below full may end well above it.
TEST_P(GainRageHook, FillsOnlyBelowFullAndOutsideRageMode) {
    const GainCase& c = GetParam();
    start();
    GameConstants::RageVal = c.before;
    GameConstants::RageMode = c.rageMode;
    GainRage hook;
    // The hook is called directly on the animator, so the result doesn't depend on a transition
    // being taken.
    hook.onStateEnter(*anim, stateAt(0, 1));
    EXPECT_FLOAT_EQ(GameConstants::RageVal, c.after);
}

INSTANTIATE_TEST_SUITE_P(Rage, GainRageHook,
                         ::testing::Values(GainCase{0, false, 20}, GainCase{90, false, 110}, GainCase{99.5f, false, 119.5f},
                                           GainCase{110, false, 110}, GainCase{100, false, 100}, GainCase{50, true, 50},
                                           GainCase{-90, false, -70}));

struct LoseCase {
    float before;
    bool rageMode;
    float after;
};

class LoseRageHook : public RageTest, public ::testing::WithParamInterface<LoseCase> {};

// In rage mode a meter above zero loses 100 and may go negative, so 10 becomes -90. At 0 or below
// nothing more is taken. The hook leaves rage mode itself unchanged.
TEST_P(LoseRageHook, SpendsOnlyInRageModeAndAboveZero) {
    const LoseCase& c = GetParam();
    start();
    GameConstants::RageVal = c.before;
    GameConstants::RageMode = c.rageMode;
    // Both parameters get values other than their cleared ones, so the checks can tell a reset
    // from a parameter that was never set. In rage mode they are cleared even when the meter has
    // nothing to spend.
    anim->setInt("Rage_ID", 1);
    anim->setBool("RageCombo", true);
    LoseRage hook;
    hook.onStateEnter(*anim, stateAt(0, 1));
    EXPECT_FLOAT_EQ(GameConstants::RageVal, c.after);
    EXPECT_EQ(GameConstants::RageMode, c.rageMode);
    EXPECT_EQ(anim->getInt("Rage_ID"), c.rageMode ? 0 : 1);
    EXPECT_EQ(anim->getBool("RageCombo"), !c.rageMode);
    // The match is on the text as it is logged, odd capitals included, so a change to the message
    // has to be made here too.
    EXPECT_EQ(logLines(std::string("LOse Rage , RAge mode :") + (c.rageMode ? "True" : "False")), 1);
}

INSTANTIATE_TEST_SUITE_P(Rage, LoseRageHook,
                         ::testing::Values(LoseCase{110, true, 10}, LoseCase{10, true, -90}, LoseCase{-90, true, -90},
                                           LoseCase{0, true, 0}, LoseCase{100, false, 100}));

TEST_F(RageTest, ASpentMeterStaysInRageModeUntilTheNextAcceptedPress) {
    start();
    GameConstants::RageVal = 100;
    rage->ButtonPressed(1);
    rage->StartRage();
    LoseRage lose;
    lose.onStateEnter(*anim, stateAt(0, 1));
    EXPECT_EQ(GameConstants::RageVal, 0);
    // The meter is at 0 but the mode stays on, and so the gain just below adds nothing. The mode
    // ends when the next accepted press finds the meter below 100, and from then on a gain counts
    // again.
    EXPECT_TRUE(GameConstants::RageMode);
    GainRage gain;
    gain.onStateEnter(*anim, stateAt(0, 1));
    EXPECT_EQ(GameConstants::RageVal, 0);
    seconds(1.2);   // the rage move's attack is over
    rage->ButtonPressed(2);
    EXPECT_FALSE(GameConstants::RageMode);
    gain.onStateEnter(*anim, stateAt(0, 1));
    EXPECT_EQ(GameConstants::RageVal, 20);
}

TEST_F(RageTest, ResetAttackForgetsEarlierAttackPresses) {
    start();
    // The triggers are set directly to stand for presses that no transition has used yet.
    anim->setTrigger("Button1");
    anim->setTrigger("Button2");
    ResetAttack hook;
    hook.onStateEnter(*anim, stateAt(0, 1));
    EXPECT_FALSE(anim->getBool("Button1"));
    EXPECT_FALSE(anim->getBool("Button2"));
}

// ---- the rage bar --------------------------------------------------------------------------------

class RageBarTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        load([this](Scene& s) {
            Entity& hud = UiBuilder::canvas(s, "HUD");
            bar = &hud.addComponent<ShowRage>();
            bar->Rage1 = &UiBuilder::image(hud, "Rage1", {0, 0}, {200, 20});
            bar->Rage2 = &UiBuilder::image(hud, "Rage2", {0, 0}, {200, 20});
            pulse = &bar->Rage1->entity().addComponent<LegacyClipPlayer>();
            // The clip name has to match the one the bar plays, spelling included. Its 0.3 s
            // length is what the half-second wait in the unchanged-meter test is chosen against.
            pulse->addClip("RagaeScale", 0.3f);
            bar->innerRage = &s.createEntity("InnerRage", &hud.transform());
        });
    }
    ShowRage* bar = nullptr;
    LegacyClipPlayer* pulse = nullptr;
};

// Gives a meter value and the fill expected of each bar. At 110 the first bar is full and the
// second shows the 10 above full as 0.1; at -90 both are empty.
struct BarCase {
    float rage;
    float fill1;
    float fill2;
    bool highlightHidden;
};

class RageBar : public RageBarTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(RageBar, ShowsTheMeterUpToFullAndWhatLiesAboveIt) {
    const BarCase& c = GetParam();
    GameConstants::RageVal = c.rage;
    frames(1);
    EXPECT_FLOAT_EQ(bar->Rage1->fillAmount(), c.fill1);
    // The small tolerance allows for rounding when the part above full is worked out in floats.
    EXPECT_NEAR(bar->Rage2->fillAmount(), c.fill2, 1e-6f);
    EXPECT_TRUE(pulse->isPlaying("RagaeScale"));
    EXPECT_EQ(!bar->innerRage->activeSelf(), c.highlightHidden);
}

INSTANTIATE_TEST_SUITE_P(Rage, RageBar,
                         ::testing::Values(BarCase{50, 0.5f, 0, true}, BarCase{100, 1, 0, false}, BarCase{110, 1, 0.1f, false},
                                           BarCase{-90, 0, 0, true}));

TEST_F(RageBarTest, AnUnchangedMeterDoesNotPulse) {
    EXPECT_FALSE(pulse->isPlaying());
    GameConstants::RageVal = 40;
    frames(1);
    // Half a second outlasts the 0.3 s clip. A bar that restarted the pulse each frame, and not
    // just on a change, would still be playing here.
    seconds(0.5);
    EXPECT_FALSE(pulse->isPlaying());
    EXPECT_FLOAT_EQ(bar->Rage1->fillAmount(), 0.4f);
}

// ---- the rage presentation -----------------------------------------------------------------------

class RagePresentationTest : public CombatTest {
protected:
    void build(bool withParticles) {
        // withParticles is captured by value because the engine keeps this builder and runs it
        // again when a test reloads the scene, long after build() has returned.
        engine().registerScene("Combat", 0, [this, withParticles](Scene& s) {
            Entity& e = s.createEntity("RageManager");
            manager = &e.addComponent<RageManager>();
            manager->Cam = &s.createEntity("RageCam");
            if (withParticles) manager->Particles = &s.createEntity("RageParticles");
        });
        engine().loadScene("Combat");
        engine().trace.openInMemory();
        frames(1);
    }
    RageManager* manager = nullptr;
};

TEST_F(RagePresentationTest, ShowsAtOneAndAHalfTimesSpeedAndHidesBackAtOne) {
    build(true);
    EXPECT_FALSE(manager->Cam->activeSelf());
    EXPECT_FALSE(manager->Particles->activeSelf());
    manager->Show();
    EXPECT_FLOAT_EQ(sky::clock().timeScale(), 1.5f);
    EXPECT_TRUE(manager->Cam->activeSelf());
    EXPECT_TRUE(manager->Particles->activeSelf());
    manager->Hide();
    EXPECT_FLOAT_EQ(sky::clock().timeScale(), 1.0f);
    EXPECT_FALSE(manager->Cam->activeSelf());
    EXPECT_FALSE(manager->Particles->activeSelf());
}

TEST_F(RagePresentationTest, WithOnlyTheCameraAssignedStartLeavesItOn) {
    build(false);
    // With no particles assigned, the start leaves the camera as it was. Show and Hide still work
    // on the camera alone.
    EXPECT_TRUE(manager->Cam->activeSelf());
    manager->Show();
    manager->Hide();
    EXPECT_FALSE(manager->Cam->activeSelf());
}

// A rage move cut short never reaches its Hide event.
TEST_F(RagePresentationTest, ThePresentationEndingAnyOtherWayRestoresNormalSpeed) {
    build(true);
    manager->Show();
    // Disabling the manager stands for the interrupted move: it must put back both the speed and
    // the camera without a call to Hide.
    manager->setEnabled(false);
    EXPECT_FLOAT_EQ(sky::clock().timeScale(), 1.0f);
    EXPECT_FALSE(manager->Cam->activeSelf());
    manager->setEnabled(true);
    manager->Show();
    // The scene is replaced while the speed is 1.5. The clock isn't part of the scene, so the
    // outgoing manager has to restore it.
    engine().loadScene("Combat");
    frames(1);
    EXPECT_FLOAT_EQ(sky::clock().timeScale(), 1.0f);
}

} // namespace
