#include "content/LevelSwingContent.h"

#include <memory>
#include <string>
#include <vector>

#include "content/GameLayers.h"
#include "enemies/Enemy.h"
#include "hero/CombatArea.h"
#include "hero/raycasting.h"
#include "hero/vSendDeathMsg.h"
#include "platform/Entity.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/character/BrawlerAi.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/RenderMaterial.h"

namespace content {

namespace {

using sky::Color;
using sky::Entity;
using sky::Vec3;

struct Slab {
    const char* name;
    Vec3 centre;
    Vec3 size;
};

struct Area {
    const char* name;
    Vec3 centre;
    Vec3 size;
};

Entity& solid(Entity& parent, const std::string& name, Vec3 centre, Vec3 size, Color color, const char* texture) {
    Entity& e = parent.scene().createEntity(name, &parent.transform());
    e.transform().setPosition(centre);
    e.transform().setLocalScale(size);
    auto m = std::make_shared<sky::RenderMaterial>(name);
    m->setColor(color);
    if (texture) m->setMainTexture(texture);
    e.addComponent<sky::MeshDrawer>(sky::MeshKind::Box, std::move(m));
    e.addComponent<sky::BoxCollider>(Vec3(1));
    return e;
}

// Steel overhead, on the web's hook layer: the swing's web reaches up to the first one above.
void hooks(Entity& parent, const std::vector<Slab>& slabs) {
    for (const Slab& s : slabs) solid(parent, s.name, s.centre, s.size, Color{0.32f, 0.34f, 0.38f, 1}, "facade").layer = buildingLayer();
}

// Low walls tagged for the dash: the dash carries the hero to the one it looks at.
void cover(Entity& parent, const std::vector<Slab>& walls) {
    for (const Slab& w : walls) solid(parent, w.name, w.centre, w.size, Color{0.5f, 0.47f, 0.4f, 1}, nullptr).tag = raycasting::kCoverTag;
}

void combatAreas(Entity& level, const std::vector<Area>& areas) {
    for (const Area& a : areas) {
        Entity& e = level.scene().createEntity(a.name, &level.transform());
        e.layer = sky::Layers::kSensor;
        e.transform().setPosition(a.centre);
        e.addComponent<sky::BoxCollider>(a.size).setTrigger(true);
        e.addComponent<CombatArea>();
    }
}

// Every enemy of a level tells its spawner and listeners when it dies.
void deathMessages(Entity& level) {
    for (sky::Transform* t : level.transform().children()) {
        Entity& e = t->entity();
        if (auto* thug = e.getComponent<sky::kit::BrawlerAi>()) thug->onDead.bind(e.addComponent<vSendDeathMsg>(), &vSendDeathMsg::SendDeathMSG);
        else if (auto* enemy = e.getComponent<Enemy>()) enemy->onDeath.bind(e.addComponent<vSendDeathMsg>(), &vSendDeathMsg::SendDeathMSG);
    }
}

Entity* found(sky::Scene& scene, const std::string& path) {
    Entity* e = scene.find(path);
    if (!e) sky::log::error("level content: no '" + path + "' in the scene");
    return e;
}

void environments(sky::Scene& scene) {
    if (Entity* city = found(scene, "Environment/CityBlocks")) {
        hooks(*city, {{"SkyBridgeNorth", {0, 26, 34}, {70, 1.5f, 4}},
                      {"SkyBridgeSouth", {0, 26, 4}, {70, 1.5f, 4}},
                      {"OverpassWest", {-10, 25, 20}, {4, 1.5f, 80}},
                      {"OverpassEast", {16, 25, 20}, {4, 1.5f, 80}}});
    }
    if (Entity* docks = found(scene, "Environment/Docks")) {
        hooks(*docks, {{"GantryJib", {0, 25, 0}, {4, 1.5f, 70}}, {"CraneJib", {10, 27, -10}, {70, 1.2f, 3}}});
        cover(*docks, {{"CoverCrates", {8, 0.6f, 4}, {3, 1.2f, 1}}});
    }
    if (Entity* roofs = found(scene, "Environment/Rooftops")) {
        hooks(*roofs, {{"CraneJibNorth", {14, 30, 20}, {3, 1.2f, 80}},
                       {"CraneJibEast", {20, 32, 10}, {80, 1.2f, 3}},
                       {"RoofBridge", {0, 28, 0}, {4, 1.5f, 70}}});
    }
    if (Entity* harbour = found(scene, "Environment/Harbour")) {
        hooks(*harbour, {{"HarbourCrane", {15, 26, -8}, {80, 1.2f, 3}}, {"PierGantry", {0, 25, 25}, {4, 1.5f, 64}}});
    }
}

// Round each level's fight; the streets' fight starts at the start.
const std::vector<Area>& areasOf(int level) {
    static const std::vector<std::vector<Area>> areas{
        {{"StreetFight", {8, 2, 22}, {40, 4, 58}}},
        {},
        // The docks open with webbing from a distance (combat mode would hide the web), so the
        // start lies outside; the runner's road west, with its cover-fire gunmen, is a fight from
        // 2 m past the start.
        {{"DockFight", {12, 2, 12}, {28, 4, 22}}, {"RoadFight", {-25, 2, -18}, {46, 4, 20}}},
        // The street between the rooftop blocks, where the zombies lurk, with a margin round it
        // so the fists are out before they arrive.
        {{"ZombieFight", {20, 2, 22}, {36, 4, 32}}},
        // The quay behind the start, from the thugs to the south wall, holds the spin, freeze and
        // rage bosses and the fighter, who chase the hero about it; the west brawl reaches north
        // to the laser boss and south to the quay. The start lies outside, for the webs.
        {{"QuayFight", {3, 2, -26.25f}, {86, 4, 27.5f}},
         {"EastBrawl", {12.5f, 2, 0.5f}, {9, 4, 9}},
         {"WestBrawl", {-13.5f, 2, -3.25f}, {11, 4, 18.5f}}},
    };
    static const std::vector<Area> none;
    return level >= 0 && level < static_cast<int>(areas.size()) ? areas[static_cast<size_t>(level)] : none;
}

} // namespace

void addLevelSwingContent(sky::Scene& scene) {
    environments(scene);
    Entity* levels = found(scene, "GameLevels");
    if (!levels) return;
    for (int i = 0; i < 5; ++i) {
        // The levels wait inactive, where a scene search does not look.
        sky::Transform* t = levels->transform().find("Level" + std::to_string(i + 1));
        if (!t) continue;
        Entity* level = &t->entity();
        combatAreas(*level, areasOf(i));
        deathMessages(*level);
        if (i == 0) cover(*level, {{"CoverWall", {-5, 0.6f, 8}, {3, 1.2f, 1}}});
        // Inside the quay's fight: at its edge a fight pinned against it had no fists.
        if (i == 4) cover(*level, {{"CoverWall", {-6, 0.6f, -14}, {3, 1.2f, 1}}});
    }
}

void addSandboxSwingContent(sky::Scene& scene) {
    Entity& root = scene.createEntity("SwingHooks");
    hooks(root, {{"SkyBridgeX", {0, 28, 0}, {80, 1.5f, 4}}, {"SkyBridgeZ", {0, 28, 10}, {4, 1.5f, 80}}});
    cover(root, {{"CoverWall", {4, 0.6f, 7}, {2, 1.2f, 0.8f}}});
}

} // namespace content
