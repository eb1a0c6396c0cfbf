// The five levels as designed places: each keeps the hero inside its play area and catches a fall
// out of the world, holds the enemy kinds its mission is about, keeps its enemies apart, and the
// rooftop race's checkpoints stand on roofs.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "combat/EnemyRage.h"
#include "combat/HealthTextPopUp.h"
#include "combat/LaserAttackActivator.h"
#include "combat/RoundRobinAttackActivator.h"
#include "combat/freezeSpellActivator.h"
#include "content/GameLayers.h"
#include "content/LevelBounds.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyAIController.h"
#include "enemies/EnemySpawner.h"
#include "enemies/HumanAI.h"
#include "enemies/SlowZombieBehaviour.h"
#include "enemies/VadoThrowAI.h"
#include "enemies/VadoTransformer.h"
#include "enemies/runnerSpawner.h"
#include "hero/WebBullet.h"
#include "level/FallOutOfWorld.h"
#include "level/Level.h"
#include "level/LevelFailOnCollisionEnter.h"
#include "platform/character/BrawlerAi.h"
#include "platform/character/HeroController.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsQueries.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/TextMesh3D.h"
#include "platform/ui/UiRect.h"
#include "GamePlayFixture.h"

namespace {

using namespace sky;

// The tests load the levels by index and check them in two ways: some read only where things
// stand, using names, tags, layers, ray casts and navigation paths, while others play the level
// for a few seconds and look at the outcome. The helpers look everything up again by path, so a
// loop over the levels carries no reference from one load into the next. Failure messages carry
// the level index or the object's name, since most loops run through several levels or objects.
// The free function web stands in for a hero's shot in the harbour test.
class LevelDesignTest : public GamePlayFixture {
protected:
    // The index counts from 0 and the scene names from 1, so index 2 is Level3. Failure messages
    // print the index, not the number in the name.
    static Entity& levelRoot(int index) { return find("GameLevels/Level" + std::to_string(index + 1)); }
    // The root must carry a Level component, because the pointer is dereferenced without a check.
    static Level& level(int index) { return *levelRoot(index).getComponent<Level>(); }
    static Entity& hero() { return find("Hero"); }

    // Walks depth first and appends a parent before its children. The starting transform itself is
    // not added, and out is not cleared, so the caller can add further entities to the same list.
    static void collect(const Transform& t, std::vector<const Entity*>& out) {
        for (const Transform* c : t.children()) {
            out.push_back(&c->entity());
            collect(*c, out);
        }
    }

