// The civilian and gunman prefabs and the hit-feedback pieces, in small scenes: a gunman on patrol
// who finds, chases and shoots the hero; a civilian who surrenders with the hands up; spawned copies
// that are whole characters of their own; a thug that shows its hits.
#include <gtest/gtest.h>

#include <string>

#include "HumanFixture.h"
#include "combat/OutlineOnHit.h"
#include "content/CivilianPrefab.h"
#include "content/GunmanPrefab.h"
#include "content/HitFeedbackPrefab.h"
#include "content/SandboxScene.h"
#include "enemies/AIAttachment.h"
#include "enemies/AI_Health.h"
#include "enemies/EnemySpawner.h"
#include "hero/WebBullet.h"
#include "level/Level.h"
#include "platform/physics/SphereCollider.h"
#include "platform/Scene.h"
#include "platform/render/LineDrawer.h"
#include "platform/render/MeshDrawer.h"
#include "platform/ui/TextMesh3D.h"

namespace {

using namespace humantest;
using sky::Vec3;
using S = HumanAI::State;

// Each test builds a small scene inside the callback given to load, keeping raw pointers to the
// characters it makes, then steps the simulation by frames or seconds and reads the components
// back. Hits arrive by direct damage calls, by a flying web ball or by the gunman's own shots. The
// spawner test compares object identity as well as values, because a copy that still pointed at
// its template's parts could look right until one of them is hurt. The gunman test also reads the
// engine trace, which it opens before the first simulated second.
class HumanPrefabTest : public HumanTest {
protected:
    // Matches the word with its quotation marks, so a line that merely mentions warn in its
    // message text is not counted. A line counts once however often the word occurs in it.
    static int warnings() {
        int n = 0;
        for (const auto& line : sky::engine().trace.memoryLines()) n += line.find("\"warn\"") != std::string::npos;
        return n;
    }
};

TEST_F(HumanPrefabTest, AGunmanOnPatrolFindsChasesAndShootsTheHeroWithAFlashAndATracer) {
    HumanAI* gunman = nullptr;
    sky::kit::HeroController* h = nullptr;
    load([&](sky::Scene& s) {
        ground(s);
        std::vector<sky::Transform*> path{&point(s, "A", {0, 0, 4}).transform(), &point(s, "B", {0, 0, -4}).transform()};
        gunman = &content::buildGunman(s, "Gunman", {0, 0, 0}, path);
        h = &hero(s, {0, 0, 14});
        // A kinematic body is not moved by gravity or by pushes, so the hero stays exactly where
        // the test puts him and the distances below hold.
        h->entity().getComponent<sky::RigidBody>()->setKinematic(true);
    });
    sky::engine().trace.openInMemory();
    seconds(1);
    EXPECT_EQ(gunman->AI_State, S::Patrol);
    // The patrol runs between z 4 and z -4. At z 14 the hero was never nearer than 10 to that
    // path; at z 9 he is 5 from its near end, which brings him into the gunman's notice.
    h->transform().setPosition({0, 0, 9});
    bool sawFlash = false, sawTracer = false, sawShootState = false;
    // Single frames are stepped because the flash and the shooting state may come and go between
    // coarser samples. The three flags only ever turn true, so one good frame in the 480 is
    // enough.
    for (int i = 0; i < 60 * 8; ++i) {
        frames(1);
        sky::Entity* flash = gunman->Effects.MuzzleFlash.get();
        if (flash->activeSelf()) {
            sawFlash = true;
            const auto line = flash->getComponent<sky::LineDrawer>()->positions();
            // The second point of the line is its far end, and it must lie within 2 of the hero. A
            // line without exactly two points is rejected before line[1] is read.
            sawTracer = sawTracer || (line.size() == 2 && sky::math::distance(line[1], h->transform().position()) < 2);
        }
        sawShootState = sawShootState || animator(*gunman).isInState("Shoot");
    }
    EXPECT_LT(h->currentHealth, 100) << "the hero's health falls";
    // The cast drops any fraction, so 95 or 90 passes while 94.6 becomes 94 and fails with
    // remainder 4.
    EXPECT_EQ(static_cast<int>(h->currentHealth) % 5, 0) << "five a shot";
    EXPECT_TRUE(sawFlash);
    EXPECT_TRUE(sawTracer) << "the tracer ends at the hero";
    EXPECT_TRUE(sawShootState);
    EXPECT_EQ(warnings(), 0) << "the animator has every parameter the AI writes";
}

TEST_F(HumanPrefabTest, AHitCivilianSurrendersWithTheHandsUpAndDropsTheHat) {
    HumanAI* civilian = nullptr;
    int arrests = 0;
    load([&](sky::Scene& s) {
        ground(s);
        civilian = &content::buildCivilian(s, "Civilian", {0, 0, 0}, {&point(s, "Away", {0, 0, -10}).transform()});
    });
    civilian->OnArrest.bindFunction([&] { ++arrests; });
    frames(3);
    // Looked up before the hit, because the dropped hat loses its parent and could not be found
    // under the civilian afterwards.
    sky::Transform* hat = civilian->transform().find("Hat");
    ASSERT_NE(hat, nullptr);
    civilian->ApplyDamage(10);
    seconds(0.5);
    EXPECT_EQ(civilian->AI_State, S::Arrest);
    EXPECT_EQ(arrests, 1);
    EXPECT_TRUE(animator(*civilian).isInState("Surrender"));
    const sky::IkTarget& hand = animator(*civilian).ikGoal(sky::IkGoal::RightHand);
    EXPECT_FLOAT_EQ(hand.positionWeight, 1);
    // The civilian stands at height 0, so a hand goal above 1.9 is over the head. The weight of 1
    // checked before it means the goal fully decides where the hand goes.
    EXPECT_GT(hand.position.y, 1.9f) << "hands up";
    EXPECT_FALSE(hat->entity().getComponent<AIAttachment>()->Attached);
    EXPECT_EQ(hat->parent(), nullptr);
}

TEST_F(HumanPrefabTest, AWebBallMakesACivilianSurrenderAndTheLevelCountsOneArrest) {
    HumanAI* civilian = nullptr;
    Level* level = nullptr;
    sky::Entity* ball = nullptr;
    load([&](sky::Scene& s) {
        ground(s);
        sky::Entity& l = s.createEntity("Level2");
        l.tag = "level";
        level = &l.addComponent<Level>();
        level->MissionType = LevelMissionType::Capture;
        // Two arrests are asked for, so the single one made here stays below the level's target.
        level->MaxArrests = 2;
        civilian = &content::buildCivilian(s, "Civilian", {0, 0, 0});
        civilian->OnArrest.bind(*level, &Level::IncArrestCount);
        ball = &s.createEntity("WebBall");
        ball->transform().setPosition({0, 1.2f, -4});
        auto& body = ball->addComponent<sky::RigidBody>();
        body.setUseGravity(false);
        ball->addComponent<sky::SphereCollider>(0.3f);
        auto& web = ball->addComponent<WebBullet>();
        // The mask is read from the civilian's own layer, so the civilian has to be built before
        // the ball.
        web.DamageLayer = sky::LayerMask::of(civilian->entity().layer);
        web.damage = 10.7f;
    });
    frames(2);
    // With gravity off the ball keeps its height of 1.2 and covers the 4 units to the civilian in
    // about 0.2 s, well inside the second that follows.
    ball->getComponent<sky::RigidBody>()->setVelocity({0, 0, 20});
    seconds(1);
    // Damage of 10.7 is floored to 10, which takes 60 down to 50. Unfloored it would leave 49.3.
    EXPECT_FLOAT_EQ(civilian->Health.Health, 50) << "the web's damage, floored";
    EXPECT_EQ(civilian->AI_State, S::Arrest);
    EXPECT_EQ(*level->currentArrests, 1);
    civilian->ApplyDamage(10);
    frames(2);
    EXPECT_EQ(*level->currentArrests, 1) << "a second hit on the same civilian is no second arrest";
}

TEST_F(HumanPrefabTest, SpawnedGunmenAreWholeCharactersOfTheirOwnAndDissolveWhenDead) {
    EnemySpawner* sp = nullptr;
    load([&](sky::Scene& s) {
        ground(s);
        sky::Entity& e = s.createEntity("Spawner");
        sp = &e.addComponent<EnemySpawner>();
        sp->Enemys.emplace_back(&content::buildGunman(s, "Gunman", {0, 0, 0}, {}, nullptr, true).entity());
        EnemyPath p;
        p.path = {&point(s, "A", {10, 0, 0}).transform(), &point(s, "B", {10, 0, 8}).transform()};
        sp->EnemyPaths = {p};
        sp->EnemySpawnPoint = {&point(s, "Spawn1", {-5, 0, 0}).transform(), &point(s, "Spawn2", {5, 0, 0}).transform()};
        // The wave is as large as the total, so one wave brings both gunmen and no third arrives
        // to replace the one killed below.
        sp->EnemyWaveSize = 2;
        sp->TotalEnemies = 2;
        sp->TimeBeforeSpawn = 0.1f;
        sp->SpawnOnStart = true;
    });
    seconds(0.5);
    ASSERT_EQ(sp->transform().childCount(), 2u);
    HumanAI* first = sp->transform().child(0).entity().getComponent<HumanAI>();
    HumanAI* second = sp->transform().child(1).entity().getComponent<HumanAI>();
    ASSERT_TRUE(first && second);
    auto* bar = first->entity().getComponent<AI_Health>();
    // Pointer equality shows that the copy's reference leads to a bar under the copy itself and
    // not to the one under the template.
    EXPECT_EQ(bar->HealthBar->transform().parent()->parent(), &first->transform()) << "its own bar";
    EXPECT_EQ(first->Sensor->get()->transform().parent(), &first->transform()) << "its own sensor";
    EXPECT_EQ(first->transform().find("Sensor")->entity().getComponents<AI_SphereSensor>().size(), 1u);
    first->ApplyDamage(30);
    frames(1);
    // The bar's width is the share of health left: 30 lost of 100 gives 0.7. The second gunman's
    // bar must stay at 1, which it would not if the copies shared one.
    EXPECT_FLOAT_EQ(bar->HealthBar->transform().localScale().x, 0.7f);
    EXPECT_FLOAT_EQ(second->entity().getComponent<AI_Health>()->HealthBar->transform().localScale().x, 1);
    // Only 70 is left, so this blow is more than enough to kill.
    first->ApplyDamage(100);
    seconds(9);
    EXPECT_EQ(sp->transform().childCount(), 1u) << "the dead one dissolved away, the other is there";
    EXPECT_EQ(sp->transform().child(0).entity().getComponent<HumanAI>(), second);
}

TEST_F(HumanPrefabTest, AThugWithHitFeedbackFlashesAndShowsItsDamage) {
    sky::Entity* thug = nullptr;
    load([&](sky::Scene& s) {
        ground(s);
        thug = &content::buildThug(s, "Thug", {0, 0, 0}, nullptr, nullptr);
        content::addHitFeedback(*thug, content::makeDamagePopup(s));
    });
    frames(2);
    sky::kit::DamageRecord hit(9);
    hit.hitPosition = {0, 1.4f, 0.3f};
    thug->getComponent<sky::kit::BrawlerAi>()->takeDamage(hit);
    // No frame runs between the blow and this lookup, so the popup has to appear within the
    // takeDamage call.
    sky::Entity* popup = sky::engine().scene()->find("DamagePopup");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getComponent<sky::TextMesh3D>()->text, "9");
    seconds(0.15);
    const auto& skin = thug->getComponentInChildren<sky::MeshDrawer>()->sharedMaterial();
    EXPECT_GT(skin->getColor(OutlineOnHit::kRimColor).r, 0.9f);
}

} // namespace
