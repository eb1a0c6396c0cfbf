// The slow zombie: its health and bar through three hits, the instant kill, the attack range, the
// flinch and pause after hits, and what death stops.
#include <gtest/gtest.h>

#include "CombatFixture.h"
#include "enemies/SlowZombieBehaviour.h"
#include "platform/character/HealthPool.h"

namespace {

using namespace sky;
using combattest::CombatTest;

// Holds one hero and one zombie, reached through raw pointers into the loaded scene. The pointers
// and counters describe the latest build(), so a test calls it before touching them and may call
// it again for another distance.
class ZombieTest : public CombatTest {
protected:
    // The default distance of 20 keeps the hero well outside the attack range, so tests that don't
    // care about attacks see a chasing zombie.
    void build(Vec3 heroAt = {0, 0, 20}) {
        starts = deaths = 0;
        load([=, this](Scene& s) {
            Entity& h = s.createEntity("Hero");
            h.tag = "Player";
            h.transform().setPosition(heroAt);
            heroHealth = &h.addComponent<kit::HealthPool>();
            auto c = std::make_shared<AnimatorController>("Zombie");
            c->addBool("Running");
            c->addBool("Attacking");
            c->addTrigger("hit");
            c->addState("Walk", 1.0f, true);
            Entity& z = s.createEntity("Zombie");
            anim = &z.addComponent<Animator>(c);
            agent = &z.addComponent<NavAgent>();
            zombie = &z.addComponent<SlowZombieBehaviour>();
            zombie->damagePlayer = kit::DamageRecord(7);
            zombie->playerHealth = &h;
            // The handlers are bound while the scene is still being loaded, ahead of the zombie's
            // start, which is why starts already reads 1 when build() returns.
            zombie->OnStart.bindFunction([this] { ++starts; });
            zombie->OnDeath.bindFunction([this] { ++deaths; });
            // The fill hangs under the bar and the bar under the zombie. The tests read health
            // from the fill's x scale and look for the bar by name after death.
            Entity& bar = s.createEntity("HealthBar", &z.transform());
            zombie->heathBarTotal = &bar;
            zombie->heathBar = &s.createEntity("Fill", &bar.transform());
        });
    }
    float barX() const { return zombie->heathBar->transform().localScale().x; }