    // Every kind of enemy a level holds, placed or waiting in a spawner's or runner spawner's template.
    static std::set<std::string> kindsIn(int index) {
        std::set<std::string> kinds;
        std::vector<const Entity*> bodies;
        Entity& root = levelRoot(index);
        collect(root.transform(), bodies);
        // Templates in a spawner's list need not be children of the level, so they are added
        // separately. The same entity may end up in the list twice, which does no harm because the
        // kinds go into a set.
        for (EnemySpawner* s : root.getComponentsInChildren<EnemySpawner>(true))
            for (auto& e : s->Enemys)
                if (e) bodies.push_back(e.get());
        for (runnerSpawner* r : root.getComponentsInChildren<runnerSpawner>(true))
            if (r->runner) bodies.push_back(r->runner.get());
        // The brute waits outside the level for the fighter it replaces.
        for (VadoTransformer* v : root.getComponentsInChildren<VadoTransformer>(true))
            if (v->vado) bodies.push_back(v->vado.get());
        // The tests below are independent of each other, so one entity can add several kinds: a
        // boss that also has an Enemy component counts as a brawler too.
        for (const Entity* e : bodies) {
            if (const auto* h = e->getComponent<HumanAI>()) {
                if (h->AI_Type == HumanAI::Type::Civilian) kinds.insert("civilian");
                if (h->AI_Type == HumanAI::Type::Hostile) kinds.insert("gunman");
                // A cover-fire gunman without a point to fire from adds no kind at all, so a level
                // that forgets the point fails its check.
                if (h->AI_Type == HumanAI::Type::CoverFire && h->Movment.CoverFirePoint) kinds.insert("cover-fire gunman");
            }
            if (const auto* r = e->getComponent<EnemyAIController>(); r && r->isRunner) kinds.insert("runner");
            if (e->getComponent<SlowZombieBehaviour>()) kinds.insert("zombie");
            if (e->compareTag("Vado") && e->getComponent<VadoThrowAI>()) kinds.insert("brute");
            // Leaving out the Vado tag keeps a brute, which can have an Enemy component as well,
            // from passing as a brawler.
            if (e->getComponent<Enemy>() && !e->compareTag("Vado")) kinds.insert("brawler");
            if (e->getComponent<RoundRobinAttackActivator>()) kinds.insert("spin boss");
            if (e->getComponent<freezeSpellActivator>()) kinds.insert("freeze boss");
            if (e->getComponent<LaserAttackActivator>()) kinds.insert("laser boss");
            if (e->getComponent<EnemyRage>()) kinds.insert("rage boss");
            // Searching backwards from position 0 can only match at the start, so this is a prefix
            // test: Thug1 passes, BigThug does not. The controller check keeps out characters run
            // by the other kind of AI.
            if (e->getComponent<kit::BrawlerAi>() && !e->getComponent<EnemyAIController>() && e->name.rfind("Thug", 0) == 0)
                kinds.insert("thug");
        }
        return kinds;
    }
};

TEST_F(LevelDesignTest, EachLevelHoldsTheEnemiesItsMissionIsAbout) {
    // Row i belongs to level index i and gives the least that must be there. Further kinds are
    // allowed, so adding an enemy to a level does not break this test.
    const std::vector<std::set<std::string>> wanted{
        {"brawler", "thug"},
        {"civilian", "gunman"},
        {"civilian", "gunman", "cover-fire gunman", "runner"},
        {"zombie"},
        {"brute", "spin boss", "freeze boss", "laser boss", "rage boss", "thug", "brawler"},
    };
    std::set<std::string> all;
    for (int i = 0; i < 5; ++i) {
        loadLevel(i);
        const std::set<std::string> got = kindsIn(i);
        for (const std::string& kind : wanted[static_cast<size_t>(i)]) EXPECT_TRUE(got.count(kind)) << "level " << i << ": " << kind;
        // Gathered from what was really found, not from the wanted rows. Since kindsIn can produce
        // just twelve different names, a total of 12 means that none is missing. A new kind there
        // needs the number raised.
        all.insert(got.begin(), got.end());
    }
    // Every enemy kind of the game is met somewhere.
    EXPECT_EQ(all.size(), 12u);
}

TEST_F(LevelDesignTest, EachLevelHasWhatItsAbilitiesNeed) {
    struct Needs {
        bool zip, climb, cover;
    };
    // Zips from level index 3 on; climbing from 2 on; cover to dash to where the fights are.
    const Needs needs[] = {{false, false, true}, {false, false, false}, {false, true, true}, {true, true, false}, {true, true, true}};
    for (int i = 0; i < 5; ++i) {
        startLevel(i, 1);
        int zipTargets = 0, walls = 0, hooks = 0, cover = 0;
        for (const BoxCollider* b : engine().scene()->findObjectsOfType<BoxCollider>()) {
            const Entity& e = b->entity();
            // The collider's size is scaled into world units axis by axis. The height below is
            // taken from the entity's position, so it is exact for a box centred on its entity and
            // not tilted.
            const Vec3 size = e.transform().lossyScale() * b->size();
            const float top = e.transform().position().y + size.y / 2;
            // A hook is thin and high: a beam 1 thick at height 25 has its top at 25.5 and counts.
            // A building 12 tall fails the thickness test and goes on to count as a zip target.
            if (e.layer == content::buildingLayer() && top > 20 && size.y < 3) ++hooks;
            else if (e.layer == content::buildingLayer() && size.y > 10) ++zipTargets;
            if (e.layer == content::climbableLayer() && size.y > 4) ++walls;
            if (e.tag == "cover") ++cover;
        }
        EXPECT_GT(hooks, 0) << "level " << i << ": steel overhead to swing from";
        // The table is read one way only: true demands at least one, false demands nothing and
        // does not forbid any. Steel overhead is checked on every level, outside the table.
        if (needs[i].zip) EXPECT_GT(zipTargets, 0) << "level " << i;
        if (needs[i].climb) EXPECT_GT(walls, 0) << "level " << i;
        if (needs[i].cover) EXPECT_GT(cover, 0) << "level " << i;
    }
}

TEST_F(LevelDesignTest, WallsRoundEveryLevelStopTheHeroAtAnyHeight) {
    for (int i = 0; i < 5; ++i) {
        startLevel(i, 2);
        const Vec3 spawn = level(i).PlayerSpawnPoint->position();
        // Four directions at three heights make twelve rays for each level. The upper heights
        // matter because a hero who swings or climbs could otherwise pass over a low wall.
        for (const Vec3 dir : {Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 0, 1), Vec3(0, 0, -1)})
            for (const float height : {1.0f, 30.0f, 100.0f}) {
                // Everything in the way is seen, so the wall must be the last thing along the ray.
                const std::vector<RayHit> hits = physics::rayCastAll(spawn + Vec3(0, height, 0), dir, 500);
                bool walled = false;
                // One hit whose name begins with Wall is enough, at any depth along the 500 units,
                // so buildings in front of the wall do not spoil the result. Hits without an
                // entity are skipped before the name is read.
                for (const RayHit& h : hits) walled |= h.entity && h.entity->name.rfind("Wall", 0) == 0;
                EXPECT_TRUE(walled) << "level " << i << " height " << height << " toward " << dir.x << "," << dir.z;
            }
    }
}

