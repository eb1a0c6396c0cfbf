// The brute: the beaten fighter's replacement, its retreat from a close hero, its jump landing, and
// the lock-on's preference for it.
#include <gtest/gtest.h>

#include "CombatFixture.h"
#include "combat/LockOn_Target.h"
#include "enemies/Enemy.h"
#include "enemies/VadoJumpAttack.h"
#include "enemies/VadoThrowAI.h"
#include "enemies/VadoTransformer.h"
#include "enemies/throwAnimManager.h"
#include "platform/character/BrawlerAi.h"

namespace {

using namespace sky;
using combattest::CombatTest;

// Tests either load a scene built from these helpers and step it by frames or seconds, or call an
// animator hook by hand at chosen state times.
class BruteTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        // The instance pointer is static and outlives a test's scene, so it is cleared lest a test
        // start with the brute of an earlier one.
        VadoJumpAttack::instance = nullptr;
    }
    static std::shared_ptr<AnimatorController> bruteAnimator() {
        auto c = std::make_shared<AnimatorController>("Brute");
        // No transition hangs on Running, so tests can read the flag as the movement code left it
        // while the brute stays in Idle.
        c->addBool("Running");
        c->addState("Idle", 1.0f, true);
        return c;
    }
    // The hidden brute, tagged "Vado", carrying the brawler's Enemy.
    static Entity& brute(Scene& s, Vec3 at = {0, 0, 30}) {
        Entity& b = s.createEntity("Vado");
        b.tag = "Vado";
        b.transform().setPosition(at);
        b.addComponent<Animator>(bruteAnimator());
        b.addComponent<Enemy>().DistanceToDetect = 0;
        return b;
    }
};

TEST_F(BruteTest, AFighterBelowThirtyIsReplacedByTheBruteWhichTheLockOnThenPrefers) {
    Entity *fighter = nullptr, *vado = nullptr, *other = nullptr, *puff = nullptr;
    kit::BrawlerAi* ai = nullptr;
    LockOn_Target* lock = nullptr;
    int awakenings = 0;
    load([&](Scene& s) {
        Entity& h = s.createEntity("Hero");
        h.tag = "Player";
        lock = &h.addComponent<LockOn_Target>();
        other = &s.createEntity("Thug");
        other->tag = "Enemy";
        // The thug is about 1.4 units from the hero and the brute will appear about 5.8 away, so a
        // lock-on that went by distance alone would pick the thug.
        other->transform().setPosition({1, 0, 1});
        other->addComponent<kit::BrawlerAi>().tagsToDetect.clear();
        vado = &brute(s);
        vado->setActive(false);
        puff = &s.createEntity("Puff");
        puff->setActive(false);
        fighter = &s.createEntity("Fighter");
        fighter->tag = "Enemy";
        fighter->transform().setPosition({-3, 0, 5});
        // A yaw of 90 turns forward from +z to +x, which is why the brute's forward.x is expected
        // to be 1 after the swap.
        fighter->transform().setEulerAngles({0, 90, 0});
        ai = &fighter->addComponent<kit::BrawlerAi>();
        ai->tagsToDetect.clear();
        auto& t = fighter->addComponent<VadoTransformer>();
        t.vado = vado;
        t.particleEffect = puff;
        // Two listeners share the event: the counter shows how often it fires, and the lock-on
        // learns from it that the brute is awake.
        t.onVadoAwake.bindFunction([&] { ++awakenings; });
        t.onVadoAwake.bind(*lock, &LockOn_Target::VadoAwake);
    });
    // The threshold is strict: exactly 30 must change nothing even over several frames, while 29.9
    // below must trigger the swap within one.
    ai->currentHealth = 30;
    frames(3);
    EXPECT_FALSE(vado->activeSelf()) << "30 is not below 30";

    ai->currentHealth = 29.9f;
    frames(1);
    EXPECT_TRUE(vado->activeSelf());
    EXPECT_TRUE(puff->activeSelf());
    EXPECT_NEAR(math::distance(vado->transform().position(), Vec3(-3, 0, 5)), 0, 1e-5f);
    EXPECT_NEAR(vado->transform().forward().x, 1, 1e-5f) << "the brute takes the fighter's facing";
    EXPECT_EQ(awakenings, 1);
    // Looked up by name, because the fighter and ai pointers must not be followed once the entity
    // has been destroyed.
    EXPECT_EQ(sky::engine().scene()->find("Fighter"), nullptr) << "the fighter is gone by the frame's end";

    // The extra frames let the lock-on choose its target and would expose a second awakening.
    frames(3);
    EXPECT_EQ(awakenings, 1);
    EXPECT_TRUE(lock->isVadoAlive);
    EXPECT_EQ(lock->target.get(), &vado->transform()) << "the brute, though the thug is nearer";
}

