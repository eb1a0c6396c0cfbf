#include "content/LevelEnemies.h"

#include <memory>
#include <string>
#include <vector>

#include "content/CivilianPrefab.h"
#include "content/DocksDesign.h"
#include "content/GunmanPrefab.h"
#include "content/HitFeedbackPrefab.h"
#include "content/NavMeshOnStart.h"
#include "content/SandboxScene.h"
#include "combat/DissolveOnDeath.h"
#include "combat/ShowDamageText.h"
#include "enemies/Enemy.h"
#include "enemies/EnemySpawner.h"
#include "enemies/HumanAI.h"
#include "hero/vSendDeathMsg.h"
#include "level/Level.h"
#include "platform/Entity.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/character/BrawlerAi.h"
#include "platform/render/RenderMaterial.h"

namespace content {

namespace {

using sky::Entity;
using sky::Scene;
using sky::Transform;
using sky::Vec3;

using Points = std::vector<Vec3>;

std::vector<Transform*> markers(Scene& scene, Entity& parent, const std::string& prefix, const Points& at) {
    std::vector<Transform*> out;
    for (size_t i = 0; i < at.size(); ++i) {
        Entity& e = scene.createEntity(prefix + std::to_string(i + 1), &parent.transform());
        e.transform().setPosition(at[i]);
        out.push_back(&e.transform());
    }
    return out;
}

// A hand-placed human's surrender is an arrest and its death a kill for the level.
void countFor(HumanAI& human, Level& level) {
    human.OnArrest.bind(level, &Level::IncArrestCount);
    human.OnDeath.bind(level, &Level::IncKillCount);
}

// A spawned human's surrender is the level's arrest; its death goes up to its spawner, which
// counts the kill.
void relayToSpawner(HumanAI& human, Level* level) {
    if (level) human.OnArrest.bind(*level, &Level::IncArrestCount);
    auto& relay = human.entity().addComponent<vSendDeathMsg>();
    human.OnDeath.bind(relay, &vSendDeathMsg::SendDeathMSG);
}

struct SpawnerPlan {
    const char* name;
    int total = 0;
    int wave = 0;
    float timeBeforeSpawn = 2;
    Points spawnPoints;
    std::vector<Points> paths;
};

EnemySpawner& spawner(Scene& scene, Transform* parent, const SpawnerPlan& plan, Level* level,
                      const std::vector<Entity*>& templates) {
    Entity& e = scene.createEntity(plan.name, parent);
    auto& s = e.addComponent<EnemySpawner>();
    s.SpawnOnStart = true;
    s.currentLevel = level;
    s.Spawn_Type = SpawnType::Random;
    s.TotalEnemies = plan.total;
    s.EnemyWaveSize = plan.wave;
    s.TimeBeforeSpawn = plan.timeBeforeSpawn;
    for (Entity* t : templates) s.Enemys.emplace_back(t);
    for (Transform* t : markers(scene, e, "EnemySpawn", plan.spawnPoints)) s.EnemySpawnPoint.emplace_back(t);
    for (size_t i = 0; i < plan.paths.size(); ++i) {
        Entity& path = scene.createEntity("Path" + std::to_string(i + 1), &e.transform());
        EnemyPath p;
        for (Transform* t : markers(scene, path, "Point", plan.paths[i])) p.path.emplace_back(t);
        s.EnemyPaths.push_back(std::move(p));
    }
    return s;
}

Entity& gunmanTemplate(Scene& scene, Level* level, Entity& popup) {
    HumanAI& ai = buildGunman(scene, "Gunman", Vec3(0), {}, nullptr, true);
    relayToSpawner(ai, level);
    addHumanHitFeedback(ai, popup);
    return ai.entity();
}

std::shared_ptr<sky::RenderMaterial> bodyDissolve() {
    static const auto shared = [] {
        auto m = std::make_shared<sky::RenderMaterial>("BodyDissolve", "Standard");
        m->setColor(sky::Color::white());
        return m;
    }();
    return shared;
}

// A knocked-out fighter fades away a while after his fall, as a shot gunman does, instead of
// lying on for good where the living walk through him.
template <typename Event>
void dissolveOnDeath(Entity& body, Event& death) {
    if (body.getComponent<DissolveOnDeath>()) return;
    auto& dissolve = body.addComponent<DissolveOnDeath>();
    dissolve.disolveMaterial = bodyDissolve();
    death.bind(dissolve, &DissolveOnDeath::DisolveOnDeath);
}

void feedbackOnThugs(Entity& root, Entity& popup) {
    for (sky::kit::BrawlerAi* ai : root.getComponentsInChildren<sky::kit::BrawlerAi>(true)) {
        if (!ai->entity().getComponent<ShowDamageText>()) addHitFeedback(ai->entity(), popup);
        dissolveOnDeath(ai->entity(), ai->onDead);
    }
    for (Enemy* brawler : root.getComponentsInChildren<Enemy>(true)) dissolveOnDeath(brawler->entity(), brawler->onDeath);
    for (HumanAI* human : root.getComponentsInChildren<HumanAI>(true)) addHumanHitFeedback(*human, popup);
}

// Level index 1, the robbery: two robbers stand with their backs to the hero's start, to be webbed
// before they see him and run; gunmen come in from the far corners of the blocks meanwhile, and
// surrender to a web as well.
void placeRobbery(Scene& scene, Entity& root, Level& level, Entity& popup) {
    struct Robber {
        const char* name;
        Vec3 at;
        Points escape;
    };
    const Robber robbers[] = {{"Robber1", {-13, 0, 6}, {{-22, 0, 18}, {-30, 0, 40}}},
                              {"Robber2", {-5, 0, 6}, {{4, 0, 20}, {10, 0, 40}}}};
    for (const Robber& r : robbers) {
        Entity& escape = scene.createEntity(std::string(r.name) + "Escape", &root.transform());
        HumanAI& ai = buildCivilian(scene, r.name, r.at, markers(scene, escape, "Point", r.escape), &root.transform());
        countFor(ai, level);
    }
    // The robbers' gunmen give themselves up to the web too: each one webbed is an arrest.
    Entity& gunman = gunmanTemplate(scene, &level, popup);
    gunman.getComponent<HumanAI>()->HitReaction = HumanAI::Reaction::Surrender;
    spawner(scene, &root.transform(),
            {"GunmanSpawner", 4, 2, 2, {{30, 0, 50}, {-40, 0, 60}, {35, 0, -20}},
             {{{25, 0, 45}, {32, 0, 58}, {40, 0, 48}}, {{-35, 0, 55}, {-45, 0, 66}, {-30, 0, 70}}}},
            &level, {&gunman});
}

// Level index 2, the docks: a gunman patrols by the hero's start, two more stand watch with their
// backs to it (a web each brings the docks' gunmen down), their boss waits behind the hero and runs
// when he turns and sees him; more gunmen come from the far end, and a runner once two have fallen.
void placeDocks(Scene& scene, Entity& root, Level& level, Entity& popup) {
    constexpr float kDockGunmanHealth = 20;
    struct Guard {
        const char* name;
        Vec3 at;
        float yaw;
        Points patrol;   // none: he stands watch
    };
    const Guard guards[] = {{"Gunman1", {-9, 0, -8}, 0, {}},
                            {"Gunman2", {7, 0, -17}, 0, {{7, 0, -17}, {9, 0, -26}, {2, 0, -28}}},
                            {"Gunman3", {9, 0, -31}, 180, {}}};
    for (const Guard& g : guards) {
        Entity& path = scene.createEntity(std::string(g.name) + "Patrol", &root.transform());
        HumanAI& ai = buildGunman(scene, g.name, g.at, markers(scene, path, "Point", g.patrol), &root.transform());
        ai.transform().setEulerAngles({0, g.yaw, 0});
        ai.Health.Health = ai.Health.MaxHealth = kDockGunmanHealth;
        if (g.patrol.empty()) ai.AI_State = HumanAI::State::Idle;
        countFor(ai, level);
    }
    Entity& escape = scene.createEntity("BossEscape", &root.transform());
    HumanAI& boss = buildCivilian(scene, "Boss", {-6, 0, -25}, markers(scene, escape, "Point", {{-12, 0, -30}, {-24, 0, -36}}),
                                  &root.transform());
    // His back to the hero's start: he runs once he turns and sees him.
    boss.transform().setEulerAngles({0, 180, 0});
    countFor(boss, level);
    spawner(scene, &root.transform(),
            {"GunmanSpawner", 2, 1, 4, {{25, 0, 40}, {-30, 0, 50}},
             {{{20, 0, 36}, {28, 0, 46}}, {{-26, 0, 46}, {-34, 0, 56}}}},
            &level, {&gunmanTemplate(scene, &level, popup)});

    placeDocksRunner(scene, root, level, popup);
    placeDocksCoverFire(scene, root, level, popup);
}

} // namespace

void bakeNavigationPerEnvironment(Scene& scene) {
    Entity* environments = scene.findAny("Environment");
    if (!environments) {
        sky::log::warn("LevelEnemies: no \"Environment\" to bake navigation meshes for");
        return;
    }
    environments->addComponent<NavMeshOnStart>();
}

void placeLevelEnemies(Scene& scene, Entity& levelRoot, Level& level, int index) {
    Entity& popup = makeDamagePopup(scene);
    if (index == 1) placeRobbery(scene, levelRoot, level, popup);
    else if (index == 2) placeDocks(scene, levelRoot, level, popup);
    feedbackOnThugs(levelRoot, popup);
}

void placeSandboxEnemies(Scene& scene) {
    Entity& escape = scene.createEntity("CivilianEscape");
    HumanAI& civilian = buildCivilian(scene, "Civilian", Vec3(0), markers(scene, escape, "Point", {{-20, 0, 30}, {-35, 0, 38}}),
                                      nullptr, true);
    relayToSpawner(civilian, nullptr);
    Entity& popup = makeDamagePopup(scene);
    addHumanHitFeedback(civilian, popup);
    Entity& gunman = gunmanTemplate(scene, nullptr, popup);
    // North of the start, beyond the thugs' patrols.
    spawner(scene, nullptr,
            {"HumanSpawner", 6, 2, 3, {{-24, 0, 34}, {6, 0, 36}, {30, 0, 32}},
             {{{-20, 0, 30}, {-8, 0, 34}, {0, 0, 30}}, {{10, 0, 32}, {24, 0, 36}, {28, 0, 26}}}},
            nullptr, {&civilian.entity(), &gunman});
    for (sky::kit::BrawlerAi* ai : scene.findObjectsOfType<sky::kit::BrawlerAi>()) addHitFeedback(ai->entity(), popup);
    placeSandboxRunnerAndCover(scene, popup);
}

} // namespace content