    kit::HealthPool* heroHealth = nullptr;
    Animator* anim = nullptr;
    NavAgent* agent = nullptr;
    SlowZombieBehaviour* zombie = nullptr;
    int starts = 0, deaths = 0;
};

TEST_F(ZombieTest, ThreeHitsKillAndTheBarFollowsTheHealth) {
    build();
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(*zombie->attackStarted);
    EXPECT_FLOAT_EQ(agent->speed(), 1.8f);
    EXPECT_FALSE(agent->autoBraking());
    frames(1);
    EXPECT_FLOAT_EQ(barX(), 1);
    // Each hit takes 40 of 100 health: 60 and 40 less again give 0.6 and 0.2. The third leaves
    // -20, which the bar shows as 0 and not as a negative scale.
    const float expected[] = {0.6f, 0.2f, 0};
    for (float bar : expected) {
        zombie->receiveAttack();
        frames(1);
        EXPECT_NEAR(barX(), bar, 1e-5f);
    }
    EXPECT_TRUE(*zombie->isDead) << "the third hit kills";
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(anim->getBool("Running") || anim->getBool("Attacking"));
    EXPECT_FALSE(agent->enabled());
    EXPECT_FALSE(*zombie->attackStarted);

    // A fourth hit that counted would bring the health from -20 to -60 and could report the death
    // twice.
    zombie->receiveAttack();
    frames(2);
    EXPECT_FLOAT_EQ(zombie->animalHealth, -20) << "hits after death change nothing";
    EXPECT_EQ(deaths, 1);
    seconds(0.6);
    EXPECT_EQ(sky::engine().scene()->find("HealthBar"), nullptr) << "the bar goes half a second after death";
}

TEST_F(ZombieTest, AHeadAttackKillsInTheNextPhysicsStep) {
    build();
    zombie->HeadAttack();
    // HeadAttack() does not kill within the call; the death is carried out by the frame that
    // follows.
    EXPECT_FALSE(*zombie->isDead);
    frames(1);
    EXPECT_TRUE(*zombie->isDead);
    EXPECT_EQ(deaths, 1);
}

TEST_F(ZombieTest, TheZombieAttacksWithinItsStoppingDistancePlusPointEight) {
    struct Case {
        float distance;
        bool attacks;
    };
    // The limit is inclusive: a hero at 2.8 is attacked, while one at 2.81 is still chased.
    for (const Case c : {Case{2.8f, true}, Case{2.81f, false}, Case{1.0f, true}}) {
        build({c.distance, 0, 0});
        frames(2);
        EXPECT_EQ(anim->getBool("Attacking"), c.attacks) << c.distance;
        EXPECT_EQ(anim->getBool("Running"), !c.attacks) << c.distance;
        EXPECT_FLOAT_EQ(agent->speed(), c.attacks ? 0 : 1.8f) << c.distance;
        if (c.attacks) {
            EXPECT_NEAR(zombie->transform().forward().x, 1, 1e-5f) << "it turns to the hero";
        }
    }
    // Starting inside the range first brings the speed to 0, so the 1.8 read later must have been
    // restored.
    build({2, 0, 0});
    frames(2);
    zombie->Player->transform().setPosition({10, 0, 0});
    frames(2);
    EXPECT_FLOAT_EQ(agent->speed(), 1.8f) << "the chase speed comes back when the hero leaves the range";
    EXPECT_FALSE(anim->getBool("Attacking"));
}

TEST_F(ZombieTest, TwoQuickHitsFlinchOnceAndTheFirstPauseEndsTheStop) {
    build();
    frames(1);
    zombie->receiveAttack();
    EXPECT_TRUE(anim->getBool("hit"));
    EXPECT_TRUE(agent->isStopped());
    // Clears the trigger by hand, so that finding it set later can only come from a new hit.
    anim->resetTrigger("hit");
    seconds(0.3);
    zombie->receiveAttack();
    EXPECT_FALSE(anim->getBool("hit")) << "within half a second the flinch is not played again";
    // This is 0.3 + 1.15 = 1.45 seconds after the first hit, just short of the end of its pause.
    // The next 0.1 passes 1.5, whereas a pause counted from the second hit would last until 1.8.
    seconds(1.15);
    EXPECT_TRUE(agent->isStopped());
    seconds(0.1);
    EXPECT_FALSE(agent->isStopped()) << "resumed 1.5 seconds after the first hit";
    seconds(0.5);
    zombie->receiveAttack();
    EXPECT_TRUE(anim->getBool("hit")) << "a later hit flinches again";
}

TEST_F(ZombieTest, ABiteHurtsTheHerosHealthWithoutAHitReaction) {
    build();
    zombie->bloodSFX();
    // The hero starts at 100 and build() sets the bite's damage to 7.
    EXPECT_FLOAT_EQ(heroHealth->currentHealth, 93);
}

} // namespace

namespace {

TEST_F(ZombieTest, ACopyOfADeadZombieStartsAlive) {
    build();
    zombie->animalHealth = 100;
    zombie->HeadAttack();
    frames(1);
    ASSERT_TRUE(*zombie->isDead);
    // Health is restored before copying, so that the copy could be dead only through state carried
    // over from the original.
    zombie->animalHealth = 100;
    sky::Entity& copy = sky::engine().scene()->instantiate(zombie->entity());
    frames(2);
    auto* second = copy.getComponent<SlowZombieBehaviour>();
    EXPECT_FALSE(*second->isDead);
    EXPECT_TRUE(*second->attackStarted);
    // The copy reports its start to the same counter, so the bound handler was carried over with
    // it.
    EXPECT_EQ(starts, 2);
}

} // namespace
