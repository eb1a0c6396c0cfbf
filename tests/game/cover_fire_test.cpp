// The cover-fire gunman: hits pushing his cycle, the run to his firing point, bursts and cover in
// turn, the shot timing, losing and finding the hero again.
#include <gtest/gtest.h>

#include <vector>

#include "HumanFixture.h"
#include "platform/Scene.h"
#include "platform/Trace.h"

namespace {

using namespace humantest;
using CF = HumanAI::CFAI_State;

class CoverFireTest : public HumanTest {
protected:
    // Plain pointers into the loaded scene. Another call of fight() loads a new scene, after which
    // those of an earlier Fight must not be used.
    struct Fight {
        HumanAI* ai = nullptr;
        sky::kit::HeroController* hero = nullptr;
        sky::Entity* point = nullptr;
    };

    // A gunman at the origin facing +z, his firing point `pointAt`, the hero at `heroAt`.
    static Fight fight(const Vec3& pointAt, const Vec3& heroAt, bool withPoint = true) {
        Fight f;
        load([&](sky::Scene& s) {
            ground(s);
            HumanOptions o;
            o.type = HumanAI::Type::CoverFire;
            f.ai = &human(s, "Gunman", {0, 0, 0}, o);
            sky::Entity& flash = s.createEntity("Muzzle", &f.ai->transform());
            flash.transform().setLocalPosition({0, 1.4f, 0.5f});
            f.ai->Effects.MuzzleFlash = &flash;
            // Puts a hero 30 or 40 away out of sight, while one at 6, 9 or 12 in front is seen.
            f.ai->Detection.maxDetectDistance = 20;
            f.ai->Detection.fieldOfView = 179;
            f.ai->Combat.DamageToPlayer = 1;
            // The tests' timings come from here: a second of delay, a shot every half second,
            // bursts of two seconds and cover of one and a half.
            f.ai->Combat.FireDelay = 1;
            f.ai->Combat.FireRate = 0.5f;
            f.ai->ShootingTime = 2;
            f.ai->CoverTime = 1.5f;
            f.ai->Movment.RunSpeed = 4;
            f.point = &point(s, "FirePoint", pointAt);
            // The point is created in either case and only linked on request, so both variants
            // have the same scene.
            if (withPoint) f.ai->Movment.CoverFirePoint = &f.point->transform();
            f.hero = &hero(s, heroAt);
            // Kinematic, so that physics does not move the hero from where a test puts him.
            f.hero->entity().getComponent<sky::RigidBody>()->setKinematic(true);
        });
        return f;
    }