TEST_F(LevelDesignTest, AHeroRunningAtTheEdgeStopsAtTheWall) {
    startLevel(0, 2);
    // Near the east edge, running east (the camera looks along +z, so right is +x).
    hero().transform().setPosition({content::PlayArea::kMaxX - 4, 0.1f, 10});
    // The axis keeps its value until it is set again, so it is put back to 0 after the run.
    engine().input.setAxis("Horizontal", 1);
    skytest::runSeconds(3);
    engine().input.setAxis("Horizontal", 0);
    const Vec3 at = hero().transform().position();
    // He starts 4 short of the edge, so this bound proves that he really ran at least 2.5. Without
    // it, a hero who never moved would pass the check that he stays inside.
    EXPECT_GT(at.x, content::PlayArea::kMaxX - 1.5f) << "he ran up to it";
    EXPECT_LT(at.x, content::PlayArea::kMaxX) << "and no further";
    // Guards against a hero who got to the edge but sank through the ground there.
    EXPECT_GT(at.y, -0.5f);
}

TEST_F(LevelDesignTest, FallingOutOfTheWorldFailsTheLevelAndPutsTheHeroBack) {
    for (int i = 0; i < 5; ++i) {
        startLevel(i, 2);
        const Vec3 spawn = level(i).PlayerSpawnPoint->position();
        // Past the east wall and under the ground, falling.
        hero().transform().setPosition({content::PlayArea::kMaxX + 10, content::PlayArea::kFloorHeight - 1, 0});
        // Two frames are enough for the fall to be noticed and the hero moved, and short enough
        // that he is still within 1 of the spawn point.
        skytest::runFrames(2);
        EXPECT_LT(math::distance(hero().transform().position(), spawn), 1.0f) << "level " << i;
        // The panel is looked for only after a wait, since the failed level does not have to show
        // it in the same frame as the fall.
        skytest::runSeconds(2.5);
        EXPECT_TRUE(find("GameManager/RevivePanel").activeSelf()) << "level " << i << ": the fall fails the level";
        // Exactly one fall, although many frames have passed since: the hero must be put back
        // before the next check could count him again.
        EXPECT_EQ(*levelRoot(i).transform().find("PlayArea")->entity().getComponent<FallOutOfWorld>()->falls, 1);
    }
}