TEST_F(BruteTest, WithoutABruteTheFighterStaysAndSaysWhy) {
    Entity* fighter = nullptr;
    kit::BrawlerAi* ai = nullptr;
    load([&](Scene& s) {
        fighter = &s.createEntity("Fighter");
        ai = &fighter->addComponent<kit::BrawlerAi>();
        ai->tagsToDetect.clear();
        fighter->addComponent<VadoTransformer>();
    });
    // Health is well under the threshold, so only the unset brute can hold the change back. The
    // fighter must survive it, or the hero would be left with no opponent at all.
    ai->currentHealth = 10;
    frames(3);
    EXPECT_NE(sky::engine().scene()->find("Fighter"), nullptr);
    EXPECT_TRUE(logContains("no brute set"));
}

TEST_F(BruteTest, ACloseHeroMakesTheBruteTurnAwayAndRetreatFourUnitsAlongXAtMostEveryThreeSeconds) {
    struct Case {
        float distance;
        // Zero doubles as the mark for "no turn expected" and selects the branch that checks the
        // old facing instead.
        float expectedForwardZ;   // the brute stands on the hero's +z side
        bool retreats;
    };
    // One distance on each side of 3 and 3 itself. At 2.9 the brute turns its back and retreats,
    // at 3.5 it runs facing the hero, and at exactly 3 it does neither.
    for (const Case c : {Case{2.9f, 1, true}, Case{3.0f, 0, false}, Case{3.5f, -1, false}}) {
        Entity *vado = nullptr, *marker = nullptr;
        VadoThrowAI* move = nullptr;
        load([&](Scene& s) {
            s.createEntity("Hero").tag = "Player";
            vado = &brute(s, {0, 0, c.distance});
            // Sideways to the hero, so a kept facing can be told from a turn towards him (-z) and
            // from a turn away (+z).
            vado->transform().setEulerAngles({0, 90, 0});   // facing +x before
            move = &vado->addComponent<VadoThrowAI>();
            marker = &s.createEntity("FarPoint");
            move->farpPointVisual = marker;
        });
        frames(1);
        const Vec3 f = vado->transform().forward();
        if (c.expectedForwardZ == 0) {
            EXPECT_NEAR(f.x, 1, 1e-5f) << "at exactly 3 the facing is kept";
            EXPECT_FALSE(vado->getComponent<Animator>()->getBool("Running"));
        } else {
            EXPECT_NEAR(f.z, c.expectedForwardZ, 1e-5f) << c.distance;
            EXPECT_TRUE(vado->getComponent<Animator>()->getBool("Running"));
        }
        EXPECT_EQ(*move->isRetreating, c.retreats) << c.distance;
        // The first case logs two retreats, so the zero expected in the later ones relies on each
        // load starting the log count afresh.
        EXPECT_EQ(logLines("away"), c.retreats ? 1 : 0) << c.distance;
        if (!c.retreats) continue;
        // The far point is the brute's position plus 4 on x: (0, 0, 2.9) gives (4, 0, 2.9). The
        // marker must be moved to the same spot.
        EXPECT_NEAR(math::distance(move->randomFarPoint, Vec3(4, 0, c.distance)), 0, 1e-5f);
        EXPECT_NEAR(math::distance(marker->transform().position(), move->randomFarPoint), 0, 1e-5f);
        // With the first frame this comes to just over 2.9 seconds, still inside the retreat; the
        // 0.2 that follows passes 3 and allows the next one.
        seconds(2.9);
        EXPECT_EQ(logLines("away"), 1) << "retreats do not overlap";
        seconds(0.2);
        EXPECT_EQ(logLines("away"), 2) << "a new retreat once the last has run its 3 seconds";
    }
}

