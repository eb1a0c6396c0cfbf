// The scripted walk of the hero to a list of points, and the enemies' height keeper.
#include <gtest/gtest.h>

#include "HumanFixture.h"
#include "enemies/SetControllerDestination.h"
#include "enemies/bugAttackRemover.h"
#include "platform/character/HeroCombatInput.h"

namespace {

using namespace humantest;
using sky::Vec3;

// Checks two small scripted helpers by running them in a scene with ground and a hero.
// SetControllerDestination hands the hero's input one point of its list per call and counts its
// position in currentDest, so the order of calls decides where the hero goes. bugAttackRemover
// acts on a timer instead, writing its correctValue into the local height of its entity. The tests
// advance time in steps that fall just before and just after the expected moment.
class NavigationHelpersTest : public HumanTest {};

TEST_F(NavigationHelpersTest, EachCallSendsTheHeroToTheNextPointAndThenNothing) {
    sky::kit::HeroCombatInput* input = nullptr;
    sky::kit::HeroController* h = nullptr;
    SetControllerDestination* walk = nullptr;
    load([&](sky::Scene& s) {
        ground(s);
        h = &hero(s, {0, 0, 0});
        input = &h->entity().addComponent<sky::kit::HeroCombatInput>();
        walk = &s.createEntity("Walk").addComponent<SetControllerDestination>();
        for (float z : {4.0f, 8.0f, 12.0f}) walk->dest.emplace_back(&point(s, "P", {0, 0, z}).transform());
    });
    frames(2);
    EXPECT_FALSE(input->hasMoveToTarget()) << "nothing happens at start";
    walk->SetDestination();
    EXPECT_EQ(input->moveToTarget(), Vec3(0, 0, 4));
    seconds(4);
    EXPECT_NEAR(h->transform().position().z, 4, 0.5f) << "the hero walks there by itself";
    // The next two calls follow each other without any time passing: a new point replaces the
    // current one at once, whether or not the hero has arrived.
    walk->SetDestination();
    EXPECT_EQ(input->moveToTarget(), Vec3(0, 0, 8));
    walk->SetDestination();
    EXPECT_EQ(input->moveToTarget(), Vec3(0, 0, 12));
    EXPECT_EQ(walk->currentDest, 3);
    // Clears the pending walk first; otherwise the third point would still be set and hide what
    // the fourth call does.
    input->cancelMoveTo();
    walk->SetDestination();
    EXPECT_FALSE(input->hasMoveToTarget()) << "a fourth call with three points changes nothing";
    EXPECT_EQ(walk->currentDest, 3);
}

// A null entry still uses up its turn. The first call sets no move target but advances the index,
// so the second call reaches the point at x = 3.
TEST_F(NavigationHelpersTest, AMissingPointIsSkippedWithAWarning) {
    sky::kit::HeroCombatInput* input = nullptr;
    SetControllerDestination* walk = nullptr;
    load([&](sky::Scene& s) {
        ground(s);
        input = &hero(s, {0, 0, 0}).entity().addComponent<sky::kit::HeroCombatInput>();
        walk = &s.createEntity("Walk").addComponent<SetControllerDestination>();
        walk->dest = {nullptr, &point(s, "P", {3, 0, 0}).transform()};
    });
    frames(1);
    walk->SetDestination();
    EXPECT_FALSE(input->hasMoveToTarget());
    walk->SetDestination();
    EXPECT_EQ(input->moveToTarget(), Vec3(3, 0, 0));
}

TEST_F(NavigationHelpersTest, TheHeightKeeperRestoresTheLocalHeightEveryFourSecondsFromFourOn) {
    sky::Entity* enemy = nullptr;
    load([&](sky::Scene& s) {
        sky::Entity& spawner = s.createEntity("Spawner");
        // A parent at height 10 separates local from world height: a local y of 1.5 must read as
        // 11.5 in the world.
        spawner.transform().setPosition({0, 10, 0});
        enemy = &s.createEntity("Enemy", &spawner.transform());
    });
    frames(1);
    enemy->transform().setLocalPosition({2, -3, 5});
    // Added after the scene has started, so the four seconds count from here and not from loading.
    enemy->addComponent<bugAttackRemover>().correctValue = 1.5f;
    seconds(3.9);
    EXPECT_FLOAT_EQ(enemy->transform().localPosition().y, -3);
    seconds(0.2);
    // At about 4.1 s the height has been corrected, while x and z keep the values set by the test.
    EXPECT_EQ(enemy->transform().localPosition(), Vec3(2, 1.5f, 5));
    EXPECT_FLOAT_EQ(enemy->transform().position().y, 11.5f) << "the height is relative to the parent";
    enemy->transform().setLocalPosition({-1, 7, 4});
    // Reaches about 7.8 s, short of the second correction at 8 s; the 0.4 s that follow pass it.
    // This shows that the timer repeats and that the height is not held in between.
    seconds(3.7);
    EXPECT_FLOAT_EQ(enemy->transform().localPosition().y, 7);
    seconds(0.4);
    EXPECT_EQ(enemy->transform().localPosition(), Vec3(-1, 1.5f, 4));
}

} // namespace
