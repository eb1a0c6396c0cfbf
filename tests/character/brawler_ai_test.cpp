// The melee AI controller: target search, states, patrols, damage, recovery, death, its attacks on
// the hero and the extension points the game builds on.
#include "KitFixture.h"

#include <vector>

#include "content/SandboxScene.h"
#include "platform/animation/Animator.h"
#include "platform/character/DeathRelay.h"
#include "platform/character/HealthPool.h"
#include "platform/character/ProximitySensor.h"
#include "platform/character/WaypointArea.h"
#include "platform/navigation/NavAgent.h"

namespace kittest {
namespace {

using sky::Entity;
using sky::Vec3;
using sky::kit::AiState;
using sky::kit::BrawlerAi;

// Several tests here load no ground, so brain() gives the AI a kinematic body, which gravity does
// not pull down. The tests that need this AI to cover a distance add the ground and a NavAgent
// themselves.
class BrawlerAiTest : public KitTest {
protected:
    // An AI at `at` with a kinematic body; with `sensor` its targets come from a sensor child.
    static BrawlerAi& brain(sky::Scene& s, const Vec3& at, bool sensor) {
        Entity& e = s.createEntity("Thug");
        e.tag = "Enemy";
        e.transform().setPosition(at);
        e.addComponent<sky::RigidBody>().setKinematic(true);
        e.addComponent<sky::CapsuleCollider>(0.35f, 1.8f, Vec3(0, 0.9f, 0));
        if (sensor) {
            Entity& child = s.createEntity("Sensor", &e.transform());
            child.addComponent<sky::kit::ProximitySensor>();
        }
        auto& ai = e.addComponent<BrawlerAi>();
        // The tests place their targets around these 10 m: 5, 6 and 8 m lie inside, 10.5, 25 and
        // 30 m outside.
        ai.maxDetectDistance = 10;
        return ai;
    }
    static Entity& candidate(sky::Scene& s, const std::string& name, const std::string& tag, const Vec3& at) {
        Entity& e = s.createEntity(name);
        e.tag = tag;
        e.transform().setPosition(at);
        // A candidate gets a collider but no health component; a test that wants a dead one adds
        // the pool itself.
        e.addComponent<sky::BoxCollider>(Vec3(0.6f, 1.8f, 0.6f));
        return e;
    }
};

TEST_F(BrawlerAiTest, TheTargetSearchPicksTheNearestLiveTaggedTargetInsideTheDetectionDistance) {
    // Both sources of targets have to obey the same rules, so one layout runs twice. load() builds
    // it anew in each pass and the pointers are assigned again.
    for (bool withSensor : {true, false}) {
        SCOPED_TRACE(withSensor ? "from the sensor" : "from the tag search");
        BrawlerAi* ai = nullptr;
        Entity *far = nullptr, *mid = nullptr, *dead = nullptr, *untagged = nullptr, *hidden = nullptr, *outside = nullptr;
        load([&](sky::Scene& s) {
            ai = &brain(s, {0, 0, 0}, withSensor);
            // Mid at 6 m has to beat Far at 8 m. The dead, untagged and hidden candidates stand at
            // 3, 2 and 2 m, so a search that lacked one of those filters would pick the wrong
            // entity.
            mid = &candidate(s, "Mid", "Player", {0, 0, 6});
            far = &candidate(s, "Far", "Player", {8, 0, 0});
            dead = &candidate(s, "Dead", "Player", {0, 0, -3});
            dead->addComponent<sky::kit::HealthPool>().isDead = true;
            untagged = &candidate(s, "Bystander", "Civilian", {2, 0, 0});
            hidden = &candidate(s, "Hidden", "Player", {-2, 0, 0});
            hidden->setActive(false);
            outside = &candidate(s, "Outside", "Player", {0, 0, 10.5f});
        });
        seconds(0.5);
        // Fatal on failure, because the next line goes through currentTarget.
        ASSERT_TRUE(ai->hasTarget());
        EXPECT_EQ(&ai->currentTarget->entity(), mid);

        // A wanted target coming nearer takes over at the next search.
        far->transform().setPosition({3, 0, 0});
        // Far is now 3 m away against Mid's 6 m. Mid is still a valid target, so the switch shows
        // that the search keeps comparing while the AI already has one.
        seconds(0.3);
        EXPECT_EQ(&ai->currentTarget->entity(), far);
        // Nearer than both but never chosen: dead, untagged, switched off, or beyond the distance.
        for (Entity* never : {dead, untagged, hidden, outside}) EXPECT_NE(&ai->currentTarget->entity(), never);
    }
}

TEST_F(BrawlerAiTest, TheStateGoesFromIdleToChaseAndBackAsTheTargetComesAndGoes) {
    BrawlerAi* ai = nullptr;
    Entity* hero = nullptr;
    load([&](sky::Scene& s) {
        ai = &brain(s, {0, 0, 0}, true);
        hero = &candidate(s, "Hero", "Player", {0, 0, 25});
    });
    std::vector<AiState> seen;
    auto watch = [&](double secs) {
        for (int i = 0; i < static_cast<int>(secs * 60); ++i) {
            frames(1);
            // Stores changes of state, not frames: sixty frames of Idle leave one entry, while a
            // wrong state that lasts a single frame still gets into the list and fails the
            // comparison at the end.
            if (seen.empty() || seen.back() != ai->currentState) seen.push_back(ai->currentState);
        }
    };
    watch(1);
    hero->transform().setPosition({0, 0, 5});
    watch(1);
    EXPECT_TRUE(ai->hasTarget());
    hero->transform().setPosition({0, 0, 30});
    watch(1);
    EXPECT_FALSE(ai->hasTarget());
    // Idle with the hero at 25 m, Chase at 5 m, Idle again at 30 m, with no other state in
    // between.
    EXPECT_EQ(seen, (std::vector<AiState>{AiState::Idle, AiState::Chase, AiState::Idle}));
}

TEST_F(BrawlerAiTest, AWaypointAreaMakesItPatrolAndItWalksTheWaypointsInTurn) {
    BrawlerAi* ai = nullptr;
    sky::kit::WaypointArea* area = nullptr;
    load([&](sky::Scene& s) {
        ground(s);
        Entity& a = s.createEntity("Area");
        area = &a.addComponent<sky::kit::WaypointArea>();
        area->waitAtWaypoint = 0.2f;
        for (const Vec3& p : {Vec3(4, 0, 0), Vec3(4, 0, 4), Vec3(0, 0, 4)}) {
            Entity& w = s.createEntity("W", &a.transform());
            w.transform().setPosition(p);
        }
        ai = &brain(s, {0, 0, 0}, true);
        ai->entity().addComponent<sky::NavAgent>();
        ai->waypointArea = area;
    });
    frames(2);
    EXPECT_EQ(ai->currentState, AiState::PatrolWaypoints);
    std::vector<int> visited;
    // Up to 15 s at 60 frames a second. Reaching the fourth entry takes about 17.7 m of walking
    // (three legs of 4 m and the 5.7 m diagonal back) and three waits of 0.2 s, so a slower walk
    // or longer waits need a larger limit.
    for (int i = 0; i < 60 * 15; ++i) {
        frames(1);
        const auto points = area->points();
        // The points are at least 4 m apart, so the 0.7 m radius matches one of them at a time.
        // Comparing with the last entry keeps a wait at a point from being recorded in every
        // frame.
        for (int w = 0; w < 3; ++w)
            if (sky::math::distance(sky::math::flat(ai->transform().position()), points[w]->position()) < 0.7f &&
                (visited.empty() || visited.back() != w))
                visited.push_back(w);
    }
    // Fatal on failure, since the next line reads up to begin() + 4.
    ASSERT_GE(visited.size(), 4u);
    // The fourth entry is the first point again, which proves that the round starts over after the
    // last one.
    EXPECT_EQ(std::vector<int>(visited.begin(), visited.begin() + 4), (std::vector<int>{0, 1, 2, 0}));
}

TEST_F(BrawlerAiTest, SubPointPatrolIsChosenOnlyWhenAskedForAndTheAreaHasSubPoints) {
    struct Case {
        bool ask;
        bool subPoints;
        AiState expected;
    };
    const Case cases[] = {{false, true, AiState::PatrolWaypoints},
                          {true, false, AiState::PatrolWaypoints},
                          {true, true, AiState::PatrolSubPoints}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ask " << c.ask << " sub-points " << c.subPoints);
        BrawlerAi* ai = nullptr;
        load([&](sky::Scene& s) {
            Entity& a = s.createEntity("Area");
            auto& area = a.addComponent<sky::kit::WaypointArea>();
            Entity& w = s.createEntity("W", &a.transform());
            // A sub-point is a child of a waypoint, which is itself a child of the area.
            if (c.subPoints) s.createEntity("Sub", &w.transform());
            ai = &brain(s, {0, 0, 0}, false);
            ai->waypointArea = &area;
            ai->patrolSubPoints = c.ask;
        });
        frames(2);
        EXPECT_EQ(ai->currentState, c.expected);
    }
}

TEST_F(BrawlerAiTest, DamageCallsTheFeedbackHookAfterTheHealthDropsAndTurnsTheAiOnItsAttacker) {
    BrawlerAi* ai = nullptr;
    Entity* attacker = nullptr;
    load([&](sky::Scene& s) {
        ai = &brain(s, {0, 0, 0}, false);
        // No entity carries this tag, and the attacker stands 20 m off, beyond the detection
        // distance. The AI can therefore learn of it from the damage record alone, not from its
        // own search.
        ai->tagsToDetect = {"Nobody"};
        attacker = &candidate(s, "Attacker", "Player", {0, 0, 20});
    });
    frames(2);
    float healthSeen = -1;
    Vec3 where(0);
    // The hook is static and captures this test's locals by reference. The fixture's clean-up sets
    // it back to null, so it does not outlive them into the next test.
    BrawlerAi::damageFeedback = [&](BrawlerAi& who, const sky::kit::DamageRecord& d) {
        healthSeen = who.currentHealth;
        where = d.hitPosition;
    };
    sky::kit::DamageRecord hit(30);
    hit.sender = &attacker->transform();
    hit.hitPosition = {0, 1.2f, 0.3f};
    // No frame runs between this call and the checks below: the hook, the new target and the
    // change to Chase all have to happen inside takeDamage().
    ai->takeDamage(hit);
    EXPECT_FLOAT_EQ(healthSeen, 70) << "the feedback sees the reduced health";
    EXPECT_EQ(where, hit.hitPosition);
    EXPECT_EQ(ai->currentTarget.get(), &attacker->transform()) << "being hit makes it aware of the attacker";
    EXPECT_EQ(ai->currentState, AiState::Chase);
}

TEST_F(BrawlerAiTest, HealthComesBackOnlyAfterTheRecoveryDelay) {
    BrawlerAi* ai = nullptr;
    load([&](sky::Scene& s) {
        ai = &brain(s, {0, 0, 0}, false);
        ai->healthRecovery = 10;
        ai->healthRecoveryDelay = 2;
    });
    frames(2);
    ai->takeDamage(sky::kit::DamageRecord(50));
    seconds(1.5);
    EXPECT_FLOAT_EQ(ai->currentHealth, 50);
    seconds(1.5);
    // Three seconds after the hit, less the 2 s delay, leaves one second of recovery at 10 a
    // second: 50 + 10 = 60. The tolerance allows for a few frames either way.
    EXPECT_NEAR(ai->currentHealth, 60, 1.0f);
    seconds(10);
    // Ten more seconds at that rate would reach about 160, so this checks that recovery stops at
    // the maximum.
    EXPECT_FLOAT_EQ(ai->currentHealth, ai->maxHealth);
}

TEST_F(BrawlerAiTest, DeathHappensOnceRaisesTheRelayAndSwitchesTheBodyOff) {
    BrawlerAi* ai = nullptr;
    int deaths = 0, relayed = 0;
    load([&](sky::Scene& s) {
        ai = &brain(s, {0, 0, 0}, true);
        ai->entity().addComponent<sky::kit::DeathRelay>();
    });
    ai->onDead.bindFunction([&] { ++deaths; });
    ai->entity().getComponent<sky::kit::DeathRelay>()->onDead.bindFunction([&] { ++relayed; });
    frames(2);
    ai->takeDamage(sky::kit::DamageRecord(60));
    // The second hit kills: 100 - 60 - 60 = -20, and health is not clamped at zero. The third
    // would give -80 if it still counted.
    ai->takeDamage(sky::kit::DamageRecord(60));
    ai->takeDamage(sky::kit::DamageRecord(60));
    EXPECT_TRUE(ai->isDead);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(relayed, 1);
    EXPECT_FLOAT_EQ(ai->currentHealth, -20) << "damage after death is ignored";
    seconds(0.5);
    // The search covers children as well, so a collider left on below the AI's own entity fails
    // the test too.
    for (auto* c : ai->entity().getComponentsInChildren<sky::Collider>(true)) EXPECT_FALSE(c->enabled());
}

TEST_F(BrawlerAiTest, ALockedAiStandsStillAndItsStateLoopWaits) {
    BrawlerAi* ai = nullptr;
    Entity* hero = nullptr;
    load([&](sky::Scene& s) {
        ground(s);
        ai = &brain(s, {0, 0, 0}, true);
        ai->entity().addComponent<sky::NavAgent>();
        hero = &candidate(s, "Hero", "Player", {0, 0, 6});
    });
    // The hero stands 6 m away, well inside the detection distance, so without the lock the AI
    // would be chasing it.
    ai->lockMovement = true;
    seconds(2);
    EXPECT_EQ(ai->currentState, AiState::Idle) << "the state loop did not run";
    EXPECT_LT(sky::math::magnitude(sky::math::flat(ai->transform().position())), 0.05f);
    ai->lockMovement = false;
    seconds(2);
    EXPECT_EQ(ai->currentState, AiState::Chase);
    EXPECT_GT(ai->transform().position().z, 2.0f) << "it went for the hero";
    (void)hero;
}

TEST_F(BrawlerAiTest, AThugWalksUpToTheHeroAndHurtsItWithItsHitBoxes) {
    BrawlerAi* ai = nullptr;
    sky::kit::HeroController* hero = nullptr;
    load([&](sky::Scene& s) {
        ground(s);
        // This hero has no input, so it stays put and the thug has to cover the 6 m itself.
        hero = &bareHero(s, {0, 0, 0});
        ai = content::buildThug(s, "Thug", {0, 0, 6}, nullptr).getComponent<BrawlerAi>();
    });
    int hits = 0;
    hero->onReceiveDamage.bindFunction([&](const sky::kit::DamageRecord& d) {
        ++hits;
        // The sender has to be the thug's own transform, not that of the hit box that landed the
        // blow.
        EXPECT_EQ(d.sender.get(), &ai->transform());
    });
    seconds(8);
    EXPECT_GE(hits, 2);
    EXPECT_LT(hero->currentHealth, hero->maxHealth);
    // The thug should stop at its attack distance; the 0.3 m is slack for where it comes to rest.
    EXPECT_LT(sky::math::distance(ai->transform().position(), hero->transform().position()), ai->attackDistance + 0.3f);
}

// The game's runner extends the brain through these hooks.
class HookedAi : public BrawlerAi {
    SKY_COMPONENT(HookedAi, BrawlerAi)
public:
    int passes = 0;
    bool keepTarget = false;
    Entity* forced = nullptr;

protected:
    void beforeStateStep() override { ++passes; }
    // While forced is set it replaces the whole search, so tag and distance play no part in the
    // choice; with null the normal search runs.
    void selectTarget() override {
        if (forced) currentTarget = &forced->transform();
        else BrawlerAi::selectTarget();
    }
    bool checksTargetAfterSearch() const override { return !keepTarget; }
};
SKY_METHODS(HookedAi) {}

TEST_F(BrawlerAiTest, TheExtensionHooksReplaceTheTargetChoiceAndTheTargetCheck) {
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        HookedAi* ai = nullptr;
        Entity* getaway = nullptr;
        load([&](sky::Scene& s) {
            Entity& e = s.createEntity("Runner");
            ai = &e.addComponent<HookedAi>();
            // Both the "run" tag and the 40 m are outside what a normal search accepts here, so
            // the target has to come from the override.
            getaway = &candidate(s, "Getaway", "run", {0, 0, 40});
        });
        ai->forced = getaway;
        ai->keepTarget = keep;
        seconds(1);
        EXPECT_GT(ai->passes, 5) << "the state loop calls its hook on every pass";
        // A target 40 m away is dropped by the platform's check, kept when the check is skipped.
        EXPECT_EQ(ai->currentState, keep ? AiState::Chase : AiState::Idle);
        // The forced target is offered in both passes; what differs is whether the check that
        // follows the search may clear it.
        EXPECT_EQ(ai->hasTarget(), keep);
    }
}

} // namespace
} // namespace kittest
