// The city's dressing is derived from whatever boxes a level is built of, so a new layout is
// dressed with no change here: the rules must be stable, must never put a prop inside a building
// or a solid, and must give a port its sea, quay, cranes and containers. The last test dresses
// the game's own levels as the window would.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/gl/CityDressing.h"
#include "app/gl/FontAtlas.h"
#include "app/gl/MeshLibrary.h"
#include "app/gl/SceneCollector.h"
#include "app/gl/TextureLibrary.h"
#include "content/Scenes.h"
#include "platform/Engine.h"
#include "platform/Preferences.h"
#include "platform/physics/Layers.h"
#include "platform/render/ScreenMetrics.h"
#include "state/GameConstants.h"
#include "support/TestScene.h"

namespace sky::app {
namespace {

// Runs dressCity over hand-made layouts and checks the props it returns by kind, bounds and owner,
// the index of the building a prop belongs to. at() turns a centre and a full size into the half
// extents a DressBox is built from, so a ground centred at y -0.5 and 1 high has its top at 0.
// street() and layouts() gather such boxes into inputs. The level test goes another way: it loads
// each level, lets a SceneCollector collect a frame, and reads input and props from the
// collector's dresser.
DressBox at(Vec3 centre, Vec3 size) { return {centre, size * 0.5f}; }

DressingInput street() {
    DressingInput in;
    in.grounds = {at({0, -0.5f, 20}, {120, 1, 120})};
    in.buildings = {at({-14, 10, 30}, {10, 20, 10}), at({14, 14, 12}, {8, 28, 8}), at({-8, 3, 12}, {6, 6, 4})};
    return in;
}

// Layouts that stress the rules: the game's kinds of places, a dense block, buildings touching
// side by side, a tower standing on another's roof, and a harbour with its water and pier.
std::map<std::string, DressingInput> layouts() {
    std::map<std::string, DressingInput> all;
    all["street"] = street();
    DressingInput dense;
    dense.grounds = {at({0, -0.5f, 0}, {120, 1, 120})};
    // Makes 25 buildings. In C++ z % 2 is -1 for z = -1, so the two odd rows shift 3 in opposite
    // directions. Adding 4 keeps x + z from going negative before % 3, and centre and height grow
    // together to keep the base at 0: x = 2, z = 2 gives 8 % 3 = 2, a height of 32 and a centre at
    // 16.
    for (int x = -2; x <= 2; ++x)
        for (int z = -2; z <= 2; ++z)
            dense.buildings.push_back(at({x * 16.0f + (z % 2) * 3.0f, 6.0f + static_cast<float>((x + z + 4) % 3) * 5, z * 15.0f},
                                         {9.0f + static_cast<float>((x + 2) % 3), 12.0f + static_cast<float>((x + z + 4) % 3) * 10, 8}));
    all["dense"] = dense;
    DressingInput row;
    row.grounds = {at({0, -0.5f, 0}, {100, 1, 100})};
    // The boxes share faces at x = -5 and x = 5 and differ in height, 16, 24 and 12, so a roof
    // prop that hangs over its edge can end up inside a taller neighbour.
    row.buildings = {at({-10, 8, 0}, {10, 16, 10}), at({0, 12, 0}, {10, 24, 10}), at({10, 6, 0}, {10, 12, 10})};
    all["touching"] = row;
    DressingInput stacked;
    stacked.grounds = {at({0, -0.5f, 0}, {80, 1, 80})};
    // The lower roof is at y 10 and the tower fills y 10 to 18 over x and z 0 to 6, so props owned
    // by the lower building must leave that part of its roof free.
    stacked.buildings = {at({0, 5, 0}, {16, 10, 16}), at({3, 14, 3}, {6, 8, 6})};
    all["stacked"] = stacked;
    DressingInput harbour;
    harbour.harbour = true;
    harbour.grounds = {at({0, -0.5f, 20}, {120, 1, 120})};
    harbour.buildings = {at({22, 5, -6}, {10, 10, 8}), at({-16, 12, 40}, {6, 24, 6})};
    harbour.solids = {at({0, 0.5f, 40}, {8, 1, 40})};
    // This water spans y -0.9 to 0.1, just above the ground's top at 0, so a prop standing on the
    // ground within it counts as an overlap.
    harbour.waters = {at({0, -0.4f, 12}, {60, 1, 12})};
    all["harbour"] = harbour;
    return all;
}

int count(const std::vector<Prop>& props, PropKind kind) {
    int n = 0;
    for (const Prop& p : props) n += p.kind == kind;
    return n;
}

TEST(CityDressing, TheSameLayoutAlwaysGetsTheSameProps) {
    for (const auto& [name, in] : layouts()) {
        const std::vector<Prop> a = dressCity(in), b = dressCity(in);
        ASSERT_EQ(a.size(), b.size()) << name;
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].kind, b[i].kind) << name;
            EXPECT_EQ(a[i].centre, b[i].centre) << name;
            EXPECT_EQ(a[i].size, b[i].size) << name;
            EXPECT_EQ(a[i].color, b[i].color) << name;
        }
    }
}

