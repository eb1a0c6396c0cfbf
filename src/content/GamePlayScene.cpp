/*
 * Builds the whole playable scene in code from a table of five mission plans. The entry function
 * picks the current plan, makes the hero, surroundings and HUD, then builds all five levels,
 * whichever is current, as inactive subtrees, and after them the game manager with its dialogs.
 * Events join the parts: an enemy's death can raise its level's kill count, a level reports
 * completion, failure or time-out to the manager, and hero death and revival pass through the
 * level list. Order matters, since later steps take references to earlier objects and callbacks
 * need both ends to exist.
 */
#include "content/GamePlayScene.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/ParticleLook.h"
#include "level/ActionDone_OnTrigger.h"
#include "level/CheckpointParticleOff.h"
#include "level/EnvironmentManager.h"
#include "level/GameLevels.h"
#include "level/GameManager.h"
#include "level/Level.h"
#include "level/LevelFailOnCollisionEnter.h"
#include "level/Level_CheckPoint.h"
#include "level/Navigator.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundSource.h"
#include "platform/character/HeroController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/LightSource.h"
#include "platform/render/RenderMaterial.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLayer.h"
#include "platform/ui/UiTheme.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "state/GameConstants.h"

#include "content/BossEncounters.h"
#include "content/BrawlerPrefab.h"
#include "content/ComboSelectionScene.h"
#include "content/GameLayers.h"
#include "content/HeroPrefab.h"
#include "content/HeroSwingWiring.h"
#include "content/LevelBounds.h"
#include "content/LevelSwingContent.h"
#include "content/LevelCutScenes.h"
#include "content/LevelObjectives.h"
#include "content/LevelEnemies.h"
#include "content/SandboxScene.h"
#include "content/SharedSounds.h"
#include "content/StonePrefab.h"
#include "content/TutorialSteps.h"
#include "enemies/Enemy.h"
#include "hero/WebBullet.h"
#include "platform/character/BrawlerAi.h"