TEST_F(LevelDesignTest, TheHeroOnTheGroundIsNoFall) {
    startLevel(3, 120);
    // The counterpart of the fall test: a fall check set too high would catch a hero who merely
    // stands at the start.
    EXPECT_EQ(*levelRoot(3).transform().find("PlayArea")->entity().getComponent<FallOutOfWorld>()->falls, 0);
    EXPECT_FALSE(GameConstants::isGameOver);
}

TEST_F(LevelDesignTest, RooftopCheckpointsStandOnRoofsHighAboveTheStreet) {
    loadLevel(3);
    const Level& roofs = level(3);
    // The count is asserted first, because the loop would pass without testing anything if the
    // list were empty.
    ASSERT_EQ(roofs.LevelCheckPoint.size(), 3u);
    for (const auto& cp : roofs.LevelCheckPoint) {
        const Vec3 at = cp->transform().position();
        EXPECT_GE(at.y, 8.0f) << cp->name;
        // Straight down from just above it, the first solid is a roof at the checkpoint's feet.
        const auto hit = physics::rayCast(at + Vec3(0, 1, 0), Vec3(0, -1, 0), 50,
                                          LayerMask::of({content::climbableLayer(), content::buildingLayer()}));
        // The ray starts 1 above the checkpoint and sees only the climbable and building layers,
        // so plain ground cannot answer for a roof. A miss ends the test here, before the hit is
        // dereferenced.
        ASSERT_TRUE(hit) << cp->name;
        // A checkpoint at height 12 passes with a roof between 11.7 and 12.3. One that floats
        // higher or is sunk deeper fails.
        EXPECT_NEAR(hit->point.y, at.y, 0.3f) << cp->name << " on " << hit->entity->name;
    }
}

TEST_F(LevelDesignTest, NoRooftopCheckpointCanBeWalkedTo) {
    startLevel(3, 2);
    const Vec3 spawn = level(3).PlayerSpawnPoint->position();
    for (const auto& cp : level(3).LevelCheckPoint) {
        // A search can return points without reaching its goal, so the path alone proves nothing.
        // The test fails only when the search reports success and the last point is within 1 of
        // the checkpoint; a path that ends in the street below, 8 or more under it, is fine.
        bool complete = false;
        const Vec3 at = cp->transform().position();
        const std::vector<Vec3> path = engine().scene()->system<Navigation>().findPath(spawn, at, &complete);
        // Zips, swings and climbs only: no walk ends up there.
        EXPECT_FALSE(complete && !path.empty() && math::distance(path.back(), at) < 1.0f) << cp->name;
    }
}

TEST_F(LevelDesignTest, EnemiesStandFarEnoughApartThatABodyLyingDownTouchesNoOne) {
    constexpr float kApart = 2.5f;
    for (int i = 0; i < 5; ++i) {
        loadLevel(i);
        std::vector<const Entity*> enemies;
        // Only direct children of the level are looked at, so characters that a spawner brings in
        // later as its own children are not part of this check.
        for (Transform* t : levelRoot(i).transform().children()) {
            const Entity& e = t->entity();
            // The hidden brute takes its fighter's place; it is never there beside him.
            if (e.isTemplate() || e.compareTag("Vado")) continue;
            if (e.compareTag("Enemy")) enemies.push_back(&e);
        }
        // Starting b after a visits each pair once and compares no enemy with itself: four enemies
        // give six pairs. The distance includes height.
        for (size_t a = 0; a < enemies.size(); ++a)
            for (size_t b = a + 1; b < enemies.size(); ++b)
                EXPECT_GE(math::distance(enemies[a]->transform().position(), enemies[b]->transform().position()), kApart)
                    << "level " << i << ": " << enemies[a]->name << " and " << enemies[b]->name;
    }
}