TEST(CityDressing, NoPropOverlapsABuildingASolidOrWaterBesideWhatItStandsOn) {
    for (const auto& [name, in] : layouts()) {
        const std::vector<Prop> props = dressCity(in);
        // Without this, a layout that got no props would pass the checks below unnoticed.
        ASSERT_FALSE(props.empty()) << name;
        for (const Prop& p : props) {
            for (size_t i = 0; i < in.buildings.size(); ++i) {
                if (static_cast<int>(i) == p.owner) continue;
                EXPECT_FALSE(overlaps(p.min(), p.max(), in.buildings[i].min(), in.buildings[i].max(), 1e-3f))
                    << name << ": prop of kind " << static_cast<int>(p.kind) << " at (" << p.centre.x << ", " << p.centre.y << ", "
                    << p.centre.z << ") inside building " << i;
            }
            for (const auto* list : {&in.solids, &in.waters})
                for (const DressBox& s : *list)
                    EXPECT_FALSE(overlaps(p.min(), p.max(), s.min(), s.max(), 1e-3f))
                        << name << ": prop of kind " << static_cast<int>(p.kind) << " at (" << p.centre.x << ", " << p.centre.z << ")";
            // What stands on a roof stands on its own building's roof, within its footprint.
            if (p.owner >= 0) {
                // Only an owner of 0 or more reaches this cast; a negative one would turn into a
                // huge index. In the street, building 0 has its roof at 20, so its props may start
                // no lower than 19.7.
                const DressBox& b = in.buildings[static_cast<size_t>(p.owner)];
                EXPECT_GE(p.min().y, b.max().y - 0.3f) << name;
                EXPECT_GE(p.min().x, b.min().x - 0.2f) << name;
                EXPECT_LE(p.max().z, b.max().z + 0.2f) << name;
            }
        }
    }
}

TEST(CityDressing, EveryBuildingGetsACorniceAndARoofAndStandsInItsStreet) {
    const DressingInput in = street();
    const std::vector<Prop> props = dressCity(in);
    for (size_t i = 0; i < in.buildings.size(); ++i) {
        int cornice = 0, cap = 0;
        for (const Prop& p : props)
            if (p.owner == static_cast<int>(i)) {
                cornice += p.kind == PropKind::Cornice;
                cap += p.kind == PropKind::RoofCap;
            }
        EXPECT_EQ(cornice, 4) << "building " << i;
        EXPECT_EQ(cap, 1) << "building " << i;
    }
    const float groundTop = in.grounds[0].max().y;
    EXPECT_GE(count(props, PropKind::Sidewalk), 8);
    EXPECT_GE(count(props, PropKind::Lamp), 3 * 4) << "a pole, an arm and a light each";
    for (const Prop& p : props) {
        if (p.kind == PropKind::Sidewalk) {
            EXPECT_FLOAT_EQ(p.min().y, groundTop) << "pavements lie on the ground";
            EXPECT_GE(p.size.y, 0.1f) << "their sides are the kerb";
            EXPECT_LT(p.size.y, 0.15f) << "feet beside them hardly sink in";
            // The lookup at a pavement's centre must return the pavement's top, 0.1 to 0.15 above
            // the ground, and not the ground itself.
            EXPECT_FLOAT_EQ(surfaceUnder(props, p.centre), p.max().y) << "soft shadows lie on them";
        }
    }
    // Street lamps keep their distance from each other.
    std::vector<Vec3> poles;
    // Of a lamp's three pieces only the pole is meant to pass this filter; letting in the arm or
    // light would measure a lamp against itself and break the spacing of 4.
    for (const Prop& p : props)
        if (p.kind == PropKind::Lamp && p.shape == PropShape::Cylinder) poles.push_back(p.centre);
    for (size_t i = 0; i < poles.size(); ++i)
        for (size_t j = i + 1; j < poles.size(); ++j) EXPECT_GE(glm::distance(Vec2(poles[i].x, poles[i].z), Vec2(poles[j].x, poles[j].z)), 4.0f);
    // Some roofs carry a water tower, decided by the building's place.
    int towers = 0;
    for (const auto& [name, layout] : layouts()) towers += count(dressCity(layout), PropKind::WaterTower);
    EXPECT_GT(towers, 0);
}