    // The states the gunman goes through, each listed once per visit, for `secs` seconds.
    static std::vector<CF> states(HumanAI& ai, double secs, std::vector<CF> seen = {}) {
        for (int i = 0; i < static_cast<int>(secs * 60); ++i) {
            // Read before the frame is run, so the state at the start is included. Passing that
            // state in `seen` avoids listing it twice, and a visit shorter than a frame would not
            // be noticed.
            if (seen.empty() || seen.back() != ai.CF_State) seen.push_back(ai.CF_State);
            frames(1);
        }
        return seen;
    }
};

TEST_F(CoverFireTest, AHitPushesTheCycleAndNeverPlaysTheHitReaction) {
    struct Case {
        CF from;
        CF to;
        bool startFromCover;
    } cases[] = {
        {CF::idle, CF::running, false}, {CF::walking, CF::running, false}, {CF::running, CF::running, true},
        {CF::cover, CF::fire, false},   {CF::fire, CF::fire, false},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh gunman with full health. The hero is far behind him, so only the
        // hit can move the cycle.
        Fight f = fight({0, 0, 30}, {0, 0, -30});
        frames(1);
        f.ai->CF_State = c.from;
        f.ai->AI_State = HumanAI::State::Patrol;
        f.ai->ApplyDamage(10);
        EXPECT_EQ(f.ai->CF_State, c.to) << "from " << static_cast<int>(c.from);
        EXPECT_EQ(*f.ai->StartFromCover, c.startFromCover) << "from " << static_cast<int>(c.from);
        EXPECT_EQ(f.ai->AI_State, HumanAI::State::Patrol) << "the other machine's state stays";
        EXPECT_FALSE(animator(*f.ai).getBool("Hit"));
        // 100 less 10: the damage is taken although no hit reaction plays.
        EXPECT_FLOAT_EQ(f.ai->Health.Health, 90);
    }
    Fight f = fight({0, 0, 30}, {0, 0, -30});
    frames(1);
    f.ai->ApplyDamage(100);
    EXPECT_EQ(f.ai->CF_State, CF::dead);
    EXPECT_TRUE(*f.ai->isDead);
}

TEST_F(CoverFireTest, SeeingTheHeroHeRunsToHisPointThenAlternatesBurstsAndCover) {
    Fight f = fight({0, 0, 5}, {0, 0, 9});
    const std::vector<CF> seen = states(*f.ai, 9);
    const std::vector<CF> cycle{CF::idle, CF::running, CF::fire, CF::cover, CF::fire, CF::cover};
    // Stops here if too few states were seen, since the slice below would run past the end.
    ASSERT_GE(seen.size(), cycle.size());
    EXPECT_EQ(std::vector<CF>(seen.begin(), seen.begin() + static_cast<long>(cycle.size())), cycle);
    EXPECT_TRUE(*f.ai->FirePointReached);
    // Half of the five metres or so to the point is enough to prove the run without fixing where
    // he stops.
    EXPECT_GT(f.ai->transform().position().z, 2.5f) << "he ran toward his point";
    EXPECT_LT(f.hero->currentHealth, 100);

    // Crouched: stopped, "isCrouch", no shots.
    while (f.ai->CF_State != CF::cover) frames(1);
    frames(2);
    EXPECT_TRUE(animator(*f.ai).getBool("isCrouch"));
    EXPECT_TRUE(agent(*f.ai).isStopped());
    const float health = f.hero->currentHealth;
    // Two frames and 1.3 seconds stay within the 1.5 seconds of cover, so the next burst cannot
    // have begun.
    seconds(1.3);
    EXPECT_EQ(f.hero->currentHealth, health);
}

TEST_F(CoverFireTest, TheFirstShotComesAfterTheFireDelayAndTheRateAndTheNextOnesARateApart) {
    Fight f = fight({0, 0, 5}, {0, 0, 9});
    f.ai->ShootingTime = 3;
    *f.ai->FirePointReached = true;
    frames(1);
    // The run is skipped by hand, so that time counts from the first frame of the burst.
    f.ai->CF_State = CF::fire;
    std::vector<double> shots;
    double t = 0;
    float health = f.hero->currentHealth;
    while (t < 4 && f.ai->CF_State == CF::fire) {
        frames(1);
        t += skytest::kFrame;
        // Shots are not observed directly; each is recognised by the drop in the hero's health.
        if (f.hero->currentHealth < health) shots.push_back(t);
        health = f.hero->currentHealth;
    }
    ASSERT_GE(shots.size(), 3u);
    // One second of delay plus one interval of half a second.
    EXPECT_NEAR(shots[0], 1.5, 0.05);
    EXPECT_NEAR(shots[1] - shots[0], 0.5, 0.05);
    EXPECT_NEAR(shots[2] - shots[1], 0.5, 0.05);
    // At 1.5, 2, 2.5, 3, 3.5 and about 4 seconds: the three seconds count from the end of the
    // delay, as counting from its start would leave room for only four.
    EXPECT_EQ(shots.size(), 6u) << "a three-second burst, a shot every half second";
}

TEST_F(CoverFireTest, ABurstOfNoTimeGoesStraightToCoverWithoutAShot) {
    for (float burst : {0.0f, -1.0f}) {
        Fight f = fight({0, 0, 5}, {0, 0, 9});
        f.ai->ShootingTime = burst;
        *f.ai->FirePointReached = true;
        frames(1);
        f.ai->CF_State = CF::fire;
        // Shorter than the 1.5 seconds of cover, so no further state can follow within it.
        const std::vector<CF> seen = states(*f.ai, 1.2);
        EXPECT_EQ(seen, (std::vector<CF>{CF::fire, CF::cover}));
        EXPECT_FLOAT_EQ(f.hero->currentHealth, 100);
    }
}

TEST_F(CoverFireTest, HitWhileRunningHeCrouchesOnArrivalAndKeepsDoingSo) {
    Fight f = fight({0, 0, 8}, {0, 0, 12});
    while (f.ai->CF_State != CF::running) frames(1);
    frames(5);
    // The hit on the run sets StartFromCover, so arriving leads to cover instead of the usual
    // burst.
    f.ai->ApplyDamage(5);
    const std::vector<CF> seen = states(*f.ai, 3, {CF::running});
    EXPECT_EQ(std::vector<CF>(seen.begin(), seen.begin() + 2), (std::vector<CF>{CF::running, CF::cover}));
    // Made to run again (a hit while idle), he takes cover again on arrival.
    while (f.ai->CF_State != CF::fire) frames(1);
    f.ai->CF_State = CF::idle;
    f.ai->ApplyDamage(5);
    EXPECT_EQ(f.ai->CF_State, CF::running);
    // A hit while idle does not set this flag itself; it is still set from the first hit, which is
    // why he crouches again.
    EXPECT_TRUE(*f.ai->StartFromCover);
    EXPECT_EQ(states(*f.ai, 1), (std::vector<CF>{CF::running, CF::cover}));
}

TEST_F(CoverFireTest, AHitInCoverSetsFireAtOnceButTheSpellEndsFirstAndDecides) {
    Fight f = fight({0, 0, 5}, {0, 0, -30});
    frames(1);
    f.ai->CF_State = CF::cover;
    seconds(0.5);
    f.ai->ApplyDamage(5);
    EXPECT_EQ(f.ai->CF_State, CF::fire);
    // Now one second into a spell of 1.5: the state already says fire, but the crouch goes on.
    seconds(0.5);
    EXPECT_TRUE(animator(*f.ai).getBool("isCrouch")) << "still crouching out the spell";
    // At 1.7 seconds the spell is over. With the hero behind him and out of range there is nobody
    // to shoot, so idle replaces the fire set by the hit.
    seconds(0.7);
    EXPECT_EQ(f.ai->CF_State, CF::idle) << "no target when the spell ends";
}

TEST_F(CoverFireTest, LosingTheHeroHeIdlesAndSeeingHimAgainHeFiresFromWhereHeIs) {
    Fight f = fight({0, 0, 5}, {0, 0, 9});
    while (f.ai->CF_State != CF::cover) frames(1);
    f.hero->transform().setPosition({0, 0, 40});
    // Longer than one spell of cover, so he is past it and has found the hero missing.
    seconds(2);
    EXPECT_EQ(f.ai->CF_State, CF::idle);
    const Vec3 at = f.ai->transform().position();
    f.hero->transform().setPosition({0, 0, 9});
    const std::vector<CF> seen = states(*f.ai, 1.5, {CF::idle});
    // His point was reached before, so he goes from idle to fire without running again.
    EXPECT_EQ(std::vector<CF>(seen.begin(), seen.begin() + 2), (std::vector<CF>{CF::idle, CF::fire}));
    EXPECT_NEAR(sky::math::distance(f.ai->transform().position(), at), 0, 0.1f);
}

TEST_F(CoverFireTest, StandingOnHisPointOrWithoutOneHeFightsWhereHeStands) {
    for (bool withPoint : {true, false}) {
        SCOPED_TRACE(withPoint ? "on his point" : "no point");
        Fight f = fight({0, 0, 0}, {0, 0, 6}, withPoint);
        // Opened anew for each variant, so that the warning count belongs to this gunman only.
        sky::engine().trace.openInMemory();
        const std::vector<CF> seen = states(*f.ai, 3);
        ASSERT_GE(seen.size(), 3u);
        // Running is passed through even with nowhere to go; he just arrives at once.
        EXPECT_EQ(std::vector<CF>(seen.begin(), seen.begin() + 3), (std::vector<CF>{CF::idle, CF::running, CF::fire}));
        EXPECT_NEAR(sky::math::distance(f.ai->transform().position(), Vec3(0)), 0, 0.3f);
        int warnings = 0;
        for (const auto& line : sky::engine().trace.memoryLines()) warnings += line.find("has no CoverFirePoint") != std::string::npos;
        EXPECT_EQ(warnings, withPoint ? 0 : 1) << "said once";
    }
}

} // namespace