TEST_F(BruteTest, TheJumpLandsOncePerVisitAndHurtsAHeroWithinFiveUnits) {
    struct Case {
        float heroDistance;
        float expectedHealth;
    };
    // The reach is strict: at 4.9 the hero loses 20 of his 100, at exactly 5 he loses nothing.
    for (const Case c : {Case{4.9f, 80}, Case{5.0f, 100}}) {
        kit::HeroController* heroCtl = nullptr;
        Entity *vado = nullptr, *dust = nullptr;
        load([&](Scene& s) {
            ground(s);
            heroCtl = &hero(s, {c.heroDistance, 0, 0});
            vado = &brute(s, {0, 0, 0});
            auto& jump = vado->addComponent<VadoJumpAttack>();
            jump.damage = kit::DamageRecord(20);
            dust = &s.createTemplate("Dust");
            jump.jumpParticles = dust;
        });
        // The hook is driven directly, so the test picks the state times itself. The same object
        // serves both visits, since it has to remember whether the current one has landed.
        throwAnimManager hook;
        hook.isStone = false;
        hook.isJump = true;
        Animator& anim = *vado->getComponent<Animator>();
        hook.onStateEnter(anim, combattest::stateAt(0, 2));
        hook.onStateUpdate(anim, combattest::stateAt(0.15f, 2));   // 0.075: not yet
        EXPECT_EQ(heroCtl->currentHealth, 100);
        // Dividing as above, 0.25 gives 0.125, which is past the landing moment, and 0.6 gives
        // 0.3. The second update must not land again, or the near hero would drop to 60 here.
        hook.onStateUpdate(anim, combattest::stateAt(0.25f, 2));
        hook.onStateUpdate(anim, combattest::stateAt(0.6f, 2));
        EXPECT_EQ(heroCtl->currentHealth, c.expectedHealth) << c.heroDistance;
        int effects = 0;
        for (const auto& e : sky::engine().scene()->entities())
            if (e->name.rfind("Dust", 0) == 0 && !e->isTemplate()) ++effects;
        EXPECT_EQ(effects, 1) << "the landing effect comes whatever the distance";

        // Leaving and entering again rearms the landing. The near hero then goes from 80 to 60,
        // while the one at 5 units keeps 100.
        hook.onStateExit(anim, combattest::stateAt(1, 2));
        hook.onStateEnter(anim, combattest::stateAt(0, 2));
        hook.onStateUpdate(anim, combattest::stateAt(0.3f, 2));
        EXPECT_EQ(heroCtl->currentHealth, c.expectedHealth == 100 ? 100 : 60) << "a new visit lands again";
    }
}

TEST_F(BruteTest, ALandingDoesNotCutShortAThrowInProgress) {
    load([&](Scene& s) { brute(s); });
    throwAnimManager landing;
    landing.isStone = false;
    landing.isJump = true;
    // The flag is static, shared by every hook and thrower, so the jump's exit must leave it
    // alone; clearing it would cancel a throw that another state has started.
    ThrowStones::throwNow = true;
    landing.onStateExit(*sky::engine().scene()->find("Vado")->getComponent<Animator>(), combattest::stateAt(1, 1));
    EXPECT_TRUE(ThrowStones::throwNow);
}

} // namespace