TEST(CityDressing, APortHasItsSeaQuayCranesAndContainersAndACityNone) {
    const DressingInput port = layouts()["harbour"];
    const std::vector<Prop> props = dressCity(port);
    EXPECT_EQ(count(props, PropKind::Sea), 1);
    EXPECT_GE(count(props, PropKind::Crane), 10) << "at least one gantry crane";
    EXPECT_GE(count(props, PropKind::Container), 6);
    EXPECT_GT(count(props, PropKind::Bollard), 4);
    const DressBox& g = port.grounds[0];
    const int edge = seaEdge(port);
    ASSERT_GE(edge, 0);
    for (const Prop& p : props)
        if (p.kind == PropKind::Sea) {
            EXPECT_LT(p.max().y, g.max().y) << "the sea lies below the quay";
            // Beyond the ground's edge, not under the level.
            const bool beyond = p.min().x >= g.max().x - 1e-3f || p.max().x <= g.min().x + 1e-3f ||
                                p.min().z >= g.max().z - 1e-3f || p.max().z <= g.min().z + 1e-3f;
            // The port's ground spans x -60 to 60 and z -40 to 80, so a sea that starts at z 80 or
            // ends at z -40 passes, as does one wholly past either x side. The 1e-3 allows for
            // rounding where sea and ground meet.
            EXPECT_TRUE(beyond) << "sea from (" << p.min().x << ", " << p.min().z << ") to (" << p.max().x << ", " << p.max().z << ")";
        }
    const std::vector<Prop> city = dressCity(street());
    EXPECT_EQ(count(city, PropKind::Sea), 0);
    EXPECT_EQ(count(city, PropKind::Crane), 0);
    EXPECT_EQ(count(city, PropKind::Container), 0);
    EXPECT_GT(count(city, PropKind::Backdrop), 20) << "far blocks round the city";
}

TEST(CityDressing, NothingToDressGivesNoProps) {
    EXPECT_TRUE(dressCity({}).empty());
    DressingInput onlyBuildings;
    onlyBuildings.buildings = {at({0, 5, 0}, {10, 10, 10})};
    // The only building has index 0, so a lamp, pavement or backdrop that belongs to no building
    // would fail here.
    for (const Prop& p : dressCity(onlyBuildings)) EXPECT_EQ(p.owner, 0) << "no ground: only its roof is dressed";
}

// The game's levels, dressed as the window dresses them: each gets buildings read from its
// boxes, roofs and streets, the harbour its port; and no prop stands inside a box of the level.
class LevelDressingTest : public ::testing::Test {
protected:
    // The level loop leaves the global LEVELNO at 4, so it is put back along with the engine,
    // layers and screen metrics for whichever test runs next.
    void TearDown() override {
        engine().resetAll();
        Layers::reset();
        ScreenMetrics::reset();
        GameConstants::LEVELNO = 0;
    }
};

TEST_F(LevelDressingTest, EveryLevelIsDressedFromItsOwnGeometry) {
    for (int level = 0; level < 5; ++level) {
        // Each level starts from a reset engine, so scenes and preferences are set up again each
        // time, and the level number is chosen before GamePlay is loaded.
        engine().resetAll();
        content::registerScenes();
        for (const char* key : {"Cutscene", "TUTDone", "TermsShown", "userConsent"}) engine().prefs().setInt(key, 1);
        GameConstants::LEVELNO = level;
        ASSERT_TRUE(engine().loadScene("GamePlay"));
        skytest::runFrames(1);
        MeshLibrary meshes;
        TextureLibrary textures;
        FontAtlas font;
        // The collector is new for each level, so its dressing does not carry over, and collect()
        // must run before its dresser is asked for input and props.
        SceneCollector collector(meshes, textures, font);
        RenderFrame frame;
        collector.collect(*engine().scene(), frame, 1.0f / 60, 0, {});
        const DressingInput& in = collector.dresser().input();
        const std::vector<Prop>& props = collector.dresser().props();
        EXPECT_FALSE(in.grounds.empty()) << "level " << level;
        EXPECT_FALSE(in.buildings.empty()) << "level " << level;
        EXPECT_GE(count(props, PropKind::Cornice), 4) << "level " << level;
        EXPECT_GT(count(props, PropKind::Backdrop), 0) << "level " << level;
        for (const Prop& p : props)
            for (size_t i = 0; i < in.buildings.size(); ++i)
                if (static_cast<int>(i) != p.owner)
                    EXPECT_FALSE(overlaps(p.min(), p.max(), in.buildings[i].min(), in.buildings[i].max(), 1e-3f))
                        << "level " << level << ": prop kind " << static_cast<int>(p.kind) << " at (" << p.centre.x << ", "
                        << p.centre.y << ", " << p.centre.z << ")";
        // The flag comes from the dresser's own input, so cranes are required just where the level
        // was taken for a port.
        if (in.harbour) EXPECT_GT(count(props, PropKind::Crane), 0) << "level " << level;
    }
}

} // namespace
} // namespace sky::app
