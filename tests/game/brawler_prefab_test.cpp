// The brawler prefab on a street: its animator walks it up to the hero, it punches, fetches a stone
// and throws a rock, and dies once when beaten.
#include <gtest/gtest.h>

#include "CombatFixture.h"
#include "content/BrawlerPrefab.h"
#include "content/StonePrefab.h"
#include "enemies/Enemy.h"
#include "platform/character/DamageDealer.h"

namespace {

using namespace sky;
using combattest::CombatTest;

class BrawlerPrefabTest : public CombatTest {
protected:
    // The health is set while the scene loads, before the brawler's first frame, so it starts out
    // in the tactic a test wants. With 1000 health the hero outlasts the fight.
    void build(float health, bool withStone) {
        load([this, health, withStone](Scene& s) {
            ground(s);
            heroCtl = &hero(s);
            heroCtl->maxHealth = heroCtl->currentHealth = 1000;
            Entity& rock = content::makeRockTemplate(s);
            Entity& point = s.createEntity("PatrolPoint");
            point.transform().setPosition({6, 0, 12});
            brawler = content::buildBrawler(s, "Brawler", {0, 0, 7}, {&point.transform()}, &rock).getComponent<Enemy>();
            brawler->currentHealth = health;
            brawler->onDeath.bindFunction([this] { ++deaths; });
            if (withStone) content::buildLooseStone(s, "Stone", {2.5f, 0, 3});
        });
    }
    // The lowest health the trace recorded for the hero, or 1000 when it has no line for him.
    float heroHealthLow() const {
        float low = 1000;
        for (const auto& j : traceLines("health"))
            if (j["object"] == "Hero") low = std::min(low, j["value"].get<float>());
        return low;
    }
    kit::HeroController* heroCtl = nullptr;
    Enemy* brawler = nullptr;
    int deaths = 0;
};

TEST_F(BrawlerPrefabTest, WalksUpToTheHeroAndPunches) {
    build(100, false);
    const float start = brawler->transform().position().z;
    seconds(6);
    EXPECT_TRUE(brawler->_isAware);
    // It starts 7 units away, so it must get below z = 3, more than four units, on its animator's
    // walk alone.
    EXPECT_LT(brawler->transform().position().z, start - 4);
    EXPECT_NEAR(brawler->transform().position().y, 0, 0.01f);
    EXPECT_LT(heroCtl->currentHealth, 1000);
    EXPECT_LT(heroHealthLow(), 1000);
}

TEST_F(BrawlerPrefabTest, InTheStoneBandFetchesTheStoneAndHitsTheHeroWithARock) {
    // A health of 40 makes the brawler want a stone before it fights.
    build(40, true);
    seconds(10);
    EXPECT_TRUE(engine().scene()->findAllWithTag("stone").empty());
    bool rockHurt = false;
    float before = 1000;
    for (const auto& j : traceLines("health")) {
        if (j["object"] != "Hero") continue;
        // The loss between two neighbouring lines tells the blows apart: 990 followed by 978 is a
        // loss of 12, the rock's. Whole numbers of this size are exact in a float, so == holds.
        if (before - j["value"].get<float>() == 12) rockHurt = true;
        before = j["value"];
    }
    EXPECT_TRUE(rockHurt);
}

TEST_F(BrawlerPrefabTest, BeatenItDiesOnceAndStops) {
    build(100, false);
    seconds(1);
    // Five blows of 20 use up the 100 health. The sixth lands on a dead brawler and must not raise
    // the event again.
    for (int i = 0; i < 6; ++i) {
        kit::DamageRecord blow(20);
        blow.sender = &heroCtl->transform();
        kit::DamageDealer::deliver(brawler->entity(), blow, true);
        seconds(0.2);
    }
    EXPECT_TRUE(brawler->_isDead);
    EXPECT_EQ(deaths, 1);
    const Vec3 at = brawler->transform().position();
    // Two more seconds show that nothing later, such as a leftover chase or attack, moves the body
    // or repeats the death.
    seconds(2);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(brawler->entity().getComponent<Animator>()->isInState("Death"));
    EXPECT_NEAR(math::distance(brawler->transform().position(), at), 0, 1e-4f);
}

} // namespace
