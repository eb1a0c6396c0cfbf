// The brute and zombie prefabs on a fixture street: the fighter turns into the hidden brute which the
// lock-on then holds; a zombie walks up, bites, and falls to three of the hero's blows.
#include <gtest/gtest.h>

#include "CombatFixture.h"
#include "combat/LockOn_Target.h"
#include "content/BruteAnimator.h"
#include "content/BrutePrefab.h"
#include "content/ZombiePrefab.h"
#include "enemies/Enemy.h"
#include "enemies/SlowZombieBehaviour.h"
#include "enemies/VadoJumpAttack.h"
#include "platform/character/BrawlerAi.h"
#include "platform/character/HealthPool.h"

namespace {

using namespace sky;
using combattest::CombatTest;

class SpecialPrefabTest : public CombatTest {};

TEST_F(SpecialPrefabTest, TheFighterTurnsIntoTheHiddenBruteWhichTheLockOnHoldsUntilItDies) {
    Entity *brute = nullptr, *fighter = nullptr;
    kit::BrawlerAi* ai = nullptr;
    LockOn_Target* lock = nullptr;
    load([&](Scene& s) {
        ground(s);
        lock = &hero(s).entity().addComponent<LockOn_Target>();
        brute = &content::buildBrute(s, "Brute", {0, 0, 30});
        fighter = &s.createEntity("Fighter");
        fighter->tag = "Enemy";
        fighter->transform().setPosition({2, 0, 6});
        ai = &fighter->addComponent<kit::BrawlerAi>();
        ai->tagsToDetect.clear();
        content::makeTransformer(*fighter, *brute);
    });
    EXPECT_FALSE(brute->activeSelf());
    EXPECT_EQ(brute->tag, "Vado");
    ai->currentHealth = 29;
    frames(2);
    ASSERT_TRUE(brute->activeSelf());
    EXPECT_EQ(sky::engine().scene()->find("Fighter"), nullptr);
    EXPECT_NE(sky::engine().scene()->findWithTag("rockHoldpoint"), nullptr) << "the brute's hand";
    EXPECT_EQ(VadoJumpAttack::instance, brute->getComponent<VadoJumpAttack>());
    frames(2);
    EXPECT_EQ(lock->target.get(), &brute->transform());
    brute->getComponent<Enemy>()->takeDamage(kit::DamageRecord(1000));
    frames(3);
    EXPECT_FALSE(lock->isVadoAlive) << "the brute's death ends the lock-on's preference";
}

TEST_F(SpecialPrefabTest, TheBrutesJumpStateCarriesTheLanding) {
    const AnimatorState* jump = content::bruteAnimator()->findState("JumpAttack");
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(jump->hookFactories().size(), 2u) << "its blow and its landing";
}

TEST_F(SpecialPrefabTest, AZombieWalksUpBitesAndFallsToThreeBlows) {
    kit::HeroController* heroCtl = nullptr;
    SlowZombieBehaviour* zombie = nullptr;
    int deaths = 0;
    load([&](Scene& s) {
        ground(s);
        heroCtl = &hero(s);
        heroCtl->maxHealth = heroCtl->currentHealth = 1000;
        zombie = content::buildZombie(s, "Zombie", {0, 0, 8}).getComponent<SlowZombieBehaviour>();
        zombie->OnDeath.bindFunction([&] { ++deaths; });
    });
    seconds(5);
    EXPECT_LT(zombie->transform().position().z, 3.0f) << "it walked up to the hero";
    EXPECT_LT(heroCtl->currentHealth, 1000) << "and bit him";

    auto* intake = zombie->entity().getComponent<kit::HealthPool>();
    for (int blow = 0; blow < 3; ++blow) {
        intake->takeDamage(kit::DamageRecord(15));
        frames(1);
    }
    EXPECT_TRUE(*zombie->isDead);
    EXPECT_EQ(deaths, 1);
    const float after = heroCtl->currentHealth;
    seconds(2);
    EXPECT_EQ(heroCtl->currentHealth, after) << "a dead zombie bites no more";
}

} // namespace
