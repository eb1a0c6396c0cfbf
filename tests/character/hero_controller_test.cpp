// The hero controller: movement flags and the gravity-and-collision switch, the ground check,
// locomotion through the combat input, jumping, damage, death and revive.
#include "KitFixture.h"

#include "content/HeroAnimator.h"
#include "content/HeroPrefab.h"
#include "platform/animation/Animator.h"
#include "platform/character/OrbitCamera.h"

namespace kittest {
namespace {

using sky::Vec3;
using sky::kit::HeroController;

// Exercises the hero controller at two levels: a bare hero whose flags and methods the tests set
// directly, and the full prefab steered through input axes and buttons. The movement flags decide
// whether gravity and collision may come back and whether the ground is measured, so much depends
// on the order in which flags are set and the switch is called. State is read back from the
// controller, its rigid body and capsule, and the animator parameters it feeds. Most checks need
// frames to pass first, because the controller acts on a change during its step.
class HeroControllerTest : public KitTest {
protected:
    HeroController* hero = nullptr;
    sky::RigidBody* body = nullptr;
    sky::CapsuleCollider* capsule = nullptr;

    // The tests start from a hero at rest on the ground. Body and capsule are looked up again on
    // each call, since a new load replaces the scene.
    void loadBare(bool withAnimator = false) {
        load([&](sky::Scene& s) {
            ground(s);
            hero = &bareHero(s);
            if (withAnimator) hero->entity().addComponent<sky::Animator>(content::heroAnimator());
        });
        body = hero->entity().getComponent<sky::RigidBody>();
        capsule = hero->entity().getComponent<sky::CapsuleCollider>();
        // Let the capsule settle on the ground.
        frames(20);
    }
    // Valid only after loadBare(true); without an animator this dereferences null.
    sky::Animator& animator() { return *hero->entity().getComponent<sky::Animator>(); }
};

TEST_F(HeroControllerTest, GravityAndCollisionStayOffWhileAnyMovementFlagIsSet) {
    struct Case {
        const char* flag;
        // A pointer to member lets one loop body set and clear a different flag for each case.
        bool HeroController::*member;
    };
    const Case cases[] = {{"flying", &HeroController::isFlying},
                          {"swinging", &HeroController::isSwinging},
                          {"climbing", &HeroController::isClimbing}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        loadBare();
        hero->disableGravityAndCollision();
        EXPECT_FALSE(body->useGravity());
        EXPECT_TRUE(capsule->isTrigger()) << "collisions off: walls let the hero through";

        hero->*c.member = true;
        // Asking for gravity while a flag is set is a plain refusal: nothing is switched on, not
        // even in part, as the body and the capsule are checked separately.
        hero->enableGravityAndCollision();
        EXPECT_FALSE(hero->gravityAndCollisionOn()) << "refused while the flag is set";
        EXPECT_FALSE(body->useGravity());
        EXPECT_TRUE(capsule->isTrigger());

        hero->*c.member = false;
        // The same call succeeds as soon as the flag is clear, so whoever ends a movement must
        // clear its flag before asking.
        hero->enableGravityAndCollision();
        EXPECT_TRUE(hero->gravityAndCollisionOn());
        EXPECT_TRUE(body->useGravity());
        EXPECT_FALSE(capsule->isTrigger());
    }
}

TEST_F(HeroControllerTest, WithGravityOffTheHeroHangsWhereItIsAndFallsOnceItIsBack) {
    loadBare();
    hero->disableGravityAndCollision();
    body->entity().transform().setPosition({0, 4, 0});
    seconds(1);
    EXPECT_NEAR(hero->transform().position().y, 4, 0.05f);
    hero->enableGravityAndCollision();
    // Under a gravity of 9.81 a fall from 4 would take about 0.9 seconds, so this leaves time to
    // land and settle.
    seconds(1.5);
    EXPECT_NEAR(hero->transform().position().y, 0, 0.1f);
    EXPECT_TRUE(hero->isGrounded);
}

TEST_F(HeroControllerTest, StandingOnTheGroundReadsGroundedAtNoDistance) {
    loadBare(true);
    EXPECT_TRUE(hero->isGrounded);
    EXPECT_LT(hero->groundDistance, 0.05f);
    EXPECT_TRUE(animator().getBool("IsGrounded"));
    EXPECT_LT(animator().getFloat("GroundDistance"), 0.05f);
}

TEST_F(HeroControllerTest, ClimbingReadsNotGroundedAndRaisesTheClimbEndOnlyNearTheGround) {
    loadBare(true);
    int ends = 0;
    // Counted with "at least one" below, because the request may be raised on every check made
    // near the ground, not once per climb.
    hero->onClimbEndAtBottom.bindFunction([&] { ++ends; });
    hero->isClimbing = true;
    hero->disableGravityAndCollision();
    frames(3);
    EXPECT_FALSE(hero->isGrounded) << "a climber is never grounded, even with its feet on the ground";
    EXPECT_FALSE(animator().getBool("IsGrounded"));
    EXPECT_GE(ends, 1) << "at the foot of the wall the ground check asks to end the climb";
    EXPECT_EQ(body->velocity(), Vec3(0)) << "the climb moves the hero, the body holds still";

    // Up the wall: the ground is far below, no more end requests.
    hero->transform().setPosition({0, 3, 0});
    // These frames let the ground check see the new height before the count is taken; a request
    // still due from the old position would otherwise spoil the comparison.
    frames(2);
    const int before = ends;
    frames(10);
    EXPECT_EQ(ends, before);
    EXPECT_NEAR(hero->groundDistance, 3, 0.05f);
    EXPECT_NEAR(animator().getFloat("GroundDistance"), 3, 0.05f) << "the climb reads the distance from the animator";
    EXPECT_NEAR(hero->transform().position().y, 3, 0.01f);
}

TEST_F(HeroControllerTest, FlyingSkipsTheGroundCheck) {
    loadBare(true);
    hero->isFlying = true;
    hero->disableGravityAndCollision();
    hero->transform().setPosition({0, 5, 0});
    frames(10);
    // The values are left over from standing on the ground. Code that reads them during flight
    // gets the last measurement, not the real height of 5.
    EXPECT_TRUE(hero->isGrounded) << "nothing measured the ground during the zip";
    EXPECT_LT(hero->groundDistance, 0.05f);
    EXPECT_LT(animator().getFloat("GroundDistance"), 0.05f);

    hero->isFlying = false;
    // Gravity was never switched back on, so the hero still hangs at 5 when measuring resumes and
    // the distance can be compared with that height.
    frames(3);
    EXPECT_FALSE(hero->isGrounded);
    EXPECT_NEAR(hero->groundDistance, 5, 0.1f);
}

TEST_F(HeroControllerTest, HealthTakenDirectlyStillKillsAtTheNextStepAndDeathHappensOnce) {
    loadBare(true);
    int deaths = 0;
    sky::Entity* who = nullptr;
    hero->onDead.bindFunction([&](sky::Entity* e) {
        ++deaths;
        who = e;
    });
    // The game's brawler hit box takes health without going through takeDamage.
    hero->currentHealth -= 150;
    // The write itself triggers nothing. The step finds health at or below zero (100 - 150 = -50)
    // and handles the death.
    frames(2);
    EXPECT_TRUE(hero->isDead);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(who, &hero->entity());
    // A hit on a dead hero must not raise onDead again.
    hero->takeDamage(sky::kit::DamageRecord(10));
    frames(5);
    EXPECT_EQ(deaths, 1);
    // Gives the animator time to move into the state after the death was flagged.
    seconds(0.2);
    EXPECT_TRUE(animator().isInState("Death"));
}

TEST_F(HeroControllerTest, DamageReducesHealthAndAsksForTheRecordsReaction) {
    loadBare(true);
    sky::kit::DamageRecord hit(30);
    hit.reactionId = 4;
    hero->takeDamage(hit);
    EXPECT_FLOAT_EQ(hero->currentHealth, 70);
    EXPECT_EQ(animator().getInt("ReactionID"), 4);
    EXPECT_TRUE(animator().getBool("TriggerReaction"));
    // The trigger stays set until something consumes it and no frame runs here, so it has to be
    // cleared by hand for the next check to speak of the second hit alone.
    animator().resetTrigger("TriggerReaction");
    hero->takeDamage(sky::kit::DamageRecord(10), false);
    EXPECT_FLOAT_EQ(hero->currentHealth, 60);
    EXPECT_FALSE(animator().getBool("TriggerReaction")) << "no reaction without the flag";
}

TEST_F(HeroControllerTest, ReviveRestoresHealthGravityAndTheDefaultState) {
    loadBare(true);
    hero->takeDamage(sky::kit::DamageRecord(500));
    // Sets up a hero that dies in mid-swing: the flag is on and gravity is off, the hardest case
    // for a revive.
    hero->isSwinging = true;
    hero->disableGravityAndCollision();
    seconds(0.5);
    ASSERT_TRUE(animator().isInState("Death"));
    // The game ends its swing (clearing the flag) when told of the revive.
    hero->onRevive.bindFunction([&] { hero->isSwinging = false; });
    // Gravity is refused while the swing flag is set, so revive has to raise onRevive before it
    // asks for gravity. In the other order the hero would come back alive but weightless. The
    // health becomes the amount passed in, even above the 100 it started with.
    hero->revive(400);
    EXPECT_FALSE(hero->isDead);
    EXPECT_FLOAT_EQ(hero->currentHealth, 400);
    EXPECT_TRUE(hero->gravityAndCollisionOn()) << "the flag was cleared before gravity came back";
    EXPECT_FALSE(animator().getBool("isDead"));
    frames(2);
    EXPECT_TRUE(animator().isInState("Idle"));
}

// The full prefab: input, camera and controls.
class HeroMovementTest : public KitTest {
protected:
    content::HeroRig rig{};
    HeroController* hero = nullptr;
    sky::kit::HeroCombatInput* input = nullptr;

