// Lock-on: the nearest enemy of either kind, the hero turned toward it between inputs, the
// candidate list and its pruning, the brute's priority and the lock-on volume.
#include <gtest/gtest.h>

#include <vector>

#include "CombatFixture.h"
#include "combat/LockOnTrigger.h"
#include "combat/LockOn_Target.h"
#include "enemies/Enemy.h"
#include "platform/character/BrawlerAi.h"
#include "platform/physics/SphereCollider.h"

namespace {

using namespace sky;
using combattest::CombatTest;

// Drives the lock-on component by calling its fixedUpdate directly, so a test decides how many
// steps run between two checks. build() makes the hero with its animator and lock first and then
// lets the test add enemies, which gives later scene code a valid lock pointer. After stepping,
// the tests read the chosen target, the candidate list, the hero's forward vector and the
// MoveSet_ID parameter. That parameter tells the outcomes apart: it starts at 0.5, becomes 1 when
// the target came from the candidate list and 0 when nothing is locked.
class LockOnTest : public CombatTest {
protected:
    void build(std::function<void(Scene&)> more = {}) {
        load([this, more](Scene& s) {
            auto c = std::make_shared<AnimatorController>("LockHero");
            // Starts at 0.5, a value the lock is not seen to write in these tests, so an untouched
            // parameter can be told from a written 0 or 1.
            c->addFloat("MoveSet_ID", 0.5f);
            c->addState("Idle", 1.0f, true);
            Entity& h = s.createEntity("Hero");
            h.tag = "Player";
            heroAnim = &h.addComponent<Animator>(c);
            lock = &h.addComponent<LockOn_Target>();
            // Range for the tests below: enemies at 11 and 12 units count as out of reach, those
            // at 8 or nearer as in reach.
            lock->LockOnDistance = 10;
            if (more) more(s);
        });
    }
    // An enemy of the kit's AI, standing still (no navigation agent).
    Transform& aiEnemy(Scene& s, const char* name, Vec3 at) {
        Entity& e = s.createEntity(name);
        e.tag = "Enemy";
        e.transform().setPosition(at);
        e.addComponent<kit::BrawlerAi>().tagsToDetect.clear();
        return e.transform();
    }
    // Carries the same Enemy tag as aiEnemy but has no BrawlerAi component, which is the
    // difference the alternating-lock test depends on.
    Transform& brawlerEnemy(Scene& s, const char* name, Vec3 at) {
        Entity& e = s.createEntity(name);
        e.tag = "Enemy";
        e.transform().setPosition(at);
        e.addComponent<Enemy>().DistanceToDetect = 0;
        return e.transform();
    }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) lock->fixedUpdate();
    }
    Vec3 heroForward() const { return lock->transform().forward(); }
    float moveSet() const { return heroAnim->getFloat("MoveSet_ID"); }

    Animator* heroAnim = nullptr;
    LockOn_Target* lock = nullptr;
};

// A is about 5.66 units away (4, 0, 4) and B about 3.61 (-3, 2, 0), so B wins. The first step
// picks the target and leaves the hero facing +z; the second turns it to -x. Its forward y stays 0
// although B stands 2 units higher, because the turn is level.
TEST_F(LockOnTest, TheNearestEnemyIsTakenAndTheHeroTurnsLevelTowardItTheStepAfter) {
    Transform *a = nullptr, *b = nullptr;
    build([&](Scene& s) {
        a = &aiEnemy(s, "A", {4, 0, 4});
        b = &aiEnemy(s, "B", {-3, 2, 0});
    });
    EXPECT_EQ(LockOn_Target::instance, lock);
    step();
    EXPECT_EQ(lock->target.get(), b);
    ASSERT_EQ(lock->Targets.size(), 1u);
    EXPECT_NEAR(heroForward().z, 1, 1e-5f);
    step();
    EXPECT_EQ(lock->target.get(), b);
    EXPECT_NEAR(heroForward().x, -1, 1e-5f);
    EXPECT_NEAR(heroForward().y, 0, 1e-5f);
    // The second step finds B again but must not add it to the list twice.
    EXPECT_EQ(lock->Targets.size(), 1u);
    // Neither of these steps took the target from the candidate list.
    EXPECT_FLOAT_EQ(moveSet(), 0.5f);
}

class LockOnAxes : public LockOnTest, public ::testing::WithParamInterface<const char*> {};

