// The street brawler: detection, chase, back-off and attack choice, stones and the jump attack by
// health band, damage and reactions, death, patrol, its attack states' limbs, and the stones it
// fetches and throws.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "CombatFixture.h"
#include "combat/HitTriggerScript.h"
#include "combat/mObjectHit.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyAttackBehavior.h"
#include "enemies/ThrowStones.h"
#include "enemies/throwAnimManager.h"
#include "platform/character/DamageDealer.h"
#include "platform/physics/SphereCollider.h"

namespace {

using namespace sky;
using combattest::CombatTest;
using combattest::stateAt;

// The parameters the brawler writes, on a controller with one looping state and no transitions.
// Nothing consumes a trigger here, so a fired one stays set and getBool can read it afterwards.
std::shared_ptr<const AnimatorController> brawlerAnimator() {
    auto c = std::make_shared<AnimatorController>("TestBrawler");
    c->addInt("locomotion");
    c->addTrigger("isAttacking");
    c->addInt("AttackID");
    c->addTrigger("pickUpObj");
    c->addBool("isDead");
    c->addInt("ReactionID");
    c->addTrigger("isReacting");
    c->addInt("RecoilID");
    c->addTrigger("TriggerRecoil");
    c->addTrigger("ResetState");
    c->addState("Idle", 1.0f, true);
    return c;
}

// A hit asking for reaction 7 or recoil 3.
kit::DamageRecord hit(int amount) {
    kit::DamageRecord r(amount);
    // Two different ids, neither of them 0, show which one reached the animator; the one not used
    // stays at 0.
    r.reactionId = 7;
    r.recoilId = 3;
    return r;
}

class BrawlerTest : public CombatTest {
protected:
    // The brawler at the origin facing +z, the hero `heroAt`; `configure` runs before either wakes.
    void build(Vec3 heroAt, std::function<void(Scene&, Enemy&)> configure = {}) {
        // The lambda captures by reference, so load has to run it before build returns.
        load([&](Scene& s) {
            Entity& h = s.createEntity("Hero");
            h.tag = "Player";
            h.transform().setPosition(heroAt);
            heroCtl = &h.addComponent<kit::HeroController>();
            Entity& b = s.createEntity("Brawler");
            b.tag = "Enemy";
            anim = &b.addComponent<Animator>(brawlerAnimator());
            // A marker of its own: as the brawler's child it would turn with the brawler.
            Entity& aim = s.createEntity("Aim");
            s.createEntity("Body", &b.transform());
            s.createEntity("Sense", &b.transform());
            brawler = &b.addComponent<Enemy>();
            brawler->PlayerEmptyChild = &aim.transform();
            if (configure) configure(s, *brawler);
        });
    }
    // 1 walks forward, 0 stands and -1 backs away.
    int loc() const { return anim->getInt("locomotion"); }
    // The health bands are set in the physics steps, which the first frame may not have had: the
    // hero comes into reach of an aware brawler only once they ran.
    void awareInReach(float heroZ = 1, float attackDist = 1.5f, float minDist = 0.1f) {
        frames(2);
        brawler->_isAware = true;
        // Written just before the frame that uses them, because choosing an attack overwrites both
        // distances.
        brawler->AttackDist = attackDist;
        brawler->minDistanceFromPlayer = minDist;
        heroTo({0, 0, heroZ});
        frames(1);
    }
    void heroTo(Vec3 p) { heroCtl->transform().setPosition(p); }
    // The tag alone makes it a stone to the brawler; it needs no body or collider.
    Entity& stone(Scene& s, const char* name, Vec3 at) {
        Entity& e = s.createEntity(name);
        e.tag = "stone";
        e.transform().setPosition(at);
        return e;
    }
    kit::HeroController* heroCtl = nullptr;
    Animator* anim = nullptr;
    Enemy* brawler = nullptr;
};

struct DetectCase {
    const char* name;
    float heroZ;
    bool aware;
    int locomotion;
};

class BrawlerDetection : public BrawlerTest, public ::testing::WithParamInterface<DetectCase> {};

// A patrol point off to the side tells patrolling (locomotion 1) from doing nothing.
TEST_P(BrawlerDetection, NoticesInsideTheRadius_DoesNothingOnIt_PatrolsBeyond) {
    const DetectCase& c = GetParam();
    // The hero's distance along +z is all that varies between the rows, and he stands straight
    // ahead, so the field of view plays no part.
    build({0, 0, c.heroZ}, [](Scene& s, Enemy& e) {
        Entity& p = s.createEntity("Point");
        p.transform().setPosition({5, 0, -5});
        e.PertolPoints = {&p.transform()};
    });
    EXPECT_EQ(brawler->_isAware, c.aware);
    EXPECT_EQ(loc(), c.locomotion);
}

// The radius is 10 and excluded on both sides: at exactly 10 the brawler neither notices nor
// patrols. JustInside expects 0 because the first frame only notices; a brawler that is already
// aware walks at once, as the Far row of BrawlerBracket shows.
INSTANTIATE_TEST_SUITE_P(Brawler, BrawlerDetection,
                         ::testing::Values(DetectCase{"JustInside", 9.99f, true, 0}, DetectCase{"OnTheRadius", 10.0f, false, 0},
                                           DetectCase{"JustOutside", 10.01f, false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ConeCase {
    const char* name;
    // Measured from the brawler's facing, +z, and turning toward +x.
    float degrees;
    bool canPatrol;
    bool aware;
    int locomotion;
    // How many times the patrol branch logged; this tells patrolling from merely not seeing the
    // hero.
    int petrollingLines;
};

class BrawlerCone : public BrawlerTest, public ::testing::WithParamInterface<ConeCase> {};

TEST_P(BrawlerCone, SeesOnlyInsideHalfTheFieldOfViewEachSide) {
    const ConeCase& c = GetParam();
    const float a = c.degrees * 3.14159265f / 180.0f;
    // The hero is always 5 units away, well inside the radius, so only the angle decides. At 44
    // degrees he stands at about (3.47, 0, 3.60).
    build({5 * std::sin(a), 0, 5 * std::cos(a)}, [&c](Scene& s, Enemy& e) {
        // 90 degrees in all is 45 to each side: 44 is seen and 46 is not.
        e.FieldOfView = 90;
        e.CanPetrol = c.canPatrol;
        Entity& p = s.createEntity("Point");
        p.transform().setPosition({0, 0, -8});
        e.PertolPoints = {&p.transform()};
    });
    EXPECT_EQ(brawler->_isAware, c.aware);
    EXPECT_EQ(loc(), c.locomotion);
    EXPECT_EQ(logLines("Petrolling"), c.petrollingLines);
}

// The last row has a patrol point too, but CanPetrol is off: it neither walks nor logs, even with
// the hero unseen behind it.
INSTANTIATE_TEST_SUITE_P(Brawler, BrawlerCone,
                         ::testing::Values(ConeCase{"Ahead", 0, true, true, 0, 0}, ConeCase{"InsideTheEdge", 44, true, true, 0, 0},
                                           ConeCase{"OutsideTheEdge", 46, true, false, 1, 1},
                                           ConeCase{"BehindAStandingBrawler", 180, false, false, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The hero is directly behind, at 6 units, and the field of view is left as it comes.
TEST_F(BrawlerTest, TheDefaultFieldOfViewSeesAllAround) {
    build({0, 0, -6});
    EXPECT_TRUE(brawler->_isAware);
}

struct BracketCase {
    const char* name;
    float heroZ;
    int locomotion;
    bool attacking;
    bool aware;
};

class BrawlerBracket : public BrawlerTest, public ::testing::WithParamInterface<BracketCase> {};

TEST_P(BrawlerBracket, ChasesBeyondTheAttackDistanceBacksOffInsideTheMinimumAttacksBetween) {
    const BracketCase& c = GetParam();
    build({0, 0, c.heroZ}, [](Scene&, Enemy& e) {
        // Aware from the start, so the first frame already picks between chase, attack and
        // back-off.
        e._isAware = true;
        e.AttackDist = 1.5f;
        e.minDistanceFromPlayer = 0.7f;
    });
    EXPECT_EQ(loc(), c.locomotion);
    EXPECT_EQ(brawler->canAttackPlayer, c.attacking);
    EXPECT_EQ(anim->getBool("isAttacking"), c.attacking);
    EXPECT_EQ(brawler->_isAware, c.aware);
}

// Both ends of the attack range count as inside: 1.5 and 0.7 attack. Backing off at 0.5 keeps the
// brawler aware, while at 20.5 it forgets the hero and stands.
INSTANTIATE_TEST_SUITE_P(Brawler, BrawlerBracket,
                         ::testing::Values(BracketCase{"Far", 3, 1, false, true}, BracketCase{"AtTheAttackDistance", 1.5f, 0, true, true},
                                           BracketCase{"Between", 1.0f, 0, true, true},
                                           BracketCase{"AtTheMinimum", 0.7f, 0, true, true},
                                           BracketCase{"TooClose", 0.5f, -1, false, true},
                                           BracketCase{"Lost", 20.5f, 0, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The hero is 3 to the side, 4 ahead and 1.2 up. Seen level that is a 3-4-5 triangle, so the
// facing is (0.6, 0, 0.8) with no tilt.
TEST_F(BrawlerTest, TurnsLevelTowardTheHeroAndKeepsTheAimMarkerAtItsOwnHeight) {
    build({3, 1.2f, 4}, [](Scene&, Enemy& e) { e._isAware = true; });
    const Vec3 f = brawler->transform().forward();
    EXPECT_NEAR(f.y, 0, 1e-5f);
    EXPECT_NEAR(f.x, 0.6f, 1e-4f);
    EXPECT_NEAR(f.z, 0.8f, 1e-4f);
    EXPECT_EQ(loc(), 1);
    // The marker takes the hero's x and z but keeps its own height of 0, not his 1.2.
    const Vec3 aim = brawler->PlayerEmptyChild->position();
    EXPECT_NEAR(aim.x, 3, 1e-5f);
    EXPECT_NEAR(aim.y, 0, 1e-5f);
    EXPECT_NEAR(aim.z, 4, 1e-5f);
    // Unlike the turn, the distance counts the height: the root of 26.44, about 5.14 instead of 5.
    EXPECT_NEAR(*brawler->distanceFromPlayer, std::sqrt(9 + 1.44f + 16), 1e-4f);
}

TEST_F(BrawlerTest, PunchesWithTheAttackIdsInRangeEveryAttackDelay) {
    build({0, 0, 0.15f}, [](Scene&, Enemy& e) { e._isAware = true; });
    // Parameter writes are traced from here on; the ids are read back from those lines below.
    anim->traced = true;
    EXPECT_TRUE(brawler->canAttackPlayer);
    // The first choice sets the punching range; the delay stays.
    EXPECT_FLOAT_EQ(brawler->AttackDist, 1.5f);
    EXPECT_FLOAT_EQ(brawler->minDistanceFromPlayer, 0.7f);
    EXPECT_FLOAT_EQ(brawler->AttackDelay, 2);
    // The first choice raised the minimum to 0.7, so at 0.15 the brawler would back off. At 1 the
    // hero is inside the new range and it can go on punching.
    heroTo({0, 0, 1});
    // Just short of the delay of 2 s, the first attack must still be running.
    seconds(1.95);
    EXPECT_TRUE(brawler->canAttackPlayer);
    // A set, since the order of the ids does not matter. Thirty seconds at a delay of 2 give about
    // fifteen choices, enough to meet both punches and to show any other id.
    std::set<int> ids;
    for (int i = 0; i < 15; ++i) seconds(2);
    for (const auto& j : traceLines("anim"))
        if (j["parameter"] == "AttackID") ids.insert(j["value"].get<int>());
    EXPECT_EQ(ids, (std::set<int>{0, 1}));
}

struct BandCase {
    float health;
    bool readyToThrow;
    bool jumpAttack;
};

class BrawlerBands : public BrawlerTest, public ::testing::WithParamInterface<BandCase> {};

TEST_P(BrawlerBands, HealthChoosesTheTactic) {
    const BandCase& c = GetParam();
    // At 30 units the hero is out of notice, so no attack starts and touches the flags while they
    // are read.
    build({0, 0, 30});
    brawler->currentHealth = c.health;
    // The bands are set in the physics steps, so the new health needs frames before the flags
    // follow.
    frames(2);
    EXPECT_EQ(*brawler->isReadyToThrow, c.readyToThrow);
    EXPECT_EQ(*brawler->isJumpAttack, c.jumpAttack);
}

// Both edges belong to the lower band: 50 already throws and 20 already jumps. The two flags are
// not set together in any row.
INSTANTIATE_TEST_SUITE_P(Brawler, BrawlerBands,
                         ::testing::Values(BandCase{51, false, false}, BandCase{50, true, false}, BandCase{21, true, false},
                                           BandCase{20, false, true}, BandCase{5, false, true}));

TEST_F(BrawlerTest, OnlyAJumpAttacksEndClearsTheJumpBand) {
    build({0, 0, 30});
    brawler->currentHealth = 20;
    frames(2);
    // 60 lies above both bands, yet the flag stays. It is latched, not worked out afresh from the
    // health.
    brawler->currentHealth = 60;
    frames(2);
    EXPECT_TRUE(*brawler->isJumpAttack);
}

// The whole errand in order: turn to the stone, reach it, trigger the pick-up, then a frame later
// take it and throw. The Ref empties when the stone is destroyed, which is how the test sees it
// taken.
TEST_F(BrawlerTest, InTheThrowBandFetchesTheNearestStoneAndThrowsIt) {
    Ref<Entity> nearStone;
    build({0, 0, 30}, [&](Scene& s, Enemy& e) {
        // Without patrolling, a walk can only mean that the brawler chases or heads for a stone.
        e.CanPetrol = false;
        e.currentHealth = 40;
        e.entity().addComponent<ThrowStones>();
        // Both stones lie behind the brawler and the hero comes from the front, so facing -z
        // proves that it went for a stone.
        nearStone = &stone(s, "NearStone", {0, 0, -4});
        stone(s, "FarStone", {0, 0, -9});
    });
    ASSERT_TRUE(brawler->throwManager);
    awareInReach();
    EXPECT_TRUE(*brawler->isFoundObject);
    EXPECT_EQ(loc(), 1);
    EXPECT_NEAR(brawler->transform().forward().z, -1, 1e-5f);
    // Heading for a stone it neither loses, chases nor backs off from the hero.
    heroTo({0, 0, 30});
    // At 30 units an aware brawler would otherwise lose the hero; the errand suspends that check.
    frames(2);
    EXPECT_TRUE(brawler->_isAware);
    EXPECT_EQ(loc(), 1);

    // This animator has no walking motion, so the test carries the brawler to 0.8 units from the
    // stone.
    brawler->transform().setPosition({0, 0, -3.2f});
    frames(1);
    EXPECT_TRUE(*brawler->isNearPickableObject);
    EXPECT_TRUE(anim->getBool("pickUpObj"));
    // The pick-up takes two frames: the first fires the trigger, this one removes the stone and
    // starts the throw.
    frames(1);
    EXPECT_FALSE(nearStone);
    EXPECT_TRUE(brawler->canAttackPlayer);
    EXPECT_EQ(anim->getInt("AttackID"), Enemy::kThrowAttack);
    EXPECT_EQ(loc(), 0);
    // The throw brings its own range, 7 to 8 units, and a longer delay of 3 s.
    EXPECT_FLOAT_EQ(brawler->AttackDist, 8);
    EXPECT_FLOAT_EQ(brawler->minDistanceFromPlayer, 7);
    EXPECT_FLOAT_EQ(brawler->AttackDelay, 3);
    // Just past the delay, the end of the throw clears the near flag so that the brawler can look
    // for another stone.
    seconds(3.05);
    EXPECT_FALSE(*brawler->isNearPickableObject);
}

// Picking up the last stone of the street must not turn the throw into a punch.
TEST_F(BrawlerTest, ThrowsTheStoneItPickedUpEvenWhenItWasTheLast) {
    build({0, 0, 30}, [&](Scene& s, Enemy& e) {
        e.CanPetrol = false;
        e.currentHealth = 40;
        e.entity().addComponent<ThrowStones>();
        // Half a unit away, so the stone is within pick-up reach without any walking.
        stone(s, "OnlyStone", {0, 0, -0.5f});
    });
    awareInReach();
    frames(2);
    EXPECT_EQ(anim->getInt("AttackID"), Enemy::kThrowAttack);
    // By now the street has no stone left, and the choice above must still have been the throw.
    EXPECT_TRUE(engine().scene()->findAllWithTag("stone").empty());
}

TEST_F(BrawlerTest, WithoutStonesTheThrowBandPunches) {
    build({0, 0, 30}, [](Scene&, Enemy& e) {
        e.CanPetrol = false;
        e.currentHealth = 40;
        e.entity().addComponent<ThrowStones>();
    });
    awareInReach();
    // A health of 40 asks for a throw, but a search that finds no stone takes the request back.
    // The choice then falls to a punch, id 0 or 1, so the brawler does not stand idle.
    EXPECT_FALSE(*brawler->isReadyToThrow);
    EXPECT_FALSE(*brawler->isFoundObject);
    EXPECT_TRUE(brawler->canAttackPlayer);
    EXPECT_LT(anim->getInt("AttackID"), 2);
}

TEST_F(BrawlerTest, AtTwentyOrLessJumpAttacks) {
    build({0, 0, 30}, [](Scene&, Enemy& e) {
        e.CanPetrol = false;
        e.currentHealth = 20;
    });
    // The wide range of 0 to 5 lets the hero at 2 be attacked before the jump has set its own
    // distances.
    awareInReach(2, 5, 0);
    EXPECT_EQ(anim->getInt("AttackID"), Enemy::kJumpAttack);
    EXPECT_FLOAT_EQ(brawler->AttackDist, 4);
    EXPECT_FLOAT_EQ(brawler->minDistanceFromPlayer, 3);
    EXPECT_FLOAT_EQ(brawler->AttackDelay, 3);
    // The end of the jump clears the band; the next physics step sets it again.
    brawler->currentHealth = 20;
    // 3.5 lies inside the jump's range of 3 to 4, so a second attack can follow the first.
    heroTo({0, 0, 3.5f});
    // 2.9 s is still inside the delay of 3 s. The next 0.2 s goes past it, where one jump ends and
    // the next is chosen.
    seconds(2.9);
    EXPECT_TRUE(brawler->canAttackPlayer);
    seconds(0.2);
    EXPECT_TRUE(*brawler->isJumpAttack);
    EXPECT_EQ(anim->getInt("AttackID"), Enemy::kJumpAttack);
}

TEST_F(BrawlerTest, AnUnawareBrawlerHeadingForAStoneIsNotMadeAware) {
    build({0, 0, 30});
    *brawler->isFoundObject = true;
    // 5 units is well inside the notice radius; only the flag for a found stone holds the brawler
    // back.
    heroTo({0, 0, 5});
    frames(2);
    EXPECT_FALSE(brawler->_isAware);
}

// ---- damage --------------------------------------------------------------------------------------

struct DamageCase {
    const char* name;
    // Delivers the blow. The rows differ in the way in: either form of TakeDamage, the kit's
    // delivery or OnHit.
    std::function<void(Enemy&)> hit;
    float health;
    bool aware;
    const char* trigger;   // fired reaction trigger, or null
    int reactionId;
    int recoilId;
    // The exact log lines in order, which show the path the blow took through the code.
    std::vector<std::string> lines;
};

class BrawlerDamage : public BrawlerTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(BrawlerDamage, TakesHealthAndPlaysTheReactionTheRecordAsksFor) {
    const DamageCase& c = GetParam();
    build({0, 0, 30});
    // Drops what loading logged, so that only the blow's own lines are compared.
    engine().trace.clearMemory();
    c.hit(*brawler);
    EXPECT_FLOAT_EQ(brawler->currentHealth, c.health);
    // The hero is 30 units away, so awareness can only come from the blow itself.
    EXPECT_EQ(brawler->_isAware, c.aware);
    for (const char* t : {"isReacting", "TriggerRecoil"})
        EXPECT_EQ(anim->getBool(t), c.trigger && std::string(c.trigger) == t) << t;
    // A reset goes out together with either kind of reaction, and not without one.
    EXPECT_EQ(anim->getBool("ResetState"), c.trigger != nullptr);
    EXPECT_EQ(anim->getInt("ReactionID"), c.reactionId);
    EXPECT_EQ(anim->getInt("RecoilID"), c.recoilId);
    std::vector<std::string> lines;
    for (const auto& j : traceLines("log")) lines.push_back(j["message"]);
    EXPECT_EQ(lines, c.lines);
}

// The second argument picks the reaction (true) or the recoil (false); the one-argument form
// reacts. The kit's delivery logs the same lines as the two-argument form, so it arrives there. A
// shielded brawler keeps its health and does not react, but still becomes aware. OnHit takes a
// fixed 10 and neither wakes, reacts nor logs.
INSTANTIATE_TEST_SUITE_P(
    Brawler, BrawlerDamage,
    ::testing::Values(
        DamageCase{"WithReaction", [](Enemy& e) { e.TakeDamage(hit(30), true); }, 70, true, "isReacting", 7, 0,
                   {"inoutDemage", "inDemage", "if"}},
        DamageCase{"WithRecoil", [](Enemy& e) { e.TakeDamage(hit(30), false); }, 70, true, "TriggerRecoil", 0, 3,
                   {"inoutDemage", "inDemage", "else"}},
        DamageCase{"OneArgument", [](Enemy& e) { e.TakeDamage(hit(30)); }, 70, true, "isReacting", 7, 0,
                   {"inDemage", "inDemage", "if"}},
        DamageCase{"ThroughTheKitsDelivery", [](Enemy& e) { kit::DamageDealer::deliver(e.entity(), hit(15), true); },
                   85, true, "isReacting", 7, 0, {"inoutDemage", "inDemage", "if"}},
        DamageCase{"Shielded",
                   [](Enemy& e) {
                       e.canTakeDamage = false;
                       e.TakeDamage(hit(30), true);
                   },
                   100, true, nullptr, 0, 0, {"inoutDemage"}},
        DamageCase{"ShieldedOneArgument",
                   [](Enemy& e) {
                       e.canTakeDamage = false;
                       e.TakeDamage(hit(30));
                   },
                   100, true, nullptr, 0, 0, {"inDemage"}},
        DamageCase{"FixedHit", [](Enemy& e) { e.OnHit(); }, 90, false, nullptr, 0, 0, {}},
        DamageCase{"FixedHitShielded",
                   [](Enemy& e) {
                       e.canTakeDamage = false;
                       e.OnHit();
                   },
                   100, false, nullptr, 0, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BrawlerTest, WithoutAnAnimatorDamageStillCounts) {
    build({0, 0, 30});
    // With the animator switched off the blow still takes its 25, but no trigger may be set on it.
    anim->setEnabled(false);
    brawler->TakeDamage(hit(25), true);
    EXPECT_FLOAT_EQ(brawler->currentHealth, 75);
    EXPECT_FALSE(anim->getBool("isReacting"));
}

// The blow marks the brawler dead at once, but the event waits for the next frame, so listeners do
// not run inside TakeDamage.
TEST_F(BrawlerTest, DiesOnceAndRaisesItsEventOnceTheFrameAfter) {
    int deaths = 0;
    build({0, 0, 1}, [&deaths](Scene&, Enemy& e) { e.onDeath.bindFunction([&deaths] { ++deaths; }); });
    brawler->TakeDamage(hit(100), true);
    EXPECT_TRUE(brawler->_isDead);
    EXPECT_TRUE(anim->getBool("isDead"));
    EXPECT_TRUE(anim->getBool("isReacting"));   // the killing blow reacts too
    EXPECT_EQ(deaths, 0);
    frames(1);
    EXPECT_EQ(deaths, 1);
    brawler->TakeDamage(hit(10), true);
    brawler->OnHit();
    // 5 is a value the brawler does not write. If it is still there five frames later, with the
    // hero 1 unit away, the dead brawler has stopped steering.
    anim->setInt("locomotion", 5);
    frames(5);
    EXPECT_EQ(deaths, 1);
    EXPECT_FLOAT_EQ(brawler->currentHealth, 0);
    EXPECT_EQ(loc(), 5);
}

TEST_F(BrawlerTest, HealthChangesAreTraced) {
    build({0, 0, 30});
    brawler->TakeDamage(hit(30), true);
    brawler->OnHit();
    brawler->currentHealth = 42;   // a script's own write shows at the next step
    frames(2);
    std::vector<double> values;
    for (const auto& j : traceLines("health")) {
        EXPECT_EQ(j["object"], "Brawler");
        values.push_back(j["value"]);
    }
    // 100 less 30 is 70, less OnHit's 10 is 60, then the value written directly. One line for each
    // change and none for steps without one.
    EXPECT_EQ(values, (std::vector<double>{70, 60, 42}));
}

// The hero counts as down through either source: the shared health at or below zero, or his
// controller's own flag. Each row sets just one of them.
struct HeroDownCase {
    const char* name;
    float sharedHealth;
    bool heroDead;
};

class BrawlerHeroDown : public BrawlerTest, public ::testing::WithParamInterface<HeroDownCase> {};

TEST_P(BrawlerHeroDown, StandsStillAndIgnoresTheHero) {
    const HeroDownCase& c = GetParam();
    build({0, 0, 1}, [&c, this](Scene&, Enemy&) {
        GameConstant::PlayerHealth = c.sharedHealth;
        heroCtl->isDead = c.heroDead;
    });
    // Starts from walking, so that the 0 below is something the brawler wrote and not the default.
    anim->setInt("locomotion", 1);
    frames(2);
    EXPECT_EQ(loc(), 0);
    EXPECT_FALSE(brawler->_isAware);
    EXPECT_FALSE(brawler->canAttackPlayer);
}

INSTANTIATE_TEST_SUITE_P(Brawler, BrawlerHeroDown,
                         ::testing::Values(HeroDownCase{"SharedHealthAtZero", 0, false}, HeroDownCase{"SharedHealthBelowZero", -5, false},
                                           HeroDownCase{"HeroControllerDead", 100, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BrawlerTest, PatrolsItsPointsInALoop) {
    std::vector<Entity*> points;
    build({0, 0, 40}, [&points](Scene& s, Enemy& e) {
        for (Vec3 p : {Vec3(0, 0, 4), Vec3(4, 0, 4), Vec3(4, 0, 0)}) {
            Entity& point = s.createEntity("Point");
            point.transform().setPosition(p);
            e.PertolPoints.emplace_back(&point.transform());
            // Kept in the same order as PertolPoints, so currentPoint can index both.
            points.push_back(&point);
        }
    });
    EXPECT_EQ(loc(), 1);
    EXPECT_EQ(brawler->currentPoint, 0);
    // Arriving at the current point moves the index on: 0 to 1, 1 to 2, and from the last back to
    // 0.
    for (int expected : {1, 2, 0}) {
        // 0.1 from the point counts as arrived; it need not be hit exactly.
        brawler->transform().setPosition(points[static_cast<size_t>(brawler->currentPoint)]->transform().position() + Vec3(0.1f, 0, 0));
        frames(1);
        EXPECT_EQ(brawler->currentPoint, expected);
    }
    EXPECT_EQ(loc(), 1);
}

TEST_F(BrawlerTest, WithOnePointKeepsWalkingAtIt_WithNoneStands) {
    build({0, 0, 40}, [](Scene& s, Enemy& e) {
        Entity& point = s.createEntity("Point");
        // The brawler is already at its only point. The index wraps from 0 to 0, and it goes on
        // walking.
        point.transform().setPosition({0, 0, 0.1f});
        e.PertolPoints = {&point.transform()};
    });
    frames(3);
    EXPECT_EQ(loc(), 1);
    EXPECT_EQ(brawler->currentPoint, 0);
    // Emptied while patrolling, with currentPoint still 0. The brawler must stand and not read an
    // entry that is gone.
    brawler->PertolPoints.clear();
    frames(1);
    EXPECT_EQ(loc(), 0);
}

// An attack routine dies with its object; its flag must not keep the brawler from attacking.
TEST_F(BrawlerTest, SwitchedOffMidAttackItAttacksAgainWhenBack) {
    build({0, 0, 1}, [](Scene&, Enemy& e) {
        e._isAware = true;
        e.AttackDist = 1.5f;
    });
    ASSERT_TRUE(brawler->canAttackPlayer);
    // Switching the object off ends the attack routine before it can clear its own flag.
    brawler->entity().setActive(false);
    frames(1);
    brawler->entity().setActive(true);
    // The first attack's trigger is still set, as nothing consumes it here. Once it is cleared,
    // finding it set again proves a new attack.
    anim->resetTrigger("isAttacking");
    frames(1);
    EXPECT_TRUE(brawler->attacking());
    EXPECT_TRUE(anim->getBool("isAttacking"));
}

// ---- the attack states' limbs ----------------------------------------------------------------------

class BrawlerLimbTest : public BrawlerTest {
protected:
    // The body and the ground are only for tests that need real contact; the others drive the
    // attack hook by hand.
    void buildWithLimbs(Vec3 heroAt, bool heroBody = false) {
        build(heroAt, [this, heroBody](Scene& s, Enemy& e) {
            if (heroBody) {
                ground(s);
                Entity& h = heroCtl->entity();
                auto& body = h.addComponent<RigidBody>();
                body.setMass(70);
                body.setFreezeRotation(true);
                // Centred at 0.9 with a height of 1.8, the capsule stands with its foot at the
                // hero's origin.
                h.addComponent<CapsuleCollider>(0.35f, 1.8f, Vec3(0, 0.9f, 0));
            }
            auto& kinematic = e.entity().addComponent<RigidBody>();
            // Kinematic, so gravity and contacts do not move the brawler.
            kinematic.setKinematic(true);
            for (const char* name : {"LeftFist", "RightFist", "Foot"}) {
                Entity& limb = s.createEntity(name, &e.transform());
                // The three limbs share one spot at chest height, so a test can pick any of them
                // by index: 0 left fist, 1 right fist, 2 foot.
                limb.transform().setLocalPosition({0, 1.3f, 0.7f});
                auto& c = limb.addComponent<SphereCollider>(0.3f);
                // A trigger reports the touch without pushing the hero away.
                c.setTrigger(true);
                limb.addComponent<HitTriggerScript>();
                e.bodyColliders.EnemyColliders.emplace_back(&c);
            }
        });
    }
    Collider& limb(int i) { return *brawler->bodyColliders.EnemyColliders[static_cast<size_t>(i)]; }
    // The attack state's behaviour on its own, so that a test can call enter, update and exit
    // itself. The limbs are indexes into EnemyColliders.
    EnemyAttackBehavior punch(std::vector<int> limbs, int amount = 12) {
        EnemyAttackBehavior hook;
        hook.damage = kit::DamageRecord(amount);
        hook.BodyColliders.ColliderToOn = std::move(limbs);
        hook.AttackDistance = 1;
        return hook;
    }
};

TEST_F(BrawlerLimbTest, LimbsRestSwitchedOffAndTheirCountIsShared) {
    buildWithLimbs({0, 0, 30});
    // The setup leaves the colliders on; it is the brawler's start that switches them off.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(limb(i).enabled());
    EXPECT_EQ(GameConstant::ColliderLenght, 3);
}

TEST_F(BrawlerLimbTest, AnAttackStateSwitchesItsLimbsOnWithAFreshRecordForItsLength) {
    buildWithLimbs({0, 0, 30});
    // 5 and -1 name no limb and must be skipped without disturbing 0 and 2.
    EnemyAttackBehavior hook = punch({0, 2, 5, -1});
    hook.onStateEnter(*anim, stateAt(0, 1));
    EXPECT_EQ(hook.AIScript.get(), brawler);
    EXPECT_TRUE(limb(0).enabled());
    EXPECT_FALSE(limb(1).enabled());
    EXPECT_TRUE(limb(2).enabled());
    EXPECT_EQ(limb(2).entity().getComponent<HitTriggerScript>()->damage.damageValue, 12);
    // Changing the hook's record after entry must not reach the limb, which holds a copy of its
    // own.
    hook.damage.damageValue = 99;
    EXPECT_EQ(limb(0).entity().getComponent<HitTriggerScript>()->damage.damageValue, 12);
    // Leaving the state switches the limbs off and lets go of the brawler, so the hook keeps no
    // link between attacks.
    hook.onStateExit(*anim, stateAt(1, 1));
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(limb(i).enabled());
    EXPECT_FALSE(hook.AIScript);
}

// The shared count belongs to the brawler that started last; the brawler's own list bounds too.
TEST_F(BrawlerLimbTest, LimbIndexesStayBelowBothTheSharedCountAndTheBrawlersOwn) {
    buildWithLimbs({0, 0, 30});
    EnemyAttackBehavior hook = punch({0, 1, 2, 3});
    // With a shared count of 2, index 2 is refused although this brawler has three limbs.
    GameConstant::ColliderLenght = 2;
    hook.onStateEnter(*anim, stateAt(0, 1));
    EXPECT_TRUE(limb(1).enabled());
    EXPECT_FALSE(limb(2).enabled());
    hook.onStateExit(*anim, stateAt(1, 1));
    // Now the shared count would allow index 3, but the brawler's list ends at 2, so its own size
    // must stop the access.
    GameConstant::ColliderLenght = 6;
    hook.onStateEnter(*anim, stateAt(0, 1));
    EXPECT_TRUE(limb(2).enabled());
    hook.onStateExit(*anim, stateAt(1, 1));
}

// The hook's AttackDistance is 1: at 2 the brawler steps in, at 0.5 and at exactly 1 it stands. No
// frame runs in between, so the distances written here are not overwritten by the brawler's own
// measuring.
TEST_F(BrawlerLimbTest, StepsInDuringTheSwingWhileTheHeroIsOutOfReach) {
    buildWithLimbs({0, 0, 30});
    EnemyAttackBehavior hook = punch({0});
    *brawler->distanceFromPlayer = 2;
    hook.onStateEnter(*anim, stateAt(0, 1));
    EXPECT_EQ(loc(), 1);
    *brawler->distanceFromPlayer = 0.5f;
    hook.onStateUpdate(*anim, stateAt(0.3f, 1));
    EXPECT_EQ(loc(), 0);
    *brawler->distanceFromPlayer = 1;
    hook.onStateUpdate(*anim, stateAt(0.4f, 1));
    EXPECT_EQ(loc(), 0);
}

TEST_F(BrawlerLimbTest, ASwitchedOnFistTouchingTheHeroTakesItsAmountOnce) {
    buildWithLimbs({0, 0, 30}, true);
    brawler->_isAware = false;
    brawler->CanPetrol = false;
    // The fist reaches from z = 0.4 to 1.0 and the hero's capsule begins at 0.65, so they overlap
    // as soon as he stands here.
    heroTo({0, 0, 1.0f});
    // The limbs are still off during these frames. The single health line checked below shows that
    // this contact did not hurt.
    frames(3);
    EnemyAttackBehavior hook = punch({1});
    hook.onStateEnter(*anim, stateAt(0, 1));
    // The overlap lasts for many physics steps, yet the record may be delivered only once: 100
    // less 12 is 88.
    seconds(0.3);
    EXPECT_FLOAT_EQ(heroCtl->currentHealth, 88);
    auto health = traceLines("health");
    ASSERT_EQ(health.size(), 1u);
    EXPECT_EQ(health[0]["object"], "Hero");
    EXPECT_EQ(health[0]["value"], 88.0);
    hook.onStateExit(*anim, stateAt(1, 1));
}

// ---- stones ----------------------------------------------------------------------------------------

class StoneTest : public BrawlerTest {
protected:
    // A brawler with an empty hand and a rock template. The optional callback adds a test's own
    // stones once the thrower is set up.
    void buildThrower(std::function<void(Scene&)> more = {}) {
        build({0, 0, 9}, [this, more](Scene& s, Enemy& e) {
            e.CanPetrol = false;
            Entity& hand = s.createEntity("Hand", &e.transform());
            hand.transform().setLocalPosition({0.3f, 1.6f, 0.6f});
            Entity& rock = s.createTemplate("Rock");
            rock.addComponent<RigidBody>().setMass(2);
            rock.addComponent<SphereCollider>(0.15f);
            thrower = &e.entity().addComponent<ThrowStones>();
            thrower->guide = &hand.transform();
            thrower->rock = &rock;
            if (more) more(s);
        });
    }
    ThrowStones* thrower = nullptr;
};

// Far is 6 away, First and Twin both 3. Hidden is nearest at 1 but inactive, so it must be passed
// over. Of the two equals, the one created first wins.
TEST_F(StoneTest, TheNearestLooseStoneIsFound_TheFirstOfEquals) {
    Entity *first = nullptr, *twin = nullptr, *hidden = nullptr;
    buildThrower([&](Scene& s) {
        stone(s, "Far", {0, 0, -6});
        first = &stone(s, "First", {3, 0, 0});
        twin = &stone(s, "Twin", {-3, 0, 0});
        hidden = &stone(s, "Hidden", {1, 0, 0});
        hidden->setActive(false);
    });
    EXPECT_EQ(thrower->lookForNearestPickableObject(), &first->transform());
    engine().scene()->destroy(*first);
    // The destroyed stone is gone from the search after a frame.
    frames(1);
    EXPECT_EQ(thrower->lookForNearestPickableObject(), &twin->transform());
    for (Entity* e : engine().scene()->findAllWithTag("stone")) engine().scene()->destroy(*e);
    frames(1);
    EXPECT_EQ(thrower->lookForNearestPickableObject(), nullptr);
}

TEST_F(StoneTest, ARockIsHeldInTheHandThenThrownAlongTheThrowersFacing) {
    buildThrower();
    thrower->pickUpRock();
    ASSERT_TRUE(thrower->ball);
    // A reference of its own, because the throw empties thrower->ball while the rock flies on.
    Entity& held = *thrower->ball;
    EXPECT_FALSE(thrower->canHold);
    EXPECT_EQ(held.transform().parent(), thrower->guide.get());
    // While held, the rock is kinematic and a trigger: it neither falls out of the hand nor pushes
    // anyone. The throw undoes both.
    EXPECT_TRUE(held.getComponent<RigidBody>()->isKinematic());
    EXPECT_TRUE(held.getComponent<SphereCollider>()->isTrigger());
    // The thrower moves and the rock has to follow the hand.
    brawler->transform().setPosition({0, 0, 1});
    frames(2);
    EXPECT_NEAR(math::distance(held.transform().position(), thrower->guide->position()), 0, 1e-4f);

    // The flag is static and so shared by every thrower. It is cleared after one frame, or the
    // next rock would leave the hand at once.
    ThrowStones::throwNow = true;
    frames(1);
    ThrowStones::throwNow = false;
    const Ref<Entity> thrown(&held);
    EXPECT_FALSE(thrower->ball);
    EXPECT_TRUE(thrower->canHold);
    EXPECT_EQ(held.transform().parent(), nullptr);
    EXPECT_FALSE(held.getComponent<RigidBody>()->isKinematic());
    EXPECT_FALSE(held.getComponent<SphereCollider>()->isTrigger());
    EXPECT_GT(held.getComponent<RigidBody>()->velocity().z, 9.0f);
    // A thrown rock removes itself after its lifetime; the Ref empties when it does.
    seconds(thrower->rockLifetime + 0.1f);
    EXPECT_FALSE(thrown);
}

TEST_F(StoneTest, WithoutARockTemplateNothingIsThrown) {
    buildThrower();
    thrower->rock = nullptr;
    thrower->pickUpRock();
    // The second try shows that the warning comes once, not with each throw, and that the hand
    // stays free.
    thrower->pickUpRock();
    EXPECT_FALSE(thrower->ball);
    EXPECT_TRUE(thrower->canHold);
    int warnings = 0;
    for (const auto& j : traceLines("log"))
        if (j["message"].get<std::string>().find("no rock template") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
}

TEST_F(StoneTest, TheThrowStateMakesTheRockOnEntryAndReleasesItEarly) {
    buildThrower();
    throwAnimManager hook;
    hook.onStateEnter(*anim, stateAt(0, 1.2f));
    EXPECT_EQ(hook.throwManager.get(), thrower);
    EXPECT_TRUE(thrower->ball);
    hook.onStateUpdate(*anim, stateAt(0.07f, 1.2f));   // 0.058 of the length
    EXPECT_FALSE(ThrowStones::throwNow);
    // The release lies between these two updates: 0.07 of 1.2 is 0.058 of the length, 0.08 is
    // 0.067.
    hook.onStateUpdate(*anim, stateAt(0.08f, 1.2f));
    EXPECT_TRUE(ThrowStones::throwNow);
    EXPECT_TRUE(hook.once);
    // The hook only raises the flag; the thrower lets go in its own update a frame later.
    frames(1);
    EXPECT_FALSE(thrower->ball);
    hook.onStateExit(*anim, stateAt(1, 1.2f));
    // Leaving the state resets both flags, so the next throw starts with the rock held.
    EXPECT_FALSE(ThrowStones::throwNow);
    EXPECT_FALSE(hook.once);
}

// The flying rock on its own, without a brawler: the test places it by hand and watches the hero's
// health.
class ThrownObjectTest : public CombatTest {
protected:
    void build(float distance, bool withHitPoint = true) {
        load([&](Scene& s) {
            auto c = std::make_shared<AnimatorController>("Hurt");
            c->addInt("ReactionID");
            c->addTrigger("TriggerReaction");
            c->addState("Idle", 1.0f, true);
            Entity& h = s.createEntity("Hero");
            h.tag = "Player";
            h.addComponent<Animator>(c);
            heroCtl = &h.addComponent<kit::HeroController>();
            if (withHitPoint) {
                Entity& point = s.createEntity("HitPoint", &h.transform());
                point.tag = "hitParticle";
                point.transform().setLocalPosition({0, 1.2f, 0});
            }
            Entity& effect = s.createTemplate("Spark");
            // The tag lets a test count the copies made of the effect; the template itself is not
            // among them.
            effect.tag = "Spark";
            Entity& rock = s.createEntity("Rock");
            // Three units farther than asked, so the rock is out of reach while the scene starts.
            rock.transform().setPosition({0, 1.2f, distance + 3});
            hitter = &rock.addComponent<mObjectHit>();
            hitter->damage = kit::DamageRecord(15);
            hitter->hitParticle = &effect;
        });
    }
    void flyTo(float distance) {
        // At the hit point's height of 1.2, so the distance is simply the z value.
        hitter->transform().setPosition({0, 1.2f, distance});
        frames(2);
    }
    kit::HeroController* heroCtl = nullptr;
    mObjectHit* hitter = nullptr;
};

TEST_F(ThrownObjectTest, HurtsTheHeroOnceWhenItPassesWithinTwoUnits) {
    build(5);
    // The limit itself does not count: 2.0 leaves the hero unhurt, 1.9 takes 15.
    flyTo(2.0f);
    EXPECT_FLOAT_EQ(heroCtl->currentHealth, 100);
    flyTo(1.9f);
    EXPECT_FLOAT_EQ(heroCtl->currentHealth, 85);
    EXPECT_TRUE(heroCtl->animator()->getBool("TriggerReaction"));
    EXPECT_EQ(engine().scene()->findAllWithTag("Spark").size(), 1u);
    // Closer still, and for several more frames, but the rock has already spent its one hit.
    flyTo(0.5f);
    frames(5);
    EXPECT_FLOAT_EQ(heroCtl->currentHealth, 85);
}

TEST_F(ThrownObjectTest, WithoutAHitPointItAimsAtTheHero) {
    build(5, false);
    EXPECT_EQ(hitter->instantiatePoint.get(), &heroCtl->entity());
    EXPECT_TRUE(logContains("no object tagged \"hitParticle\""));
    // The aim is now the hero's own origin on the ground, so the rock comes in at height 0, 1.5
    // away.
    hitter->transform().setPosition({0, 0, 1.5f});
    frames(2);
    EXPECT_FLOAT_EQ(heroCtl->currentHealth, 85);
}

} // namespace