TEST_F(LevelDesignTest, KnockedOutFightersFadeAwayInsteadOfLyingAmongTheLiving) {
    startLevel(0, 2);
    // Two ways to lose are covered: the thug dies by a direct call, the brawler by ten hits in a
    // row.
    find("GameLevels/Level1/Thug1").getComponent<kit::BrawlerAi>()->die();
    // This pointer is good only until the brawler fades away, so it is not used after the waits;
    // the later checks look the fighters up by path.
    Enemy* brawler = find("GameLevels/Level1/Brawler1").getComponent<Enemy>();
    for (int i = 0; i < 10; ++i) brawler->OnHit();
    skytest::runSeconds(1);
    // Still there, lying, a moment after the fall.
    EXPECT_NE(engine().scene()->findAny("GameLevels/Level1/Thug1"), nullptr);
    skytest::runSeconds(9);
    // findAny gives a pointer, so an object that is gone can be tested as null.
    EXPECT_EQ(engine().scene()->findAny("GameLevels/Level1/Thug1"), nullptr);
    EXPECT_EQ(engine().scene()->findAny("GameLevels/Level1/Brawler1"), nullptr);
    EXPECT_NE(engine().scene()->findAny("GameLevels/Level1/Thug2"), nullptr) << "the living stay";
}