// With A at 5 and B at 8 the lock holds A. B then moves to 2 and the hero is yawed to 30 degrees,
// so a running lock would change both the target and the heading. An axis value of 0.25 is enough
// to keep both as they are; once the axis is back at 0, a single step switches to B.
TEST_P(LockOnAxes, AnyInputFreezesTheLockForThatStep) {
    Transform *a = nullptr, *b = nullptr;
    build([&](Scene& s) {
        a = &aiEnemy(s, "A", {5, 0, 0});
        b = &aiEnemy(s, "B", {0, 0, 8});
    });
    step(2);
    ASSERT_EQ(lock->target.get(), a);
    b->setPosition({0, 0, 2});
    lock->transform().setEulerAngles({0, 30, 0});
    input().setAxis(GetParam(), 0.25f);
    step();
    EXPECT_EQ(lock->target.get(), a);
    EXPECT_NEAR(lock->transform().eulerAngles().y, 30, 1e-3f);
    input().setAxis(GetParam(), 0);
    step();
    EXPECT_EQ(lock->target.get(), b);
}

INSTANTIATE_TEST_SUITE_P(LockOn, LockOnAxes, ::testing::Values("Horizontal", "Vertical", "Mouse X", "Mouse Y"),
                         [](const auto& info) {
                             std::string n = info.param;
                             // Test names may hold only letters, digits and underscores, so "Mouse
                             // X" becomes "MouseX".
                             std::erase(n, ' ');
                             return n;
                         });

// All three stand exactly 3 units away, and the first one created is kept. Three steps are run so
// that a tie passing the lock from one enemy to the next would show.
TEST_F(LockOnTest, OfEquallyNearEnemiesTheFirstFoundWins) {
    Transform* first = nullptr;
    build([&](Scene& s) {
        first = &aiEnemy(s, "First", {3, 0, 0});
        aiEnemy(s, "Second", {-3, 0, 0});
        aiEnemy(s, "Third", {0, 0, -3});
    });
    step(3);
    EXPECT_EQ(lock->target.get(), first);
}

TEST_F(LockOnTest, AFallenEnemyIsNoLongerChosen) {
    Transform *near = nullptr, *far = nullptr;
    build([&](Scene& s) {
        near = &aiEnemy(s, "Near", {2, 0, 0});
        far = &aiEnemy(s, "Far", {6, 0, 0});
    });
    // The dead enemy stays in the scene with its tag and its shorter distance (2 against 6), so
    // isDead alone must rule it out.
    near->entity().getComponent<kit::BrawlerAi>()->isDead = true;
    step(2);
    EXPECT_EQ(lock->target.get(), far);
}

// Both enemies are beyond the range of 10, so a plain search finds nobody and the choice falls to
// the candidate list. A at 12 is given up for C at 11, which also moves to the front of the list.
// With the list emptied, the next step has no source left and clears the target.
TEST_F(LockOnTest, ATargetOutOfRangeGivesWayToTheNearestCandidate) {
    Transform *a = nullptr, *c = nullptr;
    build([&](Scene& s) {
        a = &aiEnemy(s, "A", {0, 0, 12});
        c = &aiEnemy(s, "C", {11, 0, 0});
    });
    lock->target = a;
    lock->Targets = {a, c};
    step();
    EXPECT_EQ(lock->target.get(), c);
    EXPECT_FLOAT_EQ(moveSet(), 1);
    EXPECT_EQ(lock->Targets.front().get(), c);
    lock->Targets.clear();
    step();
    EXPECT_EQ(lock->target.get(), nullptr);
    EXPECT_FLOAT_EQ(moveSet(), 0);
}

// A brawler has no AI controller: the lock alternates every step between it and nothing.
TEST_F(LockOnTest, ALoneBrawlerIsLockedEveryOtherStep) {
    Transform* brawler = nullptr;
    build([&](Scene& s) { brawler = &brawlerEnemy(s, "Brawler", {0, 0, 4}); });
    std::vector<Transform*> seen;
    std::vector<float> moveSets;
    for (int i = 0; i < 4; ++i) {
        step();
        seen.push_back(lock->target.get());
        moveSets.push_back(moveSet());
    }
    EXPECT_EQ(seen, (std::vector<Transform*>{brawler, nullptr, brawler, nullptr}));
    // Finding the brawler leaves the parameter alone, so step 1 still reads 0.5. Step 2 drops it
    // and writes 0. Step 3 locks it again without writing, which is why 0 remains although a
    // target is held.
    EXPECT_EQ(moveSets, (std::vector<float>{0.5f, 0, 0, 0}));
}

TEST_F(LockOnTest, TheBruteIsTheTargetWhileItLivesWhateverIsNearer) {
    Transform *a = nullptr, *brute = nullptr;
    build([&](Scene& s) {
        a = &aiEnemy(s, "A", {2, 0, 0});
        brute = &brawlerEnemy(s, "Brute", {0, 0, -40});
        // Replaces the Enemy tag set by the helper. The brute is reached through vadoTarget, and
        // at 40 units it is far outside the normal range.
        brute->entity().tag = "Vado";
    });
    lock->vadoTarget = brute;
    // Setting vadoTarget is not enough: until the VadoAwake message arrives, the ordinary nearest
    // enemy is taken.
    step(2);
    ASSERT_EQ(lock->target.get(), a);
    lock->entity().sendMessage("VadoAwake");
    step(3);
    EXPECT_EQ(lock->target.get(), brute);
    EXPECT_NEAR(heroForward().z, -1, 1e-5f);
    // After the death message the normal search resumes, although vadoTarget is still set.
    lock->entity().sendMessage("VadoDied");
    step(2);
    EXPECT_EQ(lock->target.get(), a);
}

