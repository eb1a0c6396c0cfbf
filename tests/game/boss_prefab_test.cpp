// The boss prefab on a fixture street: each attack's state plays when its threshold is crossed, the
// beam and the blast reach the hero, and the freeze's ice melts or breaks and then goes.
#include <gtest/gtest.h>

#include "CombatFixture.h"
#include "combat/QTE.h"
#include "combat/freezer.h"
#include "content/BossPrefab.h"
#include "content/SwipePrompt.h"
#include "platform/character/BrawlerAi.h"
#include "platform/character/HeroCombatInput.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiInput.h"

namespace {

using namespace sky;
using combattest::CombatTest;

class BossPrefabTest : public CombatTest {
protected:
    // Both instances are static and outlive a test's scene. Nulling them keeps a test from
    // reaching an object of the scene before.
    void SetUp() override {
        CombatTest::SetUp();
        QTE::instance = nullptr;
        freezer::instance = nullptr;
    }
    // Tests call this several times in one run. Each call assigns the pointers below anew, so
    // anything taken from the scene before has to be fetched again.
    void build(content::BossAttacks attacks) {
        load([=, this](Scene& s) {
            ground(s);
            heroCtl = &hero(s);
            heroCtl->maxHealth = heroCtl->currentHealth = 1000;
            combatInput = &heroCtl->entity().addComponent<kit::HeroCombatInput>();
            Entity& canvas = UiBuilder::canvas(s, "HUD");
            prompt = content::buildSwipePrompt(canvas);
            content::buildFreezer(s, heroCtl->entity(), 3);
            boss = &content::buildBoss(s, "Boss", {0, 0, 8}, nullptr, attacks, &prompt);
            ai = boss->getComponent<kit::BrawlerAi>();
            ai->tagsToDetect.clear();   // it stands still: only the special attack reaches the hero
        });
    }
    bool playing(const char* state) const { return boss->getComponent<Animator>()->isInState(state); }

    kit::HeroController* heroCtl = nullptr;
    kit::HeroCombatInput* combatInput = nullptr;
    content::SwipePrompt prompt;
    Entity* boss = nullptr;
    kit::BrawlerAi* ai = nullptr;
};

TEST_F(BossPrefabTest, EachAttackPlaysItsStateWhenItsThresholdIsCrossed) {
    struct Case {
        content::BossAttacks attacks;
        float health;
        const char* state;
    };
    // Each row turns on a single attack, and its health lies under that attack's own threshold.
    const Case cases[] = {{{.spin = true}, 49, "SpinAttack"},
                          {{.freeze = true}, 39, "FreezeCast"},
                          {{.laser = true}, 19, "LaserAttack"},
                          {{.rage = true}, 19, "Enraged"}};
    for (const Case& c : cases) {
        build(c.attacks);
        seconds(3.1);   // the laser and the blast are armed by now
        EXPECT_FALSE(playing(c.state)) << c.state;
        // The health is written straight to the field, past the damage path, so crossing the
        // threshold is the only change between the two checks.
        ai->currentHealth = c.health;
        frames(3);
        EXPECT_TRUE(playing(c.state)) << c.state;
    }
}

TEST_F(BossPrefabTest, TheBeamHurtsTheHeroOnceAndTheBlastReachesHimAnywhere) {
    build({.laser = true});
    seconds(2.1);
    ai->currentHealth = 19;
    // Measured from the drop in health, the beam is still off at 0.5 s, on at 1.5 s and off again
    // at 5.5 s.
    seconds(0.5);
    EXPECT_FALSE(boss->transform().find("LaserBeam")->entity().activeSelf()) << "still winding up";
    seconds(1);
    EXPECT_TRUE(boss->transform().find("LaserBeam")->entity().activeSelf());
    EXPECT_EQ(heroCtl->currentHealth, 900) << "the beam, once";
    EXPECT_TRUE(prompt.left->getComponent<UiImage>()->enabled()) << "the dodge prompt is open";
    seconds(4);
    EXPECT_FALSE(boss->transform().find("LaserBeam")->entity().activeSelf());
    // Still 900 after the beam has ended: 1000 less a single 100, however long it stayed on him.
    EXPECT_EQ(heroCtl->currentHealth, 900);

    build({.rage = true});
    // About 37.5 units from the boss at (0, 0, 8). The blast must still take its 20, from 1000 to
    // 980.
    heroCtl->transform().setPosition({25, 0, -20});
    seconds(3.1);
    ai->currentHealth = 10;
    frames(5);
    EXPECT_EQ(heroCtl->currentHealth, 980);
}

TEST_F(BossPrefabTest, TheIceMeltsOrBreaksAndIsGoneWhenItsTimerEnds) {
    // The first pass waits for the ice to melt, the second breaks it with a swipe.
    for (bool swipe : {false, true}) {
        build({.freeze = true});
        ai->currentHealth = 30;
        frames(2);
        ASSERT_TRUE(combatInput->lockInput);
        // Taken anew in each pass, because build makes a new freezer. The ice is switched off at
        // the end, not destroyed, so the pointer can still be asked.
        Entity* ice = freezer::instance->freezeSpellParticle.get();
        ASSERT_TRUE(ice->activeSelf());
        if (swipe) {
            ASSERT_TRUE(UiInput::current()->swipe(ScreenDirection::Up, prompt.area));
            frames(2);
            EXPECT_FALSE(combatInput->lockInput);
            EXPECT_TRUE(freezer::instance->iceBreakEffect->activeSelf());
        }
        // These waits straddle the 3 given to buildFreezer: at 2.8 s the unswiped ice still holds
        // the hero, at 3.2 s it is gone. After a swipe the input is free at both times, yet the
        // ice object goes only at the second.
        seconds(2.8);
        EXPECT_EQ(combatInput->lockInput, !swipe);
        seconds(0.4);
        EXPECT_FALSE(combatInput->lockInput);
        EXPECT_FALSE(ice->activeSelf()) << "the ice is gone at its melt time";
    }
}

} // namespace
