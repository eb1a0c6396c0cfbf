#include "content/BossEncounters.h"

#include <functional>
#include <string>

#include "combat/QTE.h"
#include "content/BossPrefab.h"
#include "content/BrutePrefab.h"
#include "content/SandboxScene.h"
#include "content/SwipePrompt.h"
#include "content/ZombiePrefab.h"
#include "enemies/Enemy.h"
#include "enemies/SlowZombieBehaviour.h"
#include "enemies/VadoTransformer.h"
#include "hero/WebBullet.h"
#include "hero/WebStunOnly.h"
#include "level/ActionDone_OnTrigger.h"
#include "level/Level.h"
#include "platform/Entity.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/character/BrawlerAi.h"
#include "platform/character/DelayedActivator.h"
#include "platform/character/HealthPool.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"

namespace content {

namespace {

using sky::Entity;
using sky::Scene;
using sky::Vec3;

// How long a fallen zombie lies before it is removed.
constexpr float kZombieRemoveSeconds = 4;
constexpr float kZombieStopDistance = 0.5f;
// The ice melts this long after the freeze unless an up swipe breaks it.
constexpr float kMeltSeconds = 4;

// The hero's HUD may be hidden (behind the objective dialog) while the scene is built.
Entity* hudPart(Scene& scene, const char* name) { return scene.findAny(name); }

SwipePrompt heroPrompt(Scene& scene) {
    SwipePrompt p;
    p.area = hudPart(scene, "SwipeArea");
    p.up = hudPart(scene, "SwipeUp");
    p.upText = hudPart(scene, "SwipeUpText");
    p.down = hudPart(scene, "SwipeDown");
    p.left = hudPart(scene, "SwipeLeft");
    p.right = hudPart(scene, "SwipeRight");
    if (!p.area) sky::log::warn("Boss encounters: the hero's HUD has no SwipeArea; the bosses' prompts stay hidden");
    return p;
}

// What a death does: a log line and, in a level, a kill unless the hero's web already counted it.
using DeathReport = std::function<std::function<void()>(Entity&)>;

DeathReport levelKills(Level& level) {
    sky::Ref<Level> counter(&level);
    return [counter](Entity& enemy) -> std::function<void()> {
        sky::Ref<Entity> self(&enemy);
        const std::string line = counter->entity().name + ": " + enemy.name + " beaten";
        return [counter, self, line] {
            Level* l = counter.get();
            if (!l || (self && WebBullet::countedAsKill(*self))) return;
            sky::log::debug(line);
            l->IncKillCount();
        };
    };
}

DeathReport logOnly(const std::string& place) {
    return [place](Entity& enemy) -> std::function<void()> {
        const std::string line = place + ": " + enemy.name + " beaten";
        return [line] { sky::log::debug(line); };
    };
}

struct BossPlan {
    const char* name;
    Vec3 at;
    BossAttacks attacks;
};

struct SpecialsPlan {
    // The freeze boss before the laser boss: the laser opens the prompt of the last started.
    BossPlan bosses[4];
    Vec3 fighter;
};

void placeBosses(Scene& scene, const SpecialsPlan& plan, sky::Transform* parent, Entity* rock, const DeathReport& report) {
    const SwipePrompt prompt = heroPrompt(scene);
    for (const BossPlan& b : plan.bosses) {
        Entity& boss = buildBoss(scene, b.name, b.at, nullptr, b.attacks, &prompt, parent);
        // A boss is beaten, not webbed: the web only stuns it.
        boss.addComponent<WebStunOnly>();
        const std::function<void()> death = report(boss);
        boss.getComponent<sky::kit::BrawlerAi>()->onDead.bindFunction([death] { death(); });
    }
    // At the top of the scene: the brute's movement turns and measures from the root of its
    // hierarchy, which under a level would be the whole of the levels.
    Entity& brute = buildBrute(scene, "Brute", plan.fighter, rock, nullptr);
    brute.getComponent<Enemy>()->onDeath.bindFunction(report(brute));
    Entity& fighter = buildThug(scene, "Fighter", plan.fighter, nullptr, parent);
    // He counts only as the brute he becomes.
    fighter.addComponent<WebStunOnly>();
    makeTransformer(fighter, brute);
    const std::string line = fighter.name + " turned into " + brute.name;
    fighter.getComponent<VadoTransformer>()->onVadoAwake.bindFunction([line] { sky::log::debug(line); });
}

// Every blow the zombie takes is logged with the health it leaves; its death is reported and its
// body removed a little later.
void wireZombie(Entity& zombie, const DeathReport& report) {
    auto* behaviour = zombie.getComponent<SlowZombieBehaviour>();
    // It stops to bite within this plus 0.8: inside the reach of the hero's fists (about 1.5 m).
    behaviour->stoppingDistance = kZombieStopDistance;
    sky::Ref<SlowZombieBehaviour> ref(behaviour);
    const std::string name = zombie.name;
    zombie.getComponent<sky::kit::HealthPool>()->onReceiveDamage.bindFunction([ref, name](const sky::kit::DamageRecord&) {
        if (SlowZombieBehaviour* z = ref.get()) sky::log::debug(name + " hit, health " + std::to_string(static_cast<int>(z->animalHealth)));
    });
    Scene& scene = zombie.scene();
    Entity& remover = scene.createEntity("Remover", &zombie.transform());
    auto& timer = remover.addComponent<sky::kit::DelayedActivator>();
    timer.target = &scene.createEntity("Removed", &remover.transform());
    timer.delay = kZombieRemoveSeconds;
    sky::Ref<Entity> body(&zombie);
    timer.onActivated.bindFunction([body] {
        if (Entity* e = body.get()) e->scene().destroy(*e);
    });
    remover.setActive(false);
    sky::Ref<Entity> removerRef(&remover);
    behaviour->OnDeath.bindFunction(report(zombie));
    behaviour->OnDeath.bindFunction([removerRef] {
        if (Entity* r = removerRef.get()) r->setActive(true);
    });
}

} // namespace

void addQuickTimeEvents(Entity& hero, Entity& hud) {
    const SwipePrompt prompt = buildSwipePrompt(hud);
    // Over the camera area, so swipes reach it while it shows, and under the buttons.
    if (sky::Transform* cameraArea = hud.transform().find("CameraTouchArea"))
        prompt.area->transform().setSiblingIndex(cameraArea->siblingIndex() + 1);
    buildFreezer(hero.scene(), hero, kMeltSeconds);
}

void placeHarbourBosses(Scene& scene, Level& level, Entity* rock) {
    // Away from the start and the thugs behind it; the laser boss close enough west that its beam,
    // after its dash, reaches the hero at the start.
    const SpecialsPlan plan{{{"SpinBoss", {-24, 0, -30}, {.spin = true}},
                             {"FreezeBoss", {-8, 0, -34}, {.freeze = true}},
                             {"LaserBoss", {-14, 0, 3}, {.laser = true}},
                             {"RageBoss", {24, 0, -30}, {.rage = true}}},
                            {36, 0, -24}};
    placeBosses(scene, plan, &level.transform(), rock, levelKills(level));
}

void placeRooftopZombies(Scene& scene, Level& level) {
    // One keeps the second roof, by its checkpoint, awake from the start: it cannot leave its roof,
    // so it waits at the edge nearest the hero and bites whoever climbs or zips up to it.
    wireZombie(buildZombie(scene, "Zombie3", {24, 18, 40}, &level.transform()), logOnly(level.entity().name));
    // They lurk in the street between the blocks and wake when the hero comes down into it: awake
    // from the start they would hunt him over the whole 90 seconds wherever he went.
    Entity& street = scene.createEntity("ZombieStreet", &level.transform());
    street.layer = sky::Layers::kSensor;
    street.transform().setPosition({20, 0, 22});
    street.addComponent<sky::BoxCollider>(Vec3(24, 4, 20), Vec3(0, 2, 0)).setTrigger(true);
    auto& wake = street.addComponent<ActionDone_OnTrigger>();
    const Vec3 spots[] = {{16, 0, 26}, {26, 0, 16}};
    int n = 0;
    for (const Vec3& at : spots) {
        Entity& zombie = buildZombie(scene, "Zombie" + std::to_string(++n), at, &level.transform());
        wireZombie(zombie, logOnly(level.entity().name));
        zombie.setActive(false);
        sky::Ref<Entity> ref(&zombie);
        wake.onTrigger.bindFunction([ref] {
            if (Entity* z = ref.get()) z->setActive(true);
        });
    }
}

void placeSpecialEnemies(Scene& scene, const std::vector<Level*>& levels, Entity* rock) {
    constexpr size_t kRooftops = 3, kHarbour = 4;
    if (levels.size() <= kHarbour) return;
    placeRooftopZombies(scene, *levels[kRooftops]);
    placeHarbourBosses(scene, *levels[kHarbour], rock);
}

void placeSandboxSpecials(Scene& scene, Entity* rock) {
    const SpecialsPlan plan{{{"SpinBoss", {-22, 0, -30}, {.spin = true}},
                             {"FreezeBoss", {-8, 0, -32}, {.freeze = true}},
                             {"LaserBoss", {8, 0, -32}, {.laser = true}},
                             {"RageBoss", {22, 0, -30}, {.rage = true}}},
                            {34, 0, 30}};
    placeBosses(scene, plan, nullptr, rock, logOnly("Sandbox"));
    wireZombie(buildZombie(scene, "Zombie", {-35, 0, 35}), logOnly("Sandbox"));
}

} // namespace content