TEST_F(LevelDesignTest, TheDocksRunnersRoadLeadsPastTheStartToTheGetaway) {
    startLevel(2, 2);
    const Vec3 spawn = level(2).PlayerSpawnPoint->position();
    Entity& getaway = find("GameLevels/Level3/GetawayPoint");
    // The tag is checked as well as the name, so renaming or replacing the point without it is
    // noticed.
    EXPECT_TRUE(getaway.compareTag("run"));
    const Vec3 from = find("GameLevels/Level3/RunnerSpawner").transform().position();
    const Vec3 to = getaway.transform().position();
    // The road is open on the mesh...
    bool complete = false;
    const std::vector<Vec3> road = engine().scene()->system<Navigation>().findPath(from, to, &complete);
    // Both the nearest-point search and road.back() need at least one point, so an empty or
    // partial road stops the test here.
    ASSERT_TRUE(complete && !road.empty());
    EXPECT_LT(math::distance(road.back(), to), 0.5f);
    // ...and passes within the runner's 2 m of a hero who waits at the start.
    float nearest = 1e9f;
    // Each pair of neighbouring corners is one straight stretch. A road of a single point has
    // none, which leaves nearest at its huge starting value and fails the check.
    for (size_t k = 1; k < road.size(); ++k) {
        const Vec3 a = road[k - 1], ab = road[k] - a;
        // t tells how far along the stretch the point nearest to the start lies, held between its
        // two ends. For a stretch from x 0 to x 10 and a start at x 4, z 1, it is 40 / 100 = 0.4,
        // which gives the point x 4 and a distance of 1. The tiny lower bound avoids a division by
        // zero when two corners coincide.
        const float t = std::clamp(glm::dot(spawn - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
        nearest = std::min(nearest, math::distance(math::flat(a + ab * t), math::flat(spawn)));
    }
    EXPECT_LT(nearest, 2.0f);
    // A long enough road that he can be caught: over 10 s at his 5 m/s.
    float length = 0;
    for (size_t k = 1; k < road.size(); ++k) length += math::distance(road[k - 1], road[k]);
    EXPECT_GT(length, 50.0f);
}

TEST_F(LevelDesignTest, EveryWalkingEnemyStandsOnItsLevelsMesh) {
    for (int i = 0; i < 5; ++i) {
        startLevel(i, 2);
        // The false leaves out agents that are hidden at this moment, so only enemies already
        // standing in the level are checked.
        const std::vector<NavAgent*> agents = levelRoot(i).getComponentsInChildren<NavAgent>(false);
        // The rooftops' zombies sleep hidden until the hero comes near.
        if (i != 3) EXPECT_FALSE(agents.empty()) << "level " << i;
        for (NavAgent* agent : agents) EXPECT_TRUE(agent->isOnNavMesh()) << "level " << i << ": " << agent->entity().path();
    }
    // The cover-fire gunmen reach their posts.
    loadLevel(2);
    skytest::runFrames(1);
    // Each post carries its gunman's name with Point added, as in CoverGunman1Point, so the two
    // must be renamed together.
    for (const char* name : {"CoverGunman1", "CoverGunman2"}) {
        const Vec3 from = find(std::string("GameLevels/Level3/") + name).transform().position();
        const Vec3 post = find(std::string("GameLevels/Level3/") + name + "Point").transform().position();
        bool complete = false;
        const std::vector<Vec3> path = engine().scene()->system<Navigation>().findPath(from, post, &complete);
        EXPECT_TRUE(complete && !path.empty() && math::distance(path.back(), post) < 0.5f) << name;
    }
}

TEST_F(LevelDesignTest, TheFreezeCaptionAndArrowsKeepClearOfTheObjectiveArrow) {
    startLevel(4, 2);
    const ScreenRect arrow = find("ObjectiveHUD/Navigator").getComponent<UiRect>()->screenRect();
    for (const char* name : {"SwipeUpText", "SwipeUp"}) {
        Entity& e = find(name);
        // The caption and the arrows may be hidden until the freeze. Each is switched on to be
        // measured and then put back as it was, so that the next one is measured in an unchanged
        // scene.
        const bool was = e.activeSelf();
        e.setActive(true);
        const ScreenRect r = e.getComponent<UiRect>()->screenRect();
        // The overlap is measured as an area, so two rectangles that share no more than an edge
        // give 0 and pass.
        EXPECT_EQ(r.intersect(arrow).width * r.intersect(arrow).height, 0.0f) << name;
        e.setActive(was);
    }
}

TEST_F(LevelDesignTest, TheRobberysGunmenSurrenderToAWebAndCountAsArrests) {
    startLevel(1, 1);
    // The gunman comes from a spawner and is not there at once; the wait gives the first one time
    // to appear.
    skytest::runSeconds(2.2);
    HumanAI* spawned = nullptr;
    // Spawned copies are children of their spawner. If there are several, the last one is kept,
    // and any of them serves.
    for (Transform* t : find("GameLevels/Level2/GunmanSpawner").transform().children())
        if (auto* ai = t->entity().getComponent<HumanAI>()) spawned = ai;
    ASSERT_NE(spawned, nullptr);
    // One web's blow.
    spawned->ApplyDamage(20);
    EXPECT_EQ(spawned->AI_State, HumanAI::State::Arrest);
    EXPECT_EQ(*level(1).currentArrests, 1);
    // A surrender must not be booked twice, once as an arrest and once as a kill. No frame runs
    // after the blow, so both counters have to be right as soon as ApplyDamage returns.
    EXPECT_EQ(*level(1).currentKills, 0);
}

// One web ball striking `enemy`, as the hero's shot does.
void web(Entity& enemy) {
    Scene& scene = *engine().scene();
    // The ball gets no collider and no velocity, because the collision handler is called directly
    // below. That makes the strike immediate, without depending on aim or flight time.
    auto& ball = scene.createEntity("WebBall").addComponent<WebBullet>();
    ball.DamageLayer = LayerMask::of(content::enemyLayer());
    // Filled in by hand with the entity, its transform and its body, which is null for an enemy
    // without a RigidBody. The other fields keep their defaults.
    Collision hit;
    hit.entity = &enemy;
    hit.transform = &enemy.transform();
    hit.body = enemy.getComponent<RigidBody>();
    ball.onCollisionEnter(hit);
}

TEST_F(LevelDesignTest, TheHarbourIsWonOnlyWhenEveryoneFallsTheBossesAndTheBruteToo) {
    startLevel(4, 1);
    Level& harbour = level(4);
    // Looks the dialog up at every call, so each check sees its state at that moment.
    const auto completed = [] { return find("GameManager/LevelCompleteDLG").activeSelf(); };
    // The old way out: the four thugs webbed.
    for (int i = 1; i <= 4; ++i) web(find("GameLevels/Level5/Thug" + std::to_string(i)));
    EXPECT_EQ(*harbour.currentKills, 4);
    // A web only stuns a boss, and the fighter counts only as the brute he becomes.
    for (const char* name : {"SpinBoss", "FreezeBoss", "LaserBoss", "RageBoss", "Fighter"}) web(find(name));
    // Time for a completion dialog to come up if the level wrongly took itself for won; checking
    // at once could miss it.
    skytest::runSeconds(3);
    EXPECT_EQ(*harbour.currentKills, 4);
    EXPECT_FALSE(completed()) << "webbing the thugs no longer wins the finale";

    // The streets have brawlers of these names too.
    for (const char* name : {"Brawler1", "Brawler2"})
        find(std::string("GameLevels/Level5/") + name).getComponent<Enemy>()->TakeDamage(kit::DamageRecord(200));
    for (const char* name : {"SpinBoss", "FreezeBoss", "LaserBoss", "RageBoss"})
        find(name).getComponent<kit::BrawlerAi>()->takeDamage(kit::DamageRecord(200));
    find("Fighter").getComponent<kit::BrawlerAi>()->takeDamage(kit::DamageRecord(75));
    skytest::runSeconds(3);
    // Four thugs, two brawlers and four bosses make ten. The beaten fighter adds nothing, because
    // he goes on as the brute.
    EXPECT_EQ(*harbour.currentKills, 10);
    EXPECT_FALSE(completed()) << "the brute still stands";
    // The brute starts out hidden, so finding him is not enough: the check that he is active is
    // what shows the change has taken place.
    Entity* brute = engine().scene()->findAny("Brute");
    ASSERT_NE(brute, nullptr);
    ASSERT_TRUE(brute->activeInHierarchy()) << "the beaten fighter turned into the brute";
    brute->getComponent<Enemy>()->TakeDamage(kit::DamageRecord(200));
    skytest::runSeconds(3);
    // The brute is the last one needed: the ten before him and his own fall bring the count up to
    // the level's target.
    EXPECT_EQ(*harbour.currentKills, harbour.MaxKills);
    EXPECT_TRUE(completed());
}

TEST_F(LevelDesignTest, AGunmansHitPopsItsDamageOverHisHead) {
    startLevel(2, 2);
    auto popups = [] {
        std::vector<std::string> texts;
        // Templates are left out, since the popup that the others are copied from would otherwise
        // be counted as one on screen.
        for (HealthTextPopUp* p : engine().scene()->findObjectsOfType<HealthTextPopUp>())
            if (!p->entity().isTemplate()) texts.push_back(p->entity().getComponent<TextMesh3D>()->text);
        return texts;
    };
    EXPECT_TRUE(popups().empty());
    Entity& gunman = find("GameLevels/Level3/Gunman2");
    gunman.getComponent<HumanAI>()->ApplyDamage(7);
    skytest::runFrames(1);
    // Comparing the whole list checks the number of popups and the text together.
    EXPECT_EQ(popups(), std::vector<std::string>{"7"});
    // Nothing more while his health stands still.
    skytest::runFrames(3);
    // Three more frames must add no second popup, as would happen if one were made in every frame
    // after the hit.
    EXPECT_EQ(popups().size(), 1u);
}

} // namespace
