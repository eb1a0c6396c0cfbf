// Boss special attacks: each fires once when the boss's health first drops below its threshold
// (the laser and the blast only once armed), and what each does to the hero.
#include <gtest/gtest.h>

#include "CombatFixture.h"
#include "combat/EnemyRage.h"
#include "combat/GridViewController.h"
#include "combat/LaserAttackActivator.h"
#include "effects/AnimateParticle.h"
#include "combat/LockOn_Target.h"
#include "combat/QTE.h"
#include "combat/RageAnimParticle.h"
#include "combat/RoundRobinAttackActivator.h"
#include "combat/freezeSpellActivator.h"
#include "combat/freezer.h"
#include "combat/laserDamager.h"
#include "combat/roundRobinDamager.h"
#include "platform/character/BrawlerAi.h"
#include "platform/character/DelayedActivator.h"
#include "platform/character/HeroCombatInput.h"
#include "platform/character/MeleeFighter.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiInput.h"

namespace {

using namespace sky;
using combattest::CombatTest;

// Tests start an attack by writing the boss's health directly and running frames. Thresholds are
// strict, so several tests first hold the exact limit and then go just below it.
class BossTest : public CombatTest {
protected:
    // These two instances are not among the statics CombatTest clears; a pointer from an earlier
    // scene would otherwise still be there when the new one is built.
    void SetUp() override {
        CombatTest::SetUp();
        QTE::instance = nullptr;
        freezer::instance = nullptr;
    }

    // The hero at the origin with a lock-on and combat input; the boss 4 units ahead.
    void build(std::function<void(Scene&, Entity& boss)> more) {
        // load() also runs the first frame, so when build() returns the components have started
        // and the pointers below are set.
        load([this, more](Scene& s) {
            ground(s);
            heroCtl = &hero(s);
            // Enough to survive the blows tested here, and a round number to subtract them from.
            heroCtl->maxHealth = heroCtl->currentHealth = 1000;
            combatInput = &heroCtl->entity().addComponent<kit::HeroCombatInput>();
            lock = &heroCtl->entity().addComponent<LockOn_Target>();
            auto c = std::make_shared<AnimatorController>("Boss");
            c->addBool("RoundRobinAttack");
            c->addBool("Nothing");
            // No transition uses these triggers, so a fired one stays set. That lets tests read it
            // with getBool(), and obliges them to reset it by hand before checking that the attack
            // does not fire again.
            for (const char* t : {"LaserAttack", "FreezeSpell", "Raged"}) c->addTrigger(t);
            c->addState("Idle", 1.0f, true);
            boss = &s.createEntity("Boss");
            boss->tag = "Enemy";
            boss->transform().setPosition({0, 0, 4});
            bossAnim = &boss->addComponent<Animator>(c);
            ai = &boss->addComponent<kit::BrawlerAi>();
            // Keeps the AI from finding the hero by itself and walking off; a test that wants it
            // engaged sets the target by hand.
            ai->tagsToDetect.clear();
            // Runs last, when hero and boss are complete, so the attack components are added next
            // to an existing AI and animator.
            more(s, *boss);
        });
    }
    // Starts hidden, so finding it active later means an attack switched it on.
    Entity& effect(Scene& s, const char* name) {
        Entity& e = s.createEntity(name);
        e.setActive(false);
        return e;
    }