// While the brute counts as awake its slot takes precedence even when empty: the enemy 2 units
// away is not used as a fallback, and the hero keeps facing +z.
TEST_F(LockOnTest, ABruteAliveWithoutItsTransformLocksNothing) {
    build([&](Scene& s) { aiEnemy(s, "A", {2, 0, 0}); });
    lock->VadoAwake();
    step(2);
    EXPECT_EQ(lock->target.get(), nullptr);
    EXPECT_NEAR(heroForward().z, 1, 1e-5f);
}

// Two of three entries are destroyed, and each call to GetTargetTransform removes one dead entry:
// 3, then 2, then 1. The third call returns C, which stands 30 units away, so the range of 10 does
// not filter this path.
TEST_F(LockOnTest, DestroyedCandidatesArePrunedOnePerPass) {
    Transform *a = nullptr, *b = nullptr, *c = nullptr;
    build([&](Scene& s) {
        a = &aiEnemy(s, "A", {1, 0, 0});
        b = &aiEnemy(s, "B", {2, 0, 0});
        c = &aiEnemy(s, "C", {30, 0, 0});
    });
    lock->LockTarget = false;
    lock->Targets = {a, b, c};
    lock->target = c;
    engine().scene()->destroy(a->entity());
    engine().scene()->destroy(b->entity());
    // Lets the destruction take effect before the list is examined. From here on a and b must not
    // be dereferenced.
    frames(1);
    lock->GetTargetTransform();
    EXPECT_EQ(lock->Targets.size(), 2u);
    lock->GetTargetTransform();
    ASSERT_EQ(lock->Targets.size(), 1u);
    EXPECT_EQ(lock->GetTargetTransform(), c);
    EXPECT_FLOAT_EQ(moveSet(), 1);
}

// The stored target is a handle that stops resolving once its entity is gone, so the next step
// chooses again and finds B at 4 units.
TEST_F(LockOnTest, ADestroyedTargetCountsAsNone) {
    Transform *a = nullptr, *b = nullptr;
    build([&](Scene& s) {
        a = &aiEnemy(s, "A", {1, 0, 0});
        b = &aiEnemy(s, "B", {4, 0, 0});
    });
    step(2);
    ASSERT_EQ(lock->target.get(), a);
    engine().scene()->destroy(a->entity());
    frames(1);
    step();
    EXPECT_EQ(lock->target.get(), b);
}

// The volume feeds the candidates through its own relay, so a switched-off lock-on still hears it.
TEST_F(LockOnTest, AnEnemyEnteringTheVolumeWhileTheLockIsOffBecomesTheTarget) {
    Transform *ai = nullptr, *crate = nullptr;
    build([&](Scene& s) {
        // The volume is a child of the hero and moves with it. Using lock here works because
        // build() assigns it before calling this function.
        Entity& volume = s.createEntity("LockOnVolume", &lock->transform());
        volume.layer = Layers::kSensor;
        volume.addComponent<SphereCollider>(4.0f).setTrigger(true);
        volume.addComponent<LockOnTrigger>();
        // Both bodies start 12 units out, beyond the sphere's radius of 4, so moving them later
        // makes a real entry into the trigger.
        ai = &aiEnemy(s, "Thug", {0, 0, 12});
        ai->entity().addComponent<RigidBody>().setKinematic(true);
        ai->entity().addComponent<CapsuleCollider>(0.35f, 1.8f, Vec3(0, 0.9f, 0));
        Entity& box = s.createEntity("Crate");
        box.transform().setPosition({0, 0, -12});
        box.addComponent<RigidBody>().setKinematic(true);
        box.addComponent<BoxCollider>(Vec3(1));
        crate = &box.transform();
    });
    // With the component off, its own step cannot supply the result, which leaves the trigger as
    // the source of the target.
    lock->setEnabled(false);
    crate->setPosition({0, 0, -2});
    ai->setPosition({0, 0, 3});
    // Gives physics time to report the overlaps. Crate and enemy are both inside by now (2 and 3
    // units), yet the list must hold just the enemy.
    frames(5);
    ASSERT_EQ(lock->Targets.size(), 1u);
    EXPECT_EQ(lock->Targets[0].get(), ai);
    EXPECT_EQ(lock->target.get(), ai);
}

} // namespace