namespace content {

namespace {

using sky::Color;
using sky::Entity;
using sky::Scene;
using sky::UiBuilder;
using sky::Vec2;
using sky::Vec3;

struct HeroSetup {
    Entity* hero = nullptr;
    Entity* camera = nullptr;
    Entity* controls = nullptr;   // the hero's on-screen controls canvas
};

// position is the foot of the trigger, not its middle: checkPoint raises the 4-unit box by 2, so a
// plan at height 12 is reached between heights 12 and 16.
struct CheckPointPlan {
    Vec3 position;
    int waitBeforeCompletion = 0;
};

struct BrawlerPlan {
    Vec3 position;
    std::vector<Vec3> loop;
};

// The defaults describe an untimed kill mission at the origin without arrow, water or escape zone,
// so a plan needs to set only what differs. Empty lists and an unset escapeZone build nothing in
// buildLevel.
struct LevelPlan {
    std::string name;
    std::string objective;
    LevelMissionType mission = LevelMissionType::Kill;
    int maxKills = 0;
    int maxArrests = 0;
    TimerType timer = TimerType::NoTime;
    float levelTime = 0;
    NavigatorStatus navigation = NavigatorStatus::Notavailable;
    Vec3 spawn{0};
    float spawnYaw = 0;
    std::vector<CheckPointPlan> checkPoints;
    bool water = false;
    std::optional<Vec3> escapeZone;
    // Melee thugs standing guard; each knock-out counts as a kill.
    std::vector<Vec3> thugs;
    // Street brawlers walking their loops, and the loose stones they may throw; each brawler beaten
    // counts as a kill too.
    std::vector<BrawlerPlan> brawlers;
    std::vector<Vec3> stones;
};

// The five missions, indexed like LEVELNO.
std::vector<LevelPlan> levelPlans() {
    // Sized up front because the references below point into the vector; a push_back after they
    // are taken could move the elements and leave them dangling. A sixth plan needs a larger size
    // here and an entry of its own in EnvForLevel.
    std::vector<LevelPlan> plans(5);
    LevelPlan& streets = plans[0];
    streets.name = "Downtown Streets";
    streets.objective = "Follow the arrow to the corner and take down 3 thugs.";
    streets.mission = LevelMissionType::Kill;
    streets.maxKills = 3;
    streets.navigation = NavigatorStatus::Available;
    streets.checkPoints = {{{0, 0, 24}, 0}, {{18, 0, 40}, 0}};
    streets.thugs = {{16, 0, 44}, {21, 0, 42}, {18, 0, 47}};
    // On the way to the first checkpoint, and between the two.
    streets.brawlers = {{{2, 0, 14}, {{-2, 0, 13}, {4, 0, 13}, {4, 0, 16}, {-2, 0, 16}}},
                        {{20, 0, 30}, {{18, 0, 28}, {22, 0, 28}, {22, 0, 32}, {18, 0, 32}}}};
    streets.stones = {{-4, 0, 18}, {6, 0, 19}, {24, 0, 34}};

    LevelPlan& robbery = plans[1];
    robbery.name = "Bank Robbery";
    robbery.objective = "Web up and arrest 2 robbers.";
    robbery.mission = LevelMissionType::Capture;
    robbery.maxArrests = 2;
    robbery.spawn = {-10, 0, 0};

    LevelPlan& docks = plans[2];
    docks.name = "The Docks";
    docks.objective = "Defeat 3 of the gang, the runner among them before he reaches the west gate, and capture their boss.";
    docks.mission = LevelMissionType::Kill_Capture;
    // Two gunmen and the runner, who breaks for the gate at the first kill.
    docks.maxKills = 3;
    docks.maxArrests = 1;
    docks.spawn = {0, 0, -20};
    // The west gate, at the end of the runner's road past the start.
    docks.escapeZone = Vec3(-52, 0, -18);

    LevelPlan& rooftops = plans[3];
    rooftops.name = "Rooftop Run";
    rooftops.objective = "Reach all 3 rooftops before time runs out.";
    rooftops.mission = LevelMissionType::CheckPointBased;
    rooftops.timer = TimerType::TimeBased;
    rooftops.levelTime = 90;
    rooftops.navigation = NavigatorStatus::Available;
    // On the roofs of Block1, Block2 and Block3: zip up and climb, or climb from the street.
    rooftops.checkPoints = {{{0, 12, 34}, 1}, {{28, 18, 44}, 1}, {{40, 14, 2}, 1}};

    LevelPlan& harbour = plans[4];
    harbour.name = "Harbour Ambush";
    harbour.objective = "The gang holds the quay: 4 thugs, 2 brawlers, 4 bosses and a fighter who turns brute. Take down all 11.";
    harbour.mission = LevelMissionType::Kill;
    // Every enemy of the finale: the thugs, the brawlers, the four bosses and the brute (the fighter
    // counts as the brute he becomes). A web only stuns a boss, so the bosses must be fought.
    harbour.maxKills = 11;
    harbour.spawnYaw = 90;
    harbour.water = true;
    harbour.thugs = {{-3, 0, -16}, {2, 0, -18}, {-1, 0, -19}, {4, 0, -15}};
    // To either side of the start, beyond the distance at which a brawler notices the hero.
    harbour.brawlers = {{{12, 0, 1}, {{11, 0, 2}, {14, 0, 2}, {14, 0, -1}, {11, 0, -1}}},
                        {{-13, 0, -3}, {{-12, 0, -2}, {-15, 0, -2}, {-15, 0, -6}, {-12, 0, -6}}}};
    harbour.stones = {{15, 0, 4}, {-16, 0, 0}};
    return plans;
}

// There is no default branch, so a compiler that checks enum switches can point out a mission type
// added without a text; at run time such a value falls through to "MISSION".
std::string missionTypeName(LevelMissionType type) {
    switch (type) {
    case LevelMissionType::Kill: return "TAKE DOWN";
    case LevelMissionType::Capture: return "CAPTURE";
    case LevelMissionType::Kill_Capture: return "TAKE DOWN AND CAPTURE";
    case LevelMissionType::CheckPointBased: return "CHECKPOINT RACE";
    }
    return "MISSION";
}

// Drops the fraction, then splits the whole seconds by 60: 90 gives 1 and 30, shown as "1 : 30".
std::string clockText(float seconds) {
    const int s = static_cast<int>(seconds);
    return std::to_string(s / 60) + " : " + std::to_string(s % 60);
}

// Each call makes a new material, even for the same name and colour. building and climbable count
// on this: they change the texture and its scale on one object's material without touching
// another's.
std::shared_ptr<sky::RenderMaterial> material(const std::string& name, Color color) {
    auto m = std::make_shared<sky::RenderMaterial>(name);
    m->setColor(color);
    return m;
}

// A solid, drawn box whose transform scale is its size.
Entity& box(Scene& scene, Entity& parent, std::string name, Vec3 centre, Vec3 size, Color color) {
    Entity& e = scene.createEntity(name, &parent.transform());
    e.transform().setPosition(centre);
    e.transform().setLocalScale(size);
    e.addComponent<sky::MeshDrawer>(sky::MeshKind::Box, material(name, color));
    // A unit cube in local space: the transform scale stretches it to the drawn size. Passing size
    // here as well would apply it twice.
    e.addComponent<sky::BoxCollider>(Vec3(1));
    return e;
}

// A building the hero can zip to: glass and steel ("Building" layer).
Entity& building(Scene& scene, Entity& parent, std::string name, Vec3 centre, Vec3 size) {
    Entity& e = box(scene, parent, std::move(name), centre, size, Color{0.55f, 0.62f, 0.72f, 1});
    e.layer = buildingLayer();
    auto* look = e.getComponent<sky::MeshDrawer>()->sharedMaterial().get();
    look->setMainTexture("facade");
    // One facade tile per 4 units of width and height: TowerA, 10 by 20, gets 2.5 by 5 tiles. The
    // lower limit of 1 keeps a wall narrower than 4 from showing just part of the picture. size.z
    // plays no part.
    look->setMainTextureScale({std::max(1.0f, size.x / 4), std::max(1.0f, size.y / 4)});
    return e;
}

// A building whose walls the hero climbs (and zips to): warm brick ("Climbable" layer). Its
// faces that look along z are the ones to climb: the climb holds the hero to a wall along z.
Entity& climbable(Scene& scene, Entity& parent, std::string name, Vec3 centre, Vec3 size) {
    Entity& e = box(scene, parent, std::move(name), centre, size, Color{0.72f, 0.42f, 0.32f, 1});
    e.layer = climbableLayer();
    auto* look = e.getComponent<sky::MeshDrawer>()->sharedMaterial().get();
    look->setMainTexture("brick");
    look->setMainTextureScale({std::max(1.0f, size.x / 3), std::max(1.0f, size.y / 3)});
    return e;
}

// ---- hero ----

HeroSetup makeHero(Scene& scene, const Vec3& position) {
    HeroRig rig = buildHero(scene, position);
    return {rig.hero, rig.camera, rig.hud};
}

// ---- world ----

Entity& environment(Scene& scene, Entity& root, const std::string& name, Color groundColor) {
    Entity& env = scene.createEntity(name, &root.transform());
    // A 1-unit slab centred at -0.5 has its top at y 0, the height the building bases stand on. It
    // covers x from -60 to 60 and z from -40 to 80, so whatever a plan places must fall inside
    // that to have ground under it.
    box(scene, env, "Ground", {0, -0.5f, 20}, {120, 1, 120}, groundColor);
    return env;
}

void buildEnvironments(Scene& scene) {
    Entity& sun = scene.createEntity("Sun");
    sun.transform().setEulerAngles({50, -30, 0});
    sun.addComponent<sky::LightSource>(sky::LightKind::Directional).intensity = 1.1f;
    Entity& root = scene.createEntity("Environment");
    // EnvForLevel is filled at the end in the order of the plans, one entry per level; city goes
    // in twice so that docks lands at index 2, rooftops at 3 and harbour at 4.
    auto& manager = root.addComponent<EnvironmentManager>();
    const Color concrete{0.45f, 0.45f, 0.48f, 1};

    // Every environment has walls to climb and buildings to zip to (zips from level index 3 on).
    Entity& city = environment(scene, root, "CityBlocks", concrete);
    building(scene, city, "TowerA", {-14, 10, 30}, {10, 20, 10});
    building(scene, city, "TowerB", {14, 14, 12}, {8, 28, 8});
    climbable(scene, city, "Garage", {-8, 3, 12}, {6, 6, 4});
    Entity& docks = environment(scene, root, "Docks", Color{0.5f, 0.42f, 0.3f, 1});
    climbable(scene, docks, "Warehouse", {12, 4, 0}, {16, 8, 24});
    // Right ahead of the level's start.
    climbable(scene, docks, "Containers", {0, 3, -12}, {8, 6, 3});
    building(scene, docks, "Silo", {-14, 8, 10}, {6, 16, 6});
    Entity& rooftops = environment(scene, root, "Rooftops", concrete);
    // The roof heights must match the checkpoint heights in levelPlans. Block1 is centred at 6 and
    // is 12 high, so its roof is at 6 + 6 = 12; Block2 gives 9 + 9 = 18 and Block3 7 + 7 = 14.
    climbable(scene, rooftops, "Block1", {0, 6, 32}, {12, 12, 12});
    climbable(scene, rooftops, "Block2", {28, 9, 42}, {12, 18, 12});
    climbable(scene, rooftops, "Block3", {40, 7, 0}, {10, 14, 10});
    building(scene, rooftops, "Spire", {-20, 15, 18}, {8, 30, 8});
    Entity& harbour = environment(scene, root, "Harbour", Color{0.4f, 0.4f, 0.38f, 1});
    box(scene, harbour, "Pier", {0, 0.5f, 40}, {8, 1, 40}, Color{0.45f, 0.35f, 0.25f, 1});
    climbable(scene, harbour, "Boathouse", {22, 5, -6}, {10, 10, 8});
    building(scene, harbour, "Lighthouse", {-16, 12, 40}, {6, 24, 6});
    // Levels 1 and 2 share the city blocks.
    for (Entity* env : {&city, &city, &docks, &rooftops, &harbour}) manager.EnvForLevel.emplace_back(env);
}

// ---- HUD ----

struct ObjectiveHud {
    Navigator* navigator = nullptr;
    Entity* timerPanel = nullptr;
};

// Every image and text here gives up raycastTarget, as it would otherwise take touches meant for
// the hero's controls. The texts that depend on the target start hidden, and the Navigator gets
// pointers to them to work with.
ObjectiveHud buildObjectiveHud(Scene& scene, const LevelPlan& current) {
    Entity& canvas = UiBuilder::canvas(scene, "ObjectiveHUD", 1);
    Entity& arrowRoot = UiBuilder::element(canvas, "Navigator", {0, 0}, {160, 120});
    arrowRoot.getComponent<sky::UiRect>()->pin({0.5f, 1}, {0, -20}, {160, 120});
    auto& nav = arrowRoot.addComponent<Navigator>();
    auto& arrow = UiBuilder::image(arrowRoot, "Arrow", {0, 20}, {60, 60}, Color::yellow());
    arrow.sprite = "arrow";
    arrow.raycastTarget = false;
    auto& panel = UiBuilder::image(arrowRoot, "DistancePanel", {0, -35}, {110, 36}, sky::UiTheme::current().palette.panel);
    panel.sprite = "plate";
    panel.raycastTarget = false;
    // Only the plate's image is disabled; its entity stays active because DistanceText is a child
    // of it, with a switch of its own.
    panel.setEnabled(false);
    auto& distance = UiBuilder::text(panel.entity(), "DistanceText", {0, 0}, {110, 36}, "", 24);
    distance.raycastTarget = false;
    distance.entity().setActive(false);
    auto& up = UiBuilder::text(arrowRoot, "UpMSG", {0, -70}, {300, 30}, "Target is above you", 20);
    up.raycastTarget = false;
    up.entity().setActive(false);
    auto& down = UiBuilder::text(arrowRoot, "DownMSG", {0, -70}, {300, 30}, "Target is below you", 20);
    down.raycastTarget = false;
    down.entity().setActive(false);
    nav.targetPointing_Arrow = &arrow.transform();
    nav.distance_Text = &distance;
    nav.UpMSG = &up.entity();
    nav.DownMSG = &down.entity();

    // Top left: the pause button has the top right corner.
    auto& timerBack = UiBuilder::image(canvas, "TimerPanel", {0, 0}, {180, 60}, Color{0, 0, 0, 0.5f});
    timerBack.entity().getComponent<sky::UiRect>()->pin({0, 1}, {20, -20}, {180, 60});
    timerBack.raycastTarget = false;
    timerBack.sprite = "plate";
    timerBack.color = sky::UiTheme::current().palette.panel;
    // The first text comes from the current plan alone, though all levels share the panel: with
    // Rooftop Run it reads "1 : 30", with an untimed mission it is empty.
    const std::string startText = current.timer == TimerType::TimeBased ? clockText(current.levelTime) : "";
    auto& timerText = UiBuilder::text(timerBack.entity(), "TimerText", {0, 0}, {180, 60}, startText, sky::UiTheme::current().type.hudNumber);
    timerText.raycastTarget = false;
    timerText.bold = true;
    timerText.color = sky::UiTheme::current().palette.warning;
    timerBack.entity().setActive(false);
    return {&nav, &timerBack.entity()};
}

// The click of pauseButton is bound later, in buildGamePlay, because the game manager does not
// exist yet when these controls are built.
struct PlayerControls {
    Entity* root = nullptr;
    sky::UiButton* pauseButton = nullptr;
};

// The hero's controls and the pause button: what the game manager hides and shows as one.
PlayerControls buildPlayerControls(Scene& scene, Entity* heroControls) {
    Entity& controls = UiBuilder::canvas(scene, "PlayerControls");
    if (heroControls) heroControls->transform().setParent(&controls.transform(), false);
    sky::UiButton& pause = UiBuilder::button(controls, "PauseButton", {0, 0}, {90, 90}, "");
    pause.entity().getComponent<sky::UiImage>()->sprite = "icon_pause";
    pause.entity().getComponent<sky::UiRect>()->pin({1, 1}, {-15, -15}, {90, 90});
    // In play P and the back key pause; the pause dialog's own keys resume.
    pause.shortcutKeys = {"p", "escape"};
    controls.setActive(false);
    return {&controls, &pause};
}

// ---- levels ----

Entity& checkPoint(Scene& scene, Entity& level, int number, const CheckPointPlan& plan) {
    // A checkpoint has two nested triggers: the outer box belongs to Level_CheckPoint, the smaller
    // sphere on the marker to CheckpointParticleOff. Walking straight in along an axis, the hero
    // crosses the box 2 units from the centre and the sphere at 1.5.
    Entity& cp = scene.createEntity("CheckPoint" + std::to_string(number), &level.transform());
    cp.layer = sky::Layers::kSensor;
    cp.transform().setPosition(plan.position);
    cp.addComponent<sky::BoxCollider>(Vec3(4, 4, 4), Vec3(0, 2, 0)).setTrigger(true);
    auto& c = cp.addComponent<Level_CheckPoint>();
    c.CompleteOn = Reason::CheckPointCompleted;
    c.WaitBeforeCompletion = plan.waitBeforeCompletion;
    Entity& marker = scene.createEntity("Marker", &cp.transform());
    marker.layer = sky::Layers::kSensor;
    addParticles(marker, {.gravity = -1, .spreadAngle = 15, .color = Color::yellow()});
    marker.transform().setLocalEulerAngles({-90, 0, 0});
    marker.addComponent<sky::SphereCollider>(1.5f).setTrigger(true);
    marker.addComponent<CheckpointParticleOff>();
    cp.setActive(false);
    return cp;
}

// A kill for the level, unless the hero's web already counted this enemy.
std::function<void()> killFor(Level& level, Entity& enemy, const std::string& what) {
    // The callback may outlive both objects, so it holds refs that can be tested, plus a copy of
    // the log line. With the level gone it does nothing. With the enemy gone the web's record
    // cannot be asked for, and the kill counts.
    sky::Ref<Level> counter(&level);
    sky::Ref<Entity> self(&enemy);
    const std::string line = level.entity().name + ": " + enemy.name + " " + what;
    return [counter, self, line] {
        Level* l = counter.get();
        // A web that counted this enemy has already added its kill; returning here keeps one enemy
        // from adding 2 to the count.
        if (!l || (self && WebBullet::countedAsKill(*self))) return;
        sky::log::debug(line);
        l->IncKillCount();
    };
}

void placeBrawlers(Scene& scene, Entity& e, Level& level, const LevelPlan& plan, Entity* rock) {
    for (size_t i = 0; i < plan.brawlers.size(); ++i) {
        const BrawlerPlan& b = plan.brawlers[i];
        Entity& brawler = buildPatrollingBrawler(scene, "Brawler" + std::to_string(i + 1), b.position, b.loop, rock, &e.transform());
        // Brawlers report through Enemy::onDeath, thugs through BrawlerAi::onDead; both end in
        // killFor, so one rule decides whether a kill counts.
        brawler.getComponent<Enemy>()->onDeath.bindFunction(killFor(level, brawler, "beaten"));
    }
    for (size_t i = 0; i < plan.stones.size(); ++i)
        buildLooseStone(scene, "Stone" + std::to_string(i + 1), plan.stones[i], &e.transform());
}

Level& buildLevel(Scene& scene, Entity& root, int index, const LevelPlan& plan, sky::Transform& hero, Entity& timerPanel,
                  Entity* rock) {
    // What is created here hangs under this entity, so one switch governs it all. Names count from
    // 1 while indexes count from 0: index 2 becomes "Level3".
    Entity& e = scene.createEntity("Level" + std::to_string(index + 1), &root.transform());
    // Web balls find the level they count kills for by this tag.
    e.tag = WebBullet::kLevelTag;
    auto& level = e.addComponent<Level>();
    level.MissionType = plan.mission;
    level.MaxKills = plan.maxKills;
    level.MaxArrests = plan.maxArrests;
    level.LevelTimerType = plan.timer;
    level.LevelTime = plan.levelTime;
    level.Navigation = plan.navigation;
    level.Player = &hero;
    level.TimerTxt = &timerPanel;
    Entity& spawn = scene.createEntity("SpawnPoint", &e.transform());
    spawn.transform().setPosition(plan.spawn);
    spawn.transform().setEulerAngles({0, plan.spawnYaw, 0});
    level.PlayerSpawnPoint = &spawn.transform();
    addLevelBounds(scene, e, level, spawn.transform());
    for (size_t i = 0; i < plan.checkPoints.size(); ++i)
        level.LevelCheckPoint.emplace_back(&checkPoint(scene, e, static_cast<int>(i) + 1, plan.checkPoints[i]));
    if (plan.escapeZone) {
        // A runner reaching the getaway point ends the mission.
        Entity& zone = scene.createEntity("GetawayPoint", &e.transform());
        zone.layer = sky::Layers::kSensor;
        // The runner heads for the object tagged "run".
        zone.tag = "run";
        zone.transform().setPosition(*plan.escapeZone);
        zone.addComponent<sky::BoxCollider>(Vec3(6, 4, 6), Vec3(0, 2, 0)).setTrigger(true);
        auto& action = zone.addComponent<ActionDone_OnTrigger>();
        // The zone answers to enemies by layer, so the hero may cross it without failing the
        // mission; this is why buildGamePlay has the enemy layer named before any level is built.
        action.checkLayer = true;
        action.onTrigger.bind(level, &Level::OnTaskFailed);
    }
    if (plan.water) {
        // The top lies at -0.4 + 0.5 = 0.1, just above the ground's 0, so a hero walking in meets
        // the water and not the slab under it. box leaves the collider solid, as a collision,
        // unlike a trigger, requires.
        Entity& water = box(scene, e, "Water", {0, -0.4f, 12}, {60, 1, 12}, Color{0.1f, 0.3f, 0.6f, 1});
        // Drowning is a death.
        water.addComponent<LevelFailOnCollisionEnter>().LevelFail.bind(level, &Level::OnDeath);
    }
    for (size_t i = 0; i < plan.thugs.size(); ++i) {
        Entity& thug = buildThug(scene, "Thug" + std::to_string(i + 1), plan.thugs[i], nullptr, &e.transform());
        // A thug the web already counted is no second kill when it is knocked out too.
        const std::function<void()> kill = killFor(level, thug, "knocked out");
        thug.getComponent<sky::kit::BrawlerAi>()->onDead.bindFunction([kill] { kill(); });
    }
    placeBrawlers(scene, e, level, plan, rock);
    // This call works from the index, not from the plan, so reordering levelPlans would shift its
    // enemies to another mission.
    placeLevelEnemies(scene, e, level, index);
    // Built levels stay off so that the five, which overlap in space, are not live at the same
    // time.
    e.setActive(false);
    return level;
}

// ---- game manager and dialogs ----

// A full-screen dialog: a layer (it alone takes input while on top) with a dimmer over what lies
// below, an opaque panel and a title. Its buttons are its direct children, so scripts reach them
// as "DialogName/ButtonName"; the first built has the focus when the dialog opens.
Entity& dialog(Entity& canvas, const std::string& name, const std::string& title) {
    Entity& d = UiBuilder::fill(canvas, name);
    d.addComponent<sky::UiLayer>();
    d.addComponent<sky::UiImage>().color = sky::UiTheme::current().palette.dimmer;
    // The panel is 680 by 460 around the centre, so contents must stay within 340 to either side
    // and 230 up or down; the title reaches from 135 to 205.
    UiBuilder::panel(d, "Panel", {0, 0}, {680, 460});
    auto& heading = UiBuilder::text(d, "Title", {0, 170}, {640, 70}, title, sky::UiTheme::current().type.title);
    heading.raycastTarget = false;
    heading.bold = true;
    d.setActive(false);
    return d;
}

sky::UiButton& dialogButton(Entity& d, const std::string& name, Vec2 position, const std::string& label, GameManager& gm,
                            void (GameManager::*operation)()) {
    // name is the key scripts look the button up by, label the text on it. At a height of 72, the
    // steps of 90 and 100 used between buttons leave gaps of 18 and 28.
    sky::UiButton& b = UiBuilder::button(d, name, position, {280, 72}, label);
    b.onClick.bind(gm, operation);
    return b;
}

// The back key presses this button of the dialog.
void backButton(Entity& d, sky::UiButton& b) { d.getComponent<sky::UiLayer>()->cancelButton = sky::Ref<sky::UiButton>(&b); }

std::shared_ptr<const sky::SoundClip> clip(const std::string& name, float length) { return sky::SoundClip::make(name, length); }

// The dialogs start hidden and the manager gets a pointer to each. Texts are taken from the
// current plan once, so the objective dialog shows the mission that was picked when the scene was
// built.
GameManager& buildGameManager(Scene& scene, const LevelPlan& current) {
    Entity& canvas = UiBuilder::canvas(scene, "GameManager", 10);
    auto& music = canvas.addComponent<sky::SoundSource>();
    music.clip = clip("GamePlayMusic", 120);
    music.loop = true;
    auto& gm = canvas.addComponent<GameManager>();
    gm.WaitBeforeLF = 2;
    gm.WaitBeforeLC = 2;
    // The click has an entity and a source of its own, so that playing it leaves the looping music
    // on the canvas alone.
    Entity& click = scene.createEntity("ButtonClick", &canvas.transform());
    auto& clickSound = click.addComponent<sky::SoundSource>();
    clickSound.clip = clip("ButtonClick", 0.15f);
    gm.ButtonClickAudioSource = &clickSound;

    Entity& objective = dialog(canvas, "ObjectiveDLG", "MISSION");
    auto& level = UiBuilder::text(objective, "LevelName", {0, 110}, {600, 40},
                                  current.name + "  \u00b7  " + missionTypeName(current.mission), sky::UiTheme::current().type.heading);
    level.raycastTarget = false;
    level.color = sky::UiTheme::current().palette.accent;
    auto& line = UiBuilder::text(objective, "ObjectiveText", {0, 20}, {600, 140}, current.objective, 30);
    line.raycastTarget = false;
    line.entity().addComponent<sky::SoundSource>().clip = clip("Typing", 0.05f);
    dialogButton(objective, "StartButton", {0, -150}, "START", gm, &GameManager::StartGame);
    gm.ObjectiveDLG = &objective;
    gm.ObjectiveText = &line;

    Entity& pause = dialog(canvas, "PauseDLG", "PAUSED");
    sky::UiButton& resume = dialogButton(pause, "ResumeButton", {0, 60}, "RESUME", gm, &GameManager::Resume);
    // P works as a toggle: it presses the pause button in play, and here, with the dialog's layer
    // alone taking input, it presses RESUME.
    resume.shortcutKeys = {"p"};
    backButton(pause, resume);
    dialogButton(pause, "RestartButton", {0, -30}, "RESTART", gm, &GameManager::Restart);
    dialogButton(pause, "HomeButton", {0, -120}, "HOME", gm, &GameManager::Home);
    gm.PauseDLG = &pause;

    // No back-key answer is set here, nor on the objective, fail and revive dialogs: the player
    // has to choose a button.
    Entity& complete = dialog(canvas, "LevelCompleteDLG", "MISSION COMPLETE");
    gm.NextButton = &dialogButton(complete, "NextButton", {0, 60}, "NEXT", gm, &GameManager::Next).entity();
    dialogButton(complete, "RestartButton", {0, -30}, "RESTART", gm, &GameManager::Restart);
    dialogButton(complete, "HomeButton", {0, -120}, "HOME", gm, &GameManager::Home);
    gm.LevelCompleteDLG = &complete;

    Entity& fail = dialog(canvas, "LevelFailDLG", "MISSION FAILED");
    dialogButton(fail, "RestartButton", {0, 20}, "RESTART", gm, &GameManager::Restart);
    dialogButton(fail, "HomeButton", {0, -80}, "HOME", gm, &GameManager::Home);
    gm.LevelFailDLG = &fail;

    Entity& revive = dialog(canvas, "RevivePanel", "REVIVE?");
    dialogButton(revive, "WatchButton", {0, 20}, "WATCH VIDEO", gm, &GameManager::ShowRewaredVideo);
    dialogButton(revive, "NoThanksButton", {0, -80}, "NO THANKS", gm, &GameManager::DontRevive);
    gm.RevivePanel = &revive;

    // Over the complete dialog it comes with.
    Entity& rate = dialog(canvas, "RateUSDLG", "ENJOYING SKYLINE?");
    dialogButton(rate, "RateButton", {0, 20}, "RATE US", gm, &GameManager::RateUs);
    backButton(rate, dialogButton(rate, "LaterButton", {0, -80}, "LATER", gm, &GameManager::RateUsLater));
    gm.RateUSDLG = &rate;

    // Unlike with the dialogs, the manager receives the image here, not its entity, and the image
    // lets the pointer through, so the fade does not block input.
    Entity& fade = UiBuilder::fill(canvas, "FadePanel");
    auto& fadeImage = fade.addComponent<sky::UiImage>();
    fadeImage.color = Color::black();
    fadeImage.raycastTarget = false;
    fade.setActive(false);
    gm.FadePanel = &fadeImage;

    Entity& loading = UiBuilder::fill(canvas, "Loading");
    loading.addComponent<sky::UiImage>().color = Color{0.02f, 0.02f, 0.05f, 1};
    UiBuilder::text(loading, "LoadingText", {0, 0}, {600, 80}, "LOADING...", 40).raycastTarget = false;
    loading.setActive(false);
    gm.Loading = &loading;
    return gm;
}

} // namespace

void buildGamePlay(Scene& scene) {
    // Enemies live on the layer named "Enemy"; the getaway point only counts them.
    enemyLayer();
    // The plans live on this function's stack, so nothing built here may keep a reference into
    // them; callbacks that outlast it, such as those from killFor, hold copies.
    const std::vector<LevelPlan> plans = levelPlans();
    // Clamping keeps the index inside the table: a LEVELNO of -1 picks plan 0, and 7 picks plan 4.
    const LevelPlan& current = plans[static_cast<size_t>(std::clamp(GameConstants::LEVELNO, 0, static_cast<int>(plans.size()) - 1))];

    HeroSetup hero = makeHero(scene, current.spawn);
    buildEnvironments(scene);
    // Has to follow buildEnvironments, whose ground and walls it works on; the levels do not exist
    // yet, so their enemies and stones are not part of it.
    bakeNavigationPerEnvironment(scene);
    // The arrow starts before the level, whose start points it at the first checkpoint.
    ObjectiveHud hud = buildObjectiveHud(scene, current);
    if (hero.camera) hud.navigator->tpsCamera = &hero.camera->transform();
    PlayerControls controls = buildPlayerControls(scene, hero.controls);

    Entity& levelsRoot = scene.createEntity("GameLevels");
    auto& levels = levelsRoot.addComponent<GameLevels>();
    std::vector<Level*> built;
    // One template serves all levels; it is made before the loop because each buildLevel call
    // passes it on to its brawlers.
    Entity& rock = makeRockTemplate(scene);
    // All five levels are built, not just the current one. The order must stay that of the plans,
    // so that Missions, built and EnvForLevel agree on an index.
    for (size_t i = 0; i < plans.size(); ++i) {
        built.push_back(&buildLevel(scene, levelsRoot, static_cast<int>(i), plans[i], hero.hero->transform(), *hud.timerPanel, &rock));
        levels.Missions.emplace_back(built.back());
    }
    placeSpecialEnemies(scene, built, &rock);

    GameManager& gm = buildGameManager(scene, current);
    gm.PlayerControls = controls.root;
    controls.pauseButton->onClick.bind(gm, &GameManager::Pause);
    sky::Ref<GameManager> manager(&gm);
    for (Level* level : built) {
        level->LevelCompleteCallBack.bind(gm, &GameManager::LevelCompleted);
        level->LevelFailCallBack.bind(gm, &GameManager::LevelFailed);
        // Running out of time fails a timed mission.
        level->LevelTimeUpCallBack.bindFunction([manager] {
            // Time-out goes straight to the manager with its reason; a lambda is used because the
            // call needs an argument. It holds a ref and does nothing if the manager is gone.
            if (GameManager* g = manager.get()) g->LevelFailReciever(FailReason::TimeUp);
        });
    }
    // Death and revival both go to the level list: the hero's onDead reports to PlayerDead, and
    // the manager's ReviveCallBack to PlayerRevived. A hero without a HeroController is left
    // unbound.
    if (auto* controller = hero.hero->getComponent<sky::kit::HeroController>())
        controller->onDead.bind(levels, &GameLevels::PlayerDead);
    gm.ReviveCallBack.bind(levels, &GameLevels::PlayerRevived);
    // These additions work on what stands already, so they come after the controls, levels and
    // manager; the last two calls also take the list of levels.
    addHudModes(*hero.controls);
    addLevelSwingContent(scene);
    addSharedSounds(scene);
    addTutorial(scene);
    addComboScreen(scene, gm);
    addLevelCutScenes(scene, built, gm, controls.root);
    addLevelObjectives(scene, built, controls.root);
}

} // namespace content