    // Set by build() and null before it.
    kit::HeroController* heroCtl = nullptr;
    kit::HeroCombatInput* combatInput = nullptr;
    LockOn_Target* lock = nullptr;
    Entity* boss = nullptr;
    Animator* bossAnim = nullptr;
    kit::BrawlerAi* ai = nullptr;
};

TEST_F(BossTest, TheSpinFiresBelowFiftyCirclesAroundWhereTheHeroStoodAndLetsGoAfterFourAndAHalfSeconds) {
    RoundRobinAttackActivator* spin = nullptr;
    Entity *pivot = nullptr, *l1 = nullptr, *l2 = nullptr, *l3 = nullptr, *ring = nullptr;
    build([&](Scene& s, Entity& b) {
        pivot = &s.createEntity("Pivot");
        pivot->tag = "rotator";
        // The seat's distance from the pivot is the radius of the circle: the boss is expected 3
        // units from the pivot later on.
        s.createEntity("Seat", &pivot->transform()).transform().setLocalPosition({0, 0, 3});
        b.addComponent<kit::MeleeFighter>();
        spin = &b.addComponent<RoundRobinAttackActivator>();
        spin->lightning1 = l1 = &effect(s, "Lightning1");
        spin->lightning2 = l2 = &effect(s, "Lightning2");
        spin->lightning3 = l3 = &effect(s, "Lightning3");
        spin->roundParticleEffect = ring = &effect(s, "Ring");
    });
    // The pivot was never assigned, so it was found through its "rotator" tag during start-up.
    ASSERT_EQ(spin->roundRobinPoint.get(), pivot);
    ai->currentHealth = 50;
    frames(3);
    EXPECT_FALSE(*spin->rotatorOnce) << "50 is not below 50";

    heroCtl->transform().setPosition({2, 0, 1});
    ai->currentHealth = 49.9f;
    frames(1);
    ASSERT_TRUE(*spin->moveStarted);
    EXPECT_TRUE(bossAnim->getBool("RoundRobinAttack"));
    EXPECT_FALSE(lock->LockTarget);
    EXPECT_FALSE(ai->enabled()) << "the controller does not chase from the pivot";
    // The lightnings come on in turn: the first with the spin, the second by about two seconds in,
    // the third by the end.
    EXPECT_TRUE(l1->activeSelf());
    EXPECT_FALSE(l2->activeSelf());
    EXPECT_TRUE(ring->activeSelf());
    EXPECT_NEAR(ring->transform().position().y, 2, 1e-4f);
    heroCtl->transform().setPosition({-6, 0, 0});   // the pivot stays where he was
    frames(30);
    EXPECT_NEAR(math::distance(pivot->transform().position(), Vec3(2, 0, 1)), 0, 1e-3f);
    // The pivot moved to the hero's place at (2, 0, 1), and the seat keeps the boss 3 units from
    // it while it turns.
    EXPECT_NEAR(math::distance(boss->transform().position(), Vec3(2, 0, 1)), 3, 1e-3f) << "the boss hangs on the circle";
    seconds(1.5);
    EXPECT_TRUE(l2->activeSelf());
    EXPECT_FALSE(l3->activeSelf());

    // With the 1.5 seconds and the frames before, this passes the 4.5-second end of the spin.
    seconds(2.9);
    ASSERT_FALSE(*spin->moveStarted);
    const Vec3 whereLeft = boss->transform().position();
    // Off the seat again, so the pivot can no longer carry the boss about.
    EXPECT_EQ(boss->transform().parent(), nullptr);
    EXPECT_TRUE(l3->activeSelf());
    EXPECT_FALSE(bossAnim->getBool("RoundRobinAttack"));
    EXPECT_TRUE(lock->LockTarget);
    EXPECT_TRUE(ai->enabled());
    EXPECT_NEAR(math::distance(whereLeft, Vec3(2, 0, 1)), 3, 1e-2f) << "detached where the circle left it";

    // Still below 50 with the AI enabled again, so nothing but the once-only flag holds the spin
    // back.
    ai->currentHealth = 10;
    frames(5);
    EXPECT_FALSE(*spin->moveStarted) << "the spin fires once per life";
}

TEST_F(BossTest, EachSpinHitVolumeHurtsTheHeroOnceEver) {
    roundRobinDamager* volume = nullptr;
    Collider* other = nullptr;
    build([&](Scene& s, Entity&) {
        volume = &s.createEntity("SpinHit").addComponent<roundRobinDamager>();
        volume->damage = kit::DamageRecord(30);
        Entity& rock = s.createEntity("Rock");
        other = &rock.addComponent<BoxCollider>(Vec3(1));
    });
    Collider& heroCollider = *heroCtl->entity().getComponent<Collider>();
    // Contacts are reported by direct calls, so no physics overlap is needed. The rock comes first
    // to show that it does not use up the volume's single hit.
    volume->onTriggerEnter(*other);
    EXPECT_FALSE(*volume->rounder) << "only the hero counts";
    volume->onTriggerEnter(heroCollider);
    volume->onTriggerEnter(heroCollider);
    // 1000 - 30, not 940: the second contact is ignored.
    EXPECT_EQ(heroCtl->currentHealth, 970);
}

TEST_F(BossTest, TheLaserWaitsUntilArmedThenDashesOpensTheLatestPromptAndItsBeamHurtsOnce) {
    LaserAttackActivator* laser = nullptr;
    laserDamager* beam = nullptr;
    QTE* prompt = nullptr;
    build([&](Scene& s, Entity& b) {
        prompt = &s.createEntity("Prompt").addComponent<QTE>();
        laser = &b.addComponent<LaserAttackActivator>();
        Entity& beamObject = effect(s, "Beam");
        beam = &beamObject.addComponent<laserDamager>();
        // Deliberately unlike the 100 expected later, which shows that the beam sets its own
        // damage once it is switched on.
        beam->damage = kit::DamageRecord(5);
        laser->laserParticle = &beamObject;
    });
    // Low from the start, so the arming time is all that holds the laser back.
    ai->currentHealth = 10;
    seconds(1.9);
    EXPECT_FALSE(*laser->onceAttack) << "inert for its first 2 seconds";
    EXPECT_EQ(*laser->temp, 0);
    seconds(0.2);
    ASSERT_TRUE(*laser->onceAttack);
    // The prompt sits on an entity of its own, so the laser reaches it without a reference being
    // assigned.
    EXPECT_TRUE(*prompt->startedQTE);
    EXPECT_TRUE(bossAnim->getBool("LaserAttack"));
    // The dash moves the boss from x = 0 to x = 5.
    EXPECT_NEAR(boss->transform().position().x, 5, 1e-5f);

    // The laser state's hook.
    AnimateParticle hook;
    // Called by hand, because the test controller has no laser state whose entry would call it.
    hook.onStateEnter(*bossAnim, combattest::stateAt(0, 1));
    EXPECT_FALSE(laser->laserParticle->activeSelf()) << "the wind-up leaves time for the dodge";
    seconds(LaserAttackActivator::kWindUpSeconds + 0.05f);
    EXPECT_TRUE(laser->laserParticle->activeSelf());
    // From (5, 0, 4) to the hero at the origin is (-5, 0, -4), of length √41, so the unit
    // direction has x of about -0.78.
    EXPECT_NEAR(boss->transform().forward().x, -5 / std::sqrt(41.f), 1e-4f) << "the boss turns to the hero";
    frames(1);
    EXPECT_EQ(beam->damage.damageValue, 100);
    Collider& heroCollider = *heroCtl->entity().getComponent<Collider>();
    beam->onTriggerEnter(heroCollider);
    beam->onTriggerEnter(heroCollider);
    // 1000 - 100 for the first contact, nothing for the second.
    EXPECT_EQ(heroCtl->currentHealth, 900) << "walking through the beam twice hurts once";
    seconds(4.1);
    EXPECT_FALSE(laser->laserParticle->activeSelf());

    // The trigger is still set from the first firing; without this reset the check below could not
    // tell a second one.
    bossAnim->resetTrigger("LaserAttack");
    ai->currentHealth = 1;
    frames(3);
    EXPECT_FALSE(bossAnim->getBool("LaserAttack")) << "the laser fires once per life";
}

TEST_F(BossTest, TheLaserHoldsItsAimWhileTheHeroDivesOutOfItInTheBossesReach) {
    LaserAttackActivator* laser = nullptr;
    build([&](Scene& s, Entity& b) {
        laser = &b.addComponent<LaserAttackActivator>();
        laser->laserParticle = &effect(s, "Beam");
    });
    // Past the two seconds in which the laser is inert, so it can fire on the next frame after the
    // health drops.
    seconds(2.1);
    // Close in and fighting: the AI turns to the hero whenever he is in its reach.
    heroCtl->transform().setPosition({5, 0, 3});
    // Set by hand because build() emptied the tags the AI searches for. Without a target and the
    // chase state the AI would not try to turn, and the test would prove nothing.
    ai->currentTarget = &heroCtl->transform();
    ai->currentState = kit::AiState::Chase;
    ai->currentHealth = 10;
    frames(1);
    ASSERT_TRUE(*laser->onceAttack);
    // Taken after the laser has fired and before the dive, as the reference for both checks below.
    const Vec3 aim = boss->transform().forward();
    const Vec3 at = boss->transform().position();
    // With the boss at x = 5, as after the dash in the previous test, the hero goes from straight
    // ahead at (5, 0, 3) to about 68 degrees off that line, so a boss that followed him would fail
    // the check clearly.
    heroCtl->transform().setPosition({4, 0, 3.6f}); // the dive, still within its reach
    AnimateParticle hook;
    hook.onStateEnter(*bossAnim, combattest::stateAt(0, 1));
    seconds(LaserAttackActivator::kWindUpSeconds + 1);
    ASSERT_TRUE(laser->laserParticle->activeSelf());
    // The dot product of two unit vectors is 1 when they point the same way.
    EXPECT_NEAR(glm::dot(boss->transform().forward(), aim), 1, 1e-4f) << "the beam stays where the hero stood";
    EXPECT_NEAR(glm::length(boss->transform().position() - at), 0, 1e-4f);
    seconds(LaserAttackActivator::kBeamSeconds);
    EXPECT_FALSE(laser->laserParticle->activeSelf());
    EXPECT_FALSE(ai->lockMovement) << "the fight goes on after the beam";
    // A hold the beam did not make (a web's stun) outlasts the beam.
    ai->lockMovement = true;
    // Started while the hold is already in place: the laser has to notice that it is not its own,
    // or stopping would release the stun too.
    laser->LaserAttackStart();
    laser->LaserAttackStop();
    EXPECT_TRUE(ai->lockMovement) << "the beam lets go only of its own hold";
}

TEST_F(BossTest, TheBlastWaitsThreeSecondsFiresOnceAndHurtsTheHeroWhereverHeIs) {
    EnemyRage* rage = nullptr;
    Entity* glow = nullptr;
    build([&](Scene& s, Entity& b) {
        rage = &b.addComponent<EnemyRage>();
        rage->damage = kit::DamageRecord(25);
        rage->rageEffect = glow = &effect(s, "RageGlow");
    });
    // 50 units from the origin, so the damage cannot come from a contact near the boss.
    heroCtl->transform().setPosition({40, 0, -30});
    ai->currentHealth = 20;
    // Runs out the three-second wait at exactly 20, which leaves the threshold as the one
    // condition not met.
    seconds(3.2);
    EXPECT_FALSE(*rage->rageOnce) << "20 is not below 20";
    ai->currentHealth = 19;
    frames(1);
    EXPECT_TRUE(*rage->rageOnce);
    EXPECT_TRUE(bossAnim->getBool("Raged"));
    RageAnimParticle hook;
    // The damage and the glow come from entering the state, not from the trigger; the hook is
    // called by hand as the controller has no such state. 1000 - 25 leaves 975.
    hook.onStateEnter(*bossAnim, combattest::stateAt(0, 1));
    EXPECT_TRUE(glow->activeSelf());
    EXPECT_EQ(heroCtl->currentHealth, 975);
    bossAnim->resetTrigger("Raged");
    ai->currentHealth = 2;
    frames(2);
    EXPECT_FALSE(bossAnim->getBool("Raged"));
}

TEST_F(BossTest, ABossKilledOutrightUsesNoSpecialAttack) {
    RoundRobinAttackActivator* spin = nullptr;
    LaserAttackActivator* laser = nullptr;
    EnemyRage* rage = nullptr;
    freezeSpellActivator* freeze = nullptr;
    build([&](Scene& s, Entity& b) {
        Entity& pivot = s.createEntity("Pivot");
        pivot.tag = "rotator";
        s.createEntity("Seat", &pivot.transform());
        spin = &b.addComponent<RoundRobinAttackActivator>();
        laser = &b.addComponent<LaserAttackActivator>();
        rage = &b.addComponent<EnemyRage>();
        freeze = &b.addComponent<freezeSpellActivator>();
        // Gives the freeze spell a freezer to use, so the hero stays unlocked because the boss is
        // dead and not because there is nothing to cast with.
        s.createEntity("Freezer").addComponent<freezer>();
    });
    // One blow takes the health past all four thresholds at once, without a frame in between for
    // an attack to start.
    ai->takeDamage(kit::DamageRecord(500));
    ASSERT_TRUE(ai->isDead);
    // Longer than the laser's two seconds and the blast's three, so no arming delay explains the
    // silence.
    seconds(3.5);
    EXPECT_FALSE(*spin->rotatorOnce);
    EXPECT_FALSE(*laser->onceAttack) << "armed, but the boss is dead";
    EXPECT_FALSE(*rage->rageOnce);
    EXPECT_FALSE(*freeze->onceAttack);
    EXPECT_FALSE(combatInput->lockInput) << "a dead boss freezes nobody";
}

class FreezeTest : public BossTest {
protected:
    // Adds the swipe area, the prompt, the spell and the ice to the boss scene. The prompt and the
    // spell share the boss's entity; the ice hangs below the hero.
    void buildFreeze() {
        build([this](Scene& s, Entity& b) {
            Entity& canvas = UiBuilder::canvas(s, "Canvas");
            area = &UiBuilder::image(canvas, "SwipeArea", {0, 0}, {900, 500}, Color::clear());
            area->entity().tag = "swiperCheck";
            // Off until needed; the swipe test expects it to take a swipe once the spell has been
            // cast.
            area->setEnabled(false);
            auto& grid = area->entity().addComponent<GridViewController>();
            grid.draggedDir = GridViewController::DraggedDirection::None;
            prompt = &b.addComponent<QTE>();
            prompt->isUpQTE = true;
            prompt->breakIce = true;
            spell = &b.addComponent<freezeSpellActivator>();

            Entity& ice = effect(s, "HeroIce");
            ice.transform().setParent(&heroCtl->transform());
            Entity& melted = s.createEntity("Melted", &ice.transform());
            // Below the hidden ice, so its three seconds run from the moment the ice is shown, not
            // from the scene's start.
            auto& melt = s.createEntity("MeltTimer", &ice.transform()).addComponent<kit::DelayedActivator>();
            melt.target = &melted;
            melt.delay = 3;
            melt.freeze = true;
            Entity& frozen = s.createEntity("IceFreeze", &ice.transform());
            // Not a child of the ice, so it can stay visible when the ice itself is hidden.
            Entity& broken = effect(s, "IceBreak");
            auto& f = s.createEntity("Freezer").addComponent<freezer>();
            f.freezeSpellParticle = &ice;
            f.iceFreezeEffect = &frozen;
            f.iceBreakEffect = &broken;
            ice_ = &f;
        });
    }
    // 39 is the first whole number below the limit of 40. A failed ASSERT leaves this helper only;
    // the calling test carries on.
    void cast() {
        ai->currentHealth = 39;
        frames(1);
        ASSERT_TRUE(*spell->onceAttack);
    }
    UiImage* area = nullptr;
    QTE* prompt = nullptr;
    freezeSpellActivator* spell = nullptr;
    freezer* ice_ = nullptr;
};

TEST_F(FreezeTest, BelowFortyTheSpellLocksTheHeroUntilTheIceMelts) {
    buildFreeze();
    ai->currentHealth = 40;
    frames(3);
    EXPECT_FALSE(*spell->onceAttack);
    cast();
    EXPECT_TRUE(bossAnim->getBool("FreezeSpell"));
    EXPECT_TRUE(*prompt->startedQTE) << "the boss's own prompt opens";
    EXPECT_TRUE(combatInput->lockInput);
    EXPECT_TRUE(ice_->freezeSpellParticle->activeSelf());
    // The boss stands at z = 4 and the hero at the origin, so facing him means looking along -z.
    EXPECT_NEAR(boss->transform().forward().z, -1, 1e-5f) << "the boss faces the hero";
    // 2.8 seconds and then 3.2 lie on either side of the three-second melt.
    seconds(2.8);
    EXPECT_TRUE(combatInput->lockInput);
    seconds(0.4);
    EXPECT_FALSE(combatInput->lockInput) << "the melt unlocks the hero";
    // The ice lets go of the hero when it melts, so it no longer follows him.
    EXPECT_EQ(ice_->freezeSpellParticle->transform().parent(), nullptr);
    // Melting is not breaking: the break effect belongs to the swipe.
    EXPECT_FALSE(ice_->iceBreakEffect->activeSelf());

    bossAnim->resetTrigger("FreezeSpell");
    ai->currentHealth = 5;
    frames(3);
    EXPECT_FALSE(bossAnim->getBool("FreezeSpell")) << "the spell is cast once per life";
}

TEST_F(FreezeTest, AnUpSwipeBreaksTheIceAtOnceAndTheLaterMeltIsHarmless) {
    buildFreeze();
    cast();
    // Asserted, because if the area does not take the swipe the checks after it mean nothing.
    ASSERT_TRUE(UiInput::current()->swipe(ScreenDirection::Up, &area->entity()));
    frames(2);
    EXPECT_FALSE(combatInput->lockInput);
    EXPECT_TRUE(ice_->iceBreakEffect->activeSelf());
    EXPECT_FALSE(ice_->iceFreezeEffect->activeSelf());
    EXPECT_FALSE(*prompt->startedQTE);
    // Outlasts the melt timer, which may still run out after the ice is broken; it must not lock
    // the hero again.
    seconds(3.5);
    EXPECT_FALSE(combatInput->lockInput);
}

TEST_F(FreezeTest, AWebBallStunOfTheBossEndsFiveSecondsAfterItWasNoticed) {
    buildFreeze();
    // Stands in for the web ball's hit: the spell component watches this animator flag.
    bossAnim->setBool("Nothing", true);
    // The frame in which the stun is noticed, and from which its five seconds count: still on at
    // 4.9, off at 5.1.
    frames(1);
    EXPECT_TRUE(*spell->isWebBallHit);
    seconds(4.9);
    EXPECT_TRUE(bossAnim->getBool("Nothing"));
    seconds(0.2);
    EXPECT_FALSE(bossAnim->getBool("Nothing"));
    EXPECT_FALSE(*spell->isWebBallHit);
}

} // namespace
