// The human AI: path choice, the animator bools, the facing and sight tests, hits, arrest and
// death, the shot, and the state machine walking its routines on a navigation mesh.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "HumanFixture.h"
#include "platform/Scene.h"
#include "platform/audio/SoundSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsQueries.h"

namespace {

using namespace humantest;
using sky::Vec3;
using S = HumanAI::State;
using A = HumanAI::AnimatorState;

// Makes n points named P0, P1 and so on, all left at their default position. The path tests
// compare which point is chosen, so places do not matter.
std::vector<sky::Ref<sky::Transform>> pathOf(sky::Scene& s, int n) {
    std::vector<sky::Ref<sky::Transform>> out;
    for (int i = 0; i < n; ++i) out.emplace_back(&s.createEntity("P" + std::to_string(i)).transform());
    return out;
}

// Compares by identity, not by position. Gives -1 for null or for a transform that is not on the
// path.
int indexIn(const std::vector<sky::Ref<sky::Transform>>& path, const sky::Transform* t) {
    for (size_t i = 0; i < path.size(); ++i)
        if (path[i].get() == t) return static_cast<int>(i);
    return -1;
}

class HumanAITest : public HumanTest {
protected:
    // One man at the origin, on the ground.
    static HumanAI& loneMan(const HumanOptions& o = {}) {
        HumanAI* ai = nullptr;
        load([&](sky::Scene& s) {
            ground(s);
            ai = &human(s, "Man", {0, 0, 0}, o);
        });
        return *ai;
    }
};

// ---- path choice -------------------------------------------------------------------------------

TEST_F(HumanAITest, PatrolGoesBackAndForthAndWaitsTwiceAtEachEnd) {
    sky::Scene& s = load([](sky::Scene&) {});
    MovementAttributes m;
    m.PatrolPath = pathOf(s, 3);
    std::vector<int> visits{indexIn(m.PatrolPath, m.CurrentPatrolPath())};
    // At either end the call that turns round returns the same point again. From 0 the eight calls
    // give 1, 2, then 2 once more, 1, 0, then 0 once more, 1, 2.
    for (int i = 0; i < 8; ++i) visits.push_back(indexIn(m.PatrolPath, m.NextPatrolPath()));
    EXPECT_EQ(visits, (std::vector<int>{0, 1, 2, 2, 1, 0, 0, 1, 2}));
}

TEST_F(HumanAITest, RandomRunOverOnePointKeepsThatPointAndOtherwiseAlwaysMoves) {
    sky::Scene& s = load([](sky::Scene&) {});
    MovementAttributes one;
    one.PatrolPath = pathOf(s, 1);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(one.NextRandomPatrolPath(), one.PatrolPath[0].get());
    MovementAttributes many;
    many.PatrolPath = pathOf(s, 4);
    int changes = 0;
    // One even draw among four points would keep the index about one time in four, giving some 37
    // changes in 50 calls. More than 40 changes can be expected only with the repeated draws.
    for (int i = 0; i < 50; ++i) {
        const int before = many.currentPatrolPathIndex;
        many.NextRandomPatrolPath();
        changes += many.currentPatrolPathIndex != before;
        EXPECT_GE(many.currentPatrolPathIndex, 0);
        EXPECT_LT(many.currentPatrolPathIndex, 4);
    }
    EXPECT_GT(changes, 40) << "a draw equal to the current index is drawn again, up to four times";
}

TEST_F(HumanAITest, EscapeEndsAfterTheLastPointAndEmptyPathsGiveNoPoint) {
    sky::Scene& s = load([](sky::Scene&) {});
    MovementAttributes m;
    m.EscapePath = pathOf(s, 2);
    EXPECT_EQ(m.CurrentEscapePath(), m.EscapePath[0].get());
    EXPECT_EQ(m.NextEscapePath(), m.EscapePath[1].get());
    // Past the last point the result is null, and it stays null on further calls: an escape does
    // not wrap round or turn back as a patrol does.
    EXPECT_EQ(m.NextEscapePath(), nullptr);
    EXPECT_EQ(m.NextEscapePath(), nullptr);
    MovementAttributes empty;
    EXPECT_EQ(empty.CurrentPatrolPath(), nullptr);
    EXPECT_EQ(empty.NextPatrolPath(), nullptr);
    EXPECT_EQ(empty.NextRandomPatrolPath(), nullptr);
    EXPECT_EQ(empty.NextEscapePath(), nullptr);
}

// ---- animator ----------------------------------------------------------------------------------

TEST_F(HumanAITest, EachAnimatorStateSetsItsOneBool) {
    HumanAI* ai = nullptr;
    load([&](sky::Scene& s) { ai = &human(s, "Man", {0, 0, 0}); });
    frames(2);
    const char* bools[] = {"isIdle", "isDead", "isWalking", "isRunning", "isFiring", "isCrouch", "Arrested"};
    struct Case {
        A state;
        const char* on;
    } cases[] = {{A::Idle, "isIdle"}, {A::Run, "isRunning"}, {A::Walk, "isWalking"}, {A::Crouch, "isCrouch"},
                 {A::Shoot, "isFiring"}, {A::Dead, "isDead"}, {A::Surrender, "Arrested"}, {A::None, ""}};
    for (const Case& c : cases) {
        // After each call the whole set of bools is checked, so a bool left over from the previous
        // case would show. None is paired with an empty name that matches no bool, so it must
        // switch all of them off.
        ai->SetAnimator(c.state);
        EXPECT_EQ(*ai->AnimState, c.state);
        for (const char* b : bools) EXPECT_EQ(animator(*ai).getBool(b), std::string(b) == c.on) << b << " after " << static_cast<int>(c.state);
    }
    // Walking is switched on first so that there is a bool to keep. Aim and TakeHit must then
    // leave it untouched while still changing the recorded state.
    ai->SetAnimator(A::Walk);
    for (A only : {A::Aim, A::TakeHit}) {
        ai->SetAnimator(only);
        EXPECT_EQ(*ai->AnimState, only);
        EXPECT_TRUE(animator(*ai).getBool("isWalking")) << "aim and take-hit only record the state";
    }
}

// ---- facing and sight --------------------------------------------------------------------------

TEST_F(HumanAITest, FacingTestHasStrictBoundsAndWrapsHeadings) {
    HumanAI* ai = nullptr;
    sky::kit::HeroController* h = nullptr;
    load([&](sky::Scene& s) {
        ground(s);
        ai = &human(s, "Man", {0, 0, 0});
        h = &hero(s, {0, 0, 3});
    });
    struct Case {
        float aiYaw, towardsTarget;
        bool passes;
        float fov;
    } cases[] = {
        {0, 0, true, 0},       {0, 94, true, 94},     {0, 95, false, 95},   {0, -95, false, -95},
        {350, 10, true, 20},   {10, 350, true, -20},  {0, 180, false, 180}, {90, 0, true, -90},
    };
    // The angle is the difference of two headings, wrapped round the circle. From 350 to 10 the
    // plain difference is -340, which wraps to 20 and passes. At 94 degrees the test passes and at
    // 95 it fails, on both sides.
    for (const Case& c : cases) {
        ai->transform().setEulerAngles({0, c.aiYaw, 0});
        const float r = c.towardsTarget * 3.14159265f / 180;
        // Puts the target 3 m away on a circle round the AI. Heading 0 is +z and 90 is +x, hence
        // the sine for x and the cosine for z.
        h->transform().setPosition({3 * std::sin(r), 0, 3 * std::cos(r)});
        *ai->target = &h->transform();
        EXPECT_EQ(ai->onFovAngle(), c.passes) << "heading " << c.aiYaw << ", target at " << c.towardsTarget;
        // Only the size of the angle is compared, so the signs in the table play no part.
        EXPECT_NEAR(std::abs(*ai->fovAngle), std::abs(c.fov), 0.05f);
    }
    ai->target->reset();
    EXPECT_FALSE(ai->onFovAngle());
}

TEST_F(HumanAITest, SightNeedsRangeFacingAndAClearLineFromTheHead) {
    HumanAI* ai = nullptr;
    sky::kit::HeroController* h = nullptr;
    sky::Entity* w = nullptr;
    load([&](sky::Scene& s) {
        ground(s);
        ai = &human(s, "Man", {0, 0, 0});
        h = &hero(s, {0, 0, 3});
        // The wall starts at z = 20, behind the hero's places, and the cases that need no obstacle
        // leave it there.
        w = &wall(s, {0, 1.5f, 20}, {4, 3, 0.2f});
    });
    frames(2);
    const Vec3 tall{4, 3, 0.2f};
    struct Case {
        const char* what;
        Vec3 heroAt;
        Vec3 wallAt;
        Vec3 wallSize;
        bool seen;
    } cases[] = {
        {"in front, in range", {0, 0, 3}, {0, 1.5f, 20}, tall, true},
        {"beyond the sight range", {0, 0, 5.5f}, {0, 1.5f, 20}, tall, false},
        {"behind, farther than the near range", {0, 0, -3}, {0, 1.5f, 20}, tall, false},
        {"behind, within the near range", {0, 0, -0.9f}, {0, 1.5f, 20}, tall, true},
        {"in front, a wall between", {0, 0, 3}, {0, 1.5f, 1.5f}, tall, false},
        {"within the near range, a wall between", {0, 0, -0.95f}, {0, 1.5f, -0.55f}, tall, false},
        {"in front, a low wall hides only the legs", {0, 0, 3}, {0, 0.4f, 1.5f}, {4, 0.8f, 0.2f}, true},
        {"in front, a high wall hides only the head", {0, 0, 3}, {0, 2.2f, 1.5f}, {4, 1.6f, 0.2f}, true},
    };
    // The tall wall covers heights 0 to 3 m. The low one covers 0 to 0.8 m and the high one 1.4 to
    // 3 m, so between them the band from 0.8 to 1.4 m stays open, and the hero is seen past both.
    for (const Case& c : cases) {
        h->transform().setPosition(c.heroAt);
        w->transform().setPosition(c.wallAt);
        w->getComponent<sky::BoxCollider>()->setSize(c.wallSize);
        // No frame runs between the cases, so the moved bodies must be pushed to the physics by
        // hand. Without this the line of sight would be tested against the previous case's
        // positions.
        sky::physics::syncTransforms();
        *ai->target = &h->transform();
        EXPECT_EQ(ai->canSeeTarget(), c.seen) << c.what;
    }
}

TEST_F(HumanAITest, WithoutAHeadTheAiSeesThroughWallsAndATargetWithoutColliderIsNeverSeen) {
    HumanAI* blind = nullptr;
    sky::kit::HeroController* h = nullptr;
    sky::Entity* ghost = nullptr;
    load([&](sky::Scene& s) {
        ground(s);
        HumanOptions noRig;
        // Without the rig there is no head to look from, and the line test is skipped. The wall
        // below stands halfway to the hero, who is still seen.
        noRig.rig = false;
        blind = &human(s, "NoHead", {0, 0, 0}, noRig);
        h = &hero(s, {0, 0, 3});
        wall(s, {0, 1.5f, 1.5f}, {4, 3, 0.2f});
        // The ghost has the right tag, distance and direction, so the lack of a collider is what
        // makes it unseen.
        ghost = &point(s, "Ghost", {0, 0, 2});
        ghost->tag = "Player";
    });
    frames(2);
    *blind->target = &h->transform();
    EXPECT_TRUE(blind->canSeeTarget());
    *blind->target = &ghost->transform();
    EXPECT_FALSE(blind->canSeeTarget());
    blind->target->reset();
    EXPECT_FALSE(blind->canSeeTarget());
    // With no target the distance is one more than the detection range, so a comparison with that
    // range reads as too far.
    EXPECT_FLOAT_EQ(blind->TargetDistance(), blind->Detection.maxDetectDistance + 1);
}

// ---- hits, arrest and death --------------------------------------------------------------------

TEST_F(HumanAITest, NonFatalHitsChangeTheStateByTheHitReaction) {
    struct Case {
        HumanAI::Reaction reaction;
        S from;
        S to;
        int arrests;
    } cases[] = {
        {HumanAI::Reaction::None, S::Patrol, S::Alert, 0},       {HumanAI::Reaction::Alert, S::Idle, S::Alert, 0},
        {HumanAI::Reaction::Escape, S::Patrol, S::Escape, 0},    {HumanAI::Reaction::Surrender, S::Patrol, S::Arrest, 1},
        {HumanAI::Reaction::KillCount, S::Patrol, S::Patrol, 0}, {HumanAI::Reaction::LevelFail, S::Idle, S::Idle, 0},
        {HumanAI::Reaction::LevelComplete, S::Escape, S::Escape, 0}, {HumanAI::Reaction::Surrender, S::Attack, S::Attack, 0},
        {HumanAI::Reaction::Escape, S::Attack, S::Attack, 0},
    };
    // Each case gets a new scene, because health, state and the arrest flag would carry over from
    // one hit to the next. The last two cases show that an attacking AI is not turned aside by a
    // Surrender or Escape reaction.
    for (const Case& c : cases) {
        HumanAI* ai = nullptr;
        load([&](sky::Scene& s) {
            HumanOptions o;
            o.onHit = c.reaction;
            ai = &human(s, "Man", {0, 0, 0}, o);
        });
        frames(1);
        int arrests = 0;
        ai->OnArrest.bindFunction([&] { ++arrests; });
        // The starting state is set after the first frame and the hit follows at once. No state
        // routine runs in between, so the new state comes from the hit alone.
        ai->AI_State = c.from;
        ai->ApplyDamage(10);
        EXPECT_EQ(ai->AI_State, c.to) << "reaction " << static_cast<int>(c.reaction) << " from " << static_cast<int>(c.from);
        EXPECT_FLOAT_EQ(ai->Health.Health, 90);
        EXPECT_TRUE(animator(*ai).getBool("Hit")) << "every hit that does not kill plays \"Hit\"";
        EXPECT_EQ(arrests, c.arrests);
    }
}

TEST_F(HumanAITest, ASurrenderedAiCountsAsOneArrestHoweverOftenItIsHit) {
    HumanAI* ai = nullptr;
    load([&](sky::Scene& s) {
        HumanOptions o;
        o.onHit = HumanAI::Reaction::Surrender;
        ai = &human(s, "Man", {0, 0, 0}, o);
    });
    int arrests = 0;
    ai->OnArrest.bindFunction([&] { ++arrests; });
    // The first hit arrests him and the other two find him arrested already. Frames run in between
    // so that his state routine also has the chance to report a second arrest, which it must not.
    for (int i = 0; i < 3; ++i) {
        ai->ApplyDamage(5);
        frames(3);
        EXPECT_EQ(ai->AI_State, S::Arrest);
    }
    EXPECT_EQ(arrests, 1);
    EXPECT_TRUE(*ai->isArrested);
    EXPECT_TRUE(animator(*ai).getBool("Arrested"));
    EXPECT_TRUE(agent(*ai).isStopped());
}

TEST_F(HumanAITest, SurrenderOnSightArrestsWithoutReportingAnArrest) {
    HumanAI* ai = nullptr;
    load([&](sky::Scene& s) {
        ground(s);
        HumanOptions o;
        o.onSight = HumanAI::Action::Surrender;
        ai = &human(s, "Man", {0, 0, 0}, o);
        hero(s, {0, 0, 3});
    });
    // Bound before the first frame, so a report made on sight would be counted. The arrest itself
    // is complete, flag and animator included; OnArrest is raised for a surrender caused by a hit.
    int arrests = 0;
    ai->OnArrest.bindFunction([&] { ++arrests; });
    seconds(0.5);
    EXPECT_EQ(ai->AI_State, S::Arrest);
    EXPECT_TRUE(*ai->isArrested);
    EXPECT_TRUE(animator(*ai).getBool("Arrested"));
    EXPECT_EQ(arrests, 0);
}

TEST_F(HumanAITest, DamageEqualToTheHealthKillsOnceAndTheCollidersGoAfterAFifthOfASecond) {
    HumanAI* ai = &loneMan();
    int deaths = 0;
    ai->OnDeath.bindFunction([&] { ++deaths; });
    frames(2);
    // Exactly the full health of 100, so the boundary case counts as fatal. All effects checked
    // next must be there without a frame having run.
    ai->ApplyDamage(100);
    EXPECT_EQ(ai->Health.Health, 0);
    EXPECT_EQ(ai->AI_State, S::Dead);
    EXPECT_EQ(ai->CF_State, HumanAI::CFAI_State::dead);
    EXPECT_TRUE(*ai->isDead);
    EXPECT_TRUE(animator(*ai).getBool("isDead"));
    EXPECT_FALSE(animator(*ai).getBool("Hit")) << "the fatal hit plays no hit reaction";
    EXPECT_TRUE(agent(*ai).isStopped());
    seconds(0.1);
    // Hits a dead man before his colliders are gone, when damage can still reach him. OnDeath must
    // not be raised a second time.
    ai->ApplyDamage(10);
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(ai->entity().getComponentsInChildren<sky::Collider>(true).empty());
    // The time since death goes from 0.1 s, with the colliders still there, to 0.3 s, past the
    // fifth of a second after which they are removed.
    seconds(0.2);
    EXPECT_TRUE(ai->entity().getComponentsInChildren<sky::Collider>(true).empty()) << "the sensor's sphere goes too";
    EXPECT_EQ(deaths, 1);
}

TEST_F(HumanAITest, HealthRunOutByOtherMeansKillsAtTheNextPhysicsStepAndRagdollsGoLimp) {
    HumanAI* ai = &loneMan();
    // Set before the first frame runs. The body is then kinematic while he lives, and death hands
    // it to the physics by clearing that flag.
    ai->DeathType = HumanAI::DeathEffect::Ragdoll;
    int deaths = 0;
    ai->OnDeath.bindFunction([&] { ++deaths; });
    frames(2);
    EXPECT_TRUE(ai->entity().getComponent<sky::RigidBody>()->isKinematic()) << "rigid at start";
    // Writes the health directly, past ApplyDamage, so nothing reacts at once. The AI's own check
    // during a physics step must notice it and run the same death once, which is why a few frames
    // follow.
    ai->Health.Health = 0;
    frames(3);
    EXPECT_EQ(ai->AI_State, S::Dead);
    EXPECT_TRUE(*ai->isDead);
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(ai->entity().getComponent<sky::RigidBody>()->isKinematic());
    EXPECT_FALSE(animator(*ai).getBool("isDead")) << "a ragdoll death sets no bool";
    EXPECT_FALSE(animator(*ai).getBool("isIdle"));
}

TEST_F(HumanAITest, RemoveComponentsLeavesOnlyTheBody) {
    HumanAI* ai = &loneMan();
    frames(2);
    sky::Entity& body = ai->entity();
    ASSERT_NE(body.transform().find("Sensor"), nullptr);
    ai->RemoveComponents();
    // Removal is given one frame to take effect before the parts are looked up. The animator is
    // expected to remain on the body.
    frames(1);
    EXPECT_EQ(body.getComponent<HumanAI>(), nullptr);
    EXPECT_EQ(body.getComponent<sky::NavAgent>(), nullptr);
    EXPECT_EQ(body.getComponent<sky::SoundSource>(), nullptr);
    EXPECT_EQ(body.transform().find("Sensor"), nullptr);
    EXPECT_NE(body.getComponent<sky::Animator>(), nullptr);
}

// ---- the shot ----------------------------------------------------------------------------------

TEST_F(HumanAITest, AShotHurtsTheHeroOnlyWhenItsRayReachesHimFirst) {
    struct Case {
        const char* what;
        Vec3 heroAt;
        bool wall;
        int damage;
    } cases[] = {
        {"clear line", {0, 0, 4}, false, 2},
        {"an obstacle on the shooting layer", {0, 0, 4}, true, 0},
        {"beyond the 30 m of a shot", {0, 0, 32}, false, 0},
    };
    for (const Case& c : cases) {
        HumanAI* ai = nullptr;
        sky::kit::HeroController* h = nullptr;
        sky::Entity* flash = nullptr;
        load([&](sky::Scene& s) {
            ground(s);
            ai = &human(s, "Gunman", {0, 0, 0});
            flash = &s.createEntity("Muzzle", &ai->transform());
            flash->transform().setLocalPosition({0.2f, 1.4f, 0.6f});
            ai->Effects.MuzzleFlash = flash;
            // The hero loses whole points: 2.9 is cut down to 2, not rounded to 3, as the expected
            // damage in the first case shows.
            ai->Combat.DamageToPlayer = 2.9f;
            // The muzzle is 0.6 m in front of the gunman, so a hero at z = 32 is over 31 m from it
            // and outside a shot's 30 m.
            h = &hero(s, c.heroAt);
            if (c.wall) wall(s, {0, 1.5f, 2}, {4, 3, 0.2f});
        });
        frames(2);
        EXPECT_FALSE(flash->activeSelf()) << "the muzzle flash is off until a shot";
        *ai->target = &h->transform();
        // The routine runs up to its first wait as it is started. Flash and damage can therefore
        // be checked straight away, with no frame in between.
        ai->startRoutine(ai->FireOneShot());
        EXPECT_TRUE(flash->activeSelf());
        EXPECT_FLOAT_EQ(h->currentHealth, 100.0f - c.damage) << c.what;
        seconds(0.55);
        EXPECT_FALSE(flash->activeSelf()) << "the flash lasts half a second";
    }
}

// ---- the machine on a navigation mesh ----------------------------------------------------------

TEST_F(HumanAITest, AGunmanWhoSeesTheHeroShootsAtTheFireRateAndChasesWhenHeGoesOutOfRange) {
    HumanAI* ai = nullptr;
    sky::kit::HeroController* h = nullptr;
    load([&](sky::Scene& s) {
        ground(s);
        HumanOptions o;
        o.onSight = HumanAI::Action::Attack;
        ai = &human(s, "Gunman", {0, 0, 0}, o);
        sky::Entity& flash = s.createEntity("Muzzle", &ai->transform());
        flash.transform().setLocalPosition({0, 1.4f, 0.5f});
        ai->Effects.MuzzleFlash = &flash;
        ai->Combat.DamageToPlayer = 3;
        ai->Combat.FireDelay = 1;
        ai->Combat.FireRate = 1;
        ai->Detection.maxDetectDistance = 12;
        ai->Detection.ShootingRange = 8;
        h = &hero(s, {0, 0, 6});
    });
    seconds(0.5);
    EXPECT_EQ(ai->AI_State, S::Attack);
    // The fire delay of 1 s and one fire-rate interval of 1 s put the first shot at about 2 s. At
    // 1.7 s there is none, at 2.7 s one (97), and at 5.8 s four, or 100 - 4 * 3 = 88.
    seconds(1.2);
    EXPECT_FLOAT_EQ(h->currentHealth, 100) << "the fire delay, then a full fire-rate interval, before the first shot";
    seconds(1.0);
    EXPECT_FLOAT_EQ(h->currentHealth, 97);
    EXPECT_TRUE(animator(*ai).getBool("isFiring"));
    seconds(3.1);
    EXPECT_FLOAT_EQ(h->currentHealth, 88) << "one shot a second";
    // At 10 m he is outside the shooting range of 8 but inside the detection range of 12, so the
    // gunman gives chase and keeps his target. The body is made kinematic so that the hero stays
    // there.
    h->transform().setPosition({0, 0, 10});
    h->entity().getComponent<sky::RigidBody>()->setKinematic(true);
    seconds(0.3);
    EXPECT_EQ(ai->AI_State, S::Chase);
    seconds(3.5);
    EXPECT_EQ(ai->Movment.waitBeforeChase, 0) << "only the first chase waits";
    EXPECT_TRUE(animator(*ai).getBool("isRunning") || ai->AI_State == S::Attack);
    seconds(3);
    EXPECT_EQ(ai->AI_State, S::Attack) << "within shooting range of the path's end it attacks again";
    // He must have run some way towards the hero, yet stopped short of him, as shooting range is
    // enough to attack again.
    EXPECT_LT(ai->transform().position().z, 10.0f - 1);
    EXPECT_GT(ai->transform().position().z, 1.0f);
}

TEST_F(HumanAITest, OnlyTheFirstPatrolLegWaits) {
    HumanAI* ai = nullptr;
    sky::Entity* a = nullptr;
    sky::Entity* b = nullptr;
    load([&](sky::Scene& s) {
        ground(s);
        HumanOptions o;
        o.state = S::Patrol;
        ai = &human(s, "Walker", {0, 0, 0}, o);
        a = &point(s, "A", {0, 0, 6});
        b = &point(s, "B", {0, 0, 14});
        ai->Movment.PatrolPath = {&a->transform(), &b->transform()};
        ai->Movment.WalkSpeed = 3;
    });
    // The first leg starts after about two seconds: at 1.8 s he is still standing at the origin,
    // at 2.3 s he walks.
    seconds(1.8);
    EXPECT_FALSE(animator(*ai).getBool("isWalking")) << "waiting before the first leg";
    EXPECT_NEAR(ai->transform().position().z, 0, 0.01f);
    seconds(0.5);
    EXPECT_TRUE(animator(*ai).getBool("isWalking"));
    EXPECT_EQ(ai->Movment.WaitBeforeMove, 0);
    // Arrival is within the stopping distance (2) plus 1 m: at about z = 3 for A.
    bool walkedOn = false;
    double idleFor = 0;
    // He is walking when the loop starts, so the first idle frames seen are his stop at A. Idle
    // time is summed until he walks again, and the limit on frames ends the loop if he does not.
    for (int i = 0; i < 60 * 8 && !walkedOn; ++i) {
        frames(1);
        if (animator(*ai).getBool("isIdle")) idleFor += skytest::kFrame;
        walkedOn = idleFor > 0 && animator(*ai).getBool("isWalking");
    }
    EXPECT_TRUE(walkedOn);
    EXPECT_LT(idleFor, 0.2) << "later legs do not wait";
    EXPECT_EQ(ai->Movment.currentPatrolPathIndex, 1);
}

TEST_F(HumanAITest, EveryEscapeLegWaitsAndTheLastPointLeavesTheAiIdle) {
    HumanAI* ai = nullptr;
    load([&](sky::Scene& s) {
        ground(s);
        HumanOptions o;
        o.type = HumanAI::Type::Civilian;
        o.onSight = HumanAI::Action::Escape;
        ai = &human(s, "Civilian", {0, 0, 0}, o);
        ai->Movment.EscapePath = {&point(s, "E1", {0, 0, -10}).transform(), &point(s, "E2", {0, 0, -22}).transform()};
        ai->Movment.RunSpeed = 5;
        hero(s, {0, 0, 3});
    });
    seconds(0.3);
    EXPECT_EQ(ai->AI_State, S::Escape);
    // He starts to flee within the first 0.3 s. At 0.9 s he still stands, and at 1.5 s the
    // one-second wait is over and he runs.
    seconds(0.6);
    EXPECT_FALSE(animator(*ai).getBool("isRunning")) << "a second before fleeing";
    seconds(0.6);
    EXPECT_TRUE(animator(*ai).getBool("isRunning"));
    double idleFor = 0;
    bool ranOn = false;
    // Measures the stop at the first escape point: he is running when the loop starts, and idle
    // frames are summed until he runs again.
    for (int i = 0; i < 60 * 8 && !ranOn; ++i) {
        frames(1);
        if (animator(*ai).getBool("isIdle")) idleFor += skytest::kFrame;
        ranOn = idleFor > 0 && animator(*ai).getBool("isRunning");
    }
    EXPECT_TRUE(ranOn);
    EXPECT_NEAR(idleFor, 1.0, 0.1) << "the second leg waits too";
    // The second leg is 12 m long at a speed of 5, so six seconds leave plenty of time to arrive.
    // He stops short of z = -22 because arrival counts from a few metres away, hence the looser
    // limit of -17.
    seconds(6);
    EXPECT_EQ(ai->AI_State, S::Idle);
    EXPECT_LT(ai->transform().position().z, -17.0f);
}

TEST_F(HumanAITest, AnAttackWithNoTargetTurnsToAlertAndTheAlertRunGoesRoundThePatrolPoints) {
    HumanAI* ai = nullptr;
    load([&](sky::Scene& s) {
        ground(s);
        HumanOptions o;
        o.state = S::Attack;
        ai = &human(s, "Gunman", {0, 0, 0}, o);
        ai->Movement_Type = HumanAI::MovementType::Fixed;
        ai->Movment.PatrolPath = {&point(s, "A", {8, 0, 0}).transform(), &point(s, "B", {-8, 0, 0}).transform()};
        // The missing target is acted on after the fire delay, so a short one brings the change to
        // Alert within the first half second.
        ai->Combat.FireDelay = 0.2f;
    });
    seconds(0.5);
    EXPECT_EQ(ai->AI_State, S::Alert);
    seconds(0.2);
    EXPECT_TRUE(animator(*ai).getBool("isRunning"));
    // The points lie at x = 8 and x = -8. Index 1 with a negative x shows that he reached A,
    // turned and has already crossed the middle on the way to B.
    seconds(6);
    EXPECT_EQ(ai->Movment.currentPatrolPathIndex, 1);
    EXPECT_LT(ai->transform().position().x, 0);
}

TEST_F(HumanAITest, AChaseWhoseTargetWasLostGoesOnAlert) {
    HumanAI* ai = nullptr;
    load([&](sky::Scene& s) {
        ground(s);
        HumanOptions o;
        o.state = S::Chase;
        ai = &human(s, "Gunman", {0, 0, 0}, o);
        // The loss of the target is acted on after this wait, not before: at 0.4 s he is still in
        // Chase, at 0.7 s on Alert.
        ai->Movment.waitBeforeChase = 0.5f;
        ai->Movment.PatrolPath = {&point(s, "A", {6, 0, 0}).transform()};
    });
    seconds(0.4);
    EXPECT_EQ(ai->AI_State, S::Chase);
    seconds(0.3);
    EXPECT_EQ(ai->AI_State, S::Alert);
}

TEST_F(HumanAITest, APathlessPatrolSaysSoAndIdles) {
    HumanAI* ai = nullptr;
    load([&](sky::Scene& s) {
        ground(s);
        HumanOptions o;
        o.state = S::Patrol;
        ai = &human(s, "Lost", {0, 0, 0}, o);
        // Removes the wait before the first leg, which would otherwise outlast the half second
        // given here and delay the switch to Idle.
        ai->Movment.WaitBeforeMove = 0;
    });
    seconds(0.5);
    EXPECT_EQ(ai->AI_State, S::Idle);
    EXPECT_TRUE(animator(*ai).getBool("isIdle"));
}

} // namespace