    // The base set-up runs first, then the prefab is built at the origin; later tests measure
    // distances from there. The ten frames let it settle before input arrives.
    void SetUp() override {
        KitTest::SetUp();
        load([&](sky::Scene& s) {
            ground(s);
            rig = content::buildHero(s, {0, 0, 0});
        });
        hero = rig.hero->getComponent<HeroController>();
        input = rig.hero->getComponent<sky::kit::HeroCombatInput>();
        frames(10);
    }
    sky::kit::OrbitCamera& camera() { return *rig.camera->getComponent<sky::kit::OrbitCamera>(); }
};

TEST_F(HeroMovementTest, TheStickMovesTheHeroRelativeToTheCameraAndTurnsItThatWay) {
    camera().setOrbit(90, 10);   // the camera looks along +x
    // Lets the new orbit take effect before the stick is pushed, as the direction of travel is
    // worked out from the camera.
    frames(2);
    sky::input().setAxis("Vertical", 1);
    seconds(1);
    const Vec3 p = hero->transform().position();
    EXPECT_GT(p.x, 3.5f) << "forward on the stick is the camera's forward";
    EXPECT_NEAR(p.z, 0, 0.2f);
    EXPECT_GT(hero->transform().forward().x, 0.95f) << "the hero turned toward its way";
}

TEST_F(HeroMovementTest, ASmallDeflectionWalksAndAFullOneRuns) {
    struct Case {
        float stick;
        float speed;
    };
    // Below the run threshold the speed grows in proportion to the stick: with a walk speed of 3
    // and a threshold of 0.5, a stick at 0.35 would give 2.1. The first case needs a threshold
    // above 0.35.
    const Case cases[] = {{0.35f, hero->walkSpeed * 0.35f / hero->runThreshold}, {1.0f, hero->runSpeed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stick);
        sky::input().setAxis("Vertical", c.stick);
        // Time to reach a steady speed. The second case starts from the first one's pace, not from
        // rest.
        seconds(0.8);
        EXPECT_NEAR(sky::math::magnitude(flatVelocity(*hero)), c.speed, 0.1f);
    }
    sky::input().setAxis("Vertical", 0);
    seconds(0.5);
    EXPECT_LT(sky::math::magnitude(flatVelocity(*hero)), 0.05f) << "letting go brakes to a halt";
}

TEST_F(HeroMovementTest, TheJumpButtonLiftsTheHeroOffTheGroundAndItLands) {
    sky::input().pressButton("Jump");
    frames(1);
    sky::input().releaseButton("Jump");
    float top = 0;
    bool leftGround = false;
    // The peak and the moment off the ground both pass within the jump, so they are collected on
    // every frame; at the end the hero stands again.
    for (int i = 0; i < 90; ++i) {
        frames(1);
        top = std::max(top, hero->transform().position().y);
        leftGround = leftGround || !hero->isGrounded;
    }
    EXPECT_TRUE(leftGround);
    EXPECT_GT(top, 1.5f);
    EXPECT_TRUE(hero->isGrounded) << "back on the ground after the jump";
    EXPECT_LT(hero->transform().position().y, 0.05f);
}

TEST_F(HeroMovementTest, WithAirControlOffTheStickDoesNotSteerInTheAir) {
    for (bool airControl : {true, false}) {
        SCOPED_TRACE(airControl);
        hero->jumpAirControl = airControl;
        hero->transform().setPosition({0, 6, 0});
        sky::kit::HeroController& h = *hero;
        // The hero is reused for both rounds, so speed left from the first must not count as
        // steering in the second.
        h.entity().getComponent<sky::RigidBody>()->setVelocity(Vec3(0));
        // The hero has to be seen as airborne before the stick is pushed, or the first push would
        // count as walking on the ground.
        frames(2);
        sky::input().setAxis("Horizontal", 1);
        frames(20);
        const float sideways = std::abs(flatVelocity(h).x);
        if (airControl) EXPECT_GT(sideways, 1.0f);
        else EXPECT_LT(sideways, 0.05f);
        sky::input().setAxis("Horizontal", 0);
        // Lets the hero come down with the stick centred before the next round lifts it again.
        seconds(1.5);
    }
}

TEST_F(HeroMovementTest, TheInputLockStopsTheHeroAndIgnoresItsButtons) {
    sky::input().setAxis("Vertical", 1);
    seconds(0.6);
    // Without real speed first, the halt checked below would prove nothing.
    ASSERT_GT(sky::math::magnitude(flatVelocity(*hero)), 5.0f);
    // The stick stays at full deflection throughout; the lock alone has to stop the hero.
    input->lockInput = true;
    seconds(0.5);
    EXPECT_LT(sky::math::magnitude(flatVelocity(*hero)), 0.05f) << "a frozen hero comes to a halt";
    const Vec3 held = hero->transform().position();
    sky::input().pressButton("Jump");
    sky::input().pressButton("Attack");
    seconds(1);
    EXPECT_LT(sky::math::distance(hero->transform().position(), held), 0.05f) << "no step, no jump";
    EXPECT_FALSE(rig.hero->getComponent<sky::Animator>()->getBool("WeakAttack"));
    // Both buttons are let go while the lock still holds, so unlocking brings back the stick and
    // no jump or attack.
    sky::input().releaseButton("Jump");
    sky::input().releaseButton("Attack");
    input->lockInput = false;
    seconds(0.5);
    EXPECT_GT(sky::math::magnitude(flatVelocity(*hero)), 5.0f) << "unlocked, the held stick moves it again";
}

TEST_F(HeroMovementTest, MoveToWalksTheHeroToThePointWhateverTheStickSays) {
    int reached = 0;
    Vec3 arrival(0);
    // The position is taken inside the callback, because control returns to the stick on arrival
    // and the hero has moved on by the time of the checks.
    input->onMoveToReached.bindFunction([&] {
        ++reached;
        arrival = hero->transform().position();
    });
    input->moveTo({4, 0, 3});
    // Pushes away from the target, which lies at positive x and 5 units from the start, so obeying
    // the stick would lead the hero the wrong way.
    sky::input().setAxis("Horizontal", -1);
    // Long enough for the walk and for the stick to carry the hero more than 1 unit back along x
    // afterwards.
    seconds(6);
    EXPECT_EQ(reached, 1);
    EXPECT_FALSE(input->hasMoveToTarget());
    EXPECT_LT(sky::math::distance(sky::math::flat(arrival), Vec3(4, 0, 3)), input->moveToStopDistance + 0.05f);
    EXPECT_LT(hero->transform().position().x, arrival.x - 1) << "after arriving the stick steers again";
}

TEST_F(HeroMovementTest, ADeadHeroIgnoresTheStick) {
    hero->takeDamage(sky::kit::DamageRecord(1000));
    sky::input().setAxis("Vertical", 1);
    seconds(1);
    // The hero was built at the origin, so its flat position is also the distance it has moved;
    // height is left out of the check.
    EXPECT_LT(sky::math::magnitude(sky::math::flat(hero->transform().position())), 0.05f);
}

} // namespace
} // namespace kittest
