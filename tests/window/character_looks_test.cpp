// Enemies read at a glance by their clothes: each kind has its own colours, civilians are bright
// and varied (yet the same every run), zombies green-grey, bosses each in their own colour with a
// glow; and the drawn figures wear what the prefabs chose.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/gl/CityDresser.h"
#include "app/gl/FontAtlas.h"
#include "app/gl/MeshLibrary.h"
#include "app/gl/SceneCollector.h"
#include "app/gl/TextureLibrary.h"
#include "content/BrutePrefab.h"
#include "content/CharacterLooks.h"
#include "content/HeroPrefab.h"
#include "content/ZombiePrefab.h"
#include "platform/Engine.h"
#include "platform/Entity.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "support/TestScene.h"

namespace sky::app {
namespace {

using content::LookKind;
using content::lookFor;

// Checks the colours lookFor gives each kind of figure, then that a collected frame really
// contains them. The first tests work on plain values: saturation() and distance() turn grey,
// bright or clearly different into numbers with thresholds. DrawnLookTest goes the whole way
// instead, building figures into a scene, running frames and reading colours and heights back from
// the mesh draws. It uses the global engine and layer table, so both are reset after each test.
float saturation(const Color& c) {
    const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    return hi > 0 ? (hi - lo) / hi : 0;
}
// Sums the differences of the three channels and leaves alpha out. With channels from 0 to 1 the
// result runs from 0 to 3, so passing the 0.3 used below takes more than 0.1 in each channel, or
// more than 0.3 in one.
float distance(const Color& a, const Color& b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

TEST(CharacterLooks, EachKindReadsAtAGlance) {
    const content::CharacterLook zombie = lookFor(LookKind::Zombie);
    for (const Color& c : {zombie.skin, zombie.clothes}) {
        EXPECT_GT(c.g, c.r) << "green";
        EXPECT_GT(c.g, c.b);
        // A grey-green such as (0.4, 0.5, 0.4) has saturation 0.1 / 0.5 = 0.2 and passes, while
        // (0.3, 0.6, 0.3) has 0.5 and fails.
        EXPECT_LT(saturation(c), 0.35f) << "and grey";
    }
    const content::CharacterLook gunman = lookFor(LookKind::Gunman);
    EXPECT_LT(std::max({gunman.clothes.r, gunman.clothes.g, gunman.clothes.b}), 0.2f) << "a black suit";
    const content::CharacterLook brawler = lookFor(LookKind::Brawler);
    EXPECT_GT(distance(brawler.clothes, gunman.clothes), 0.3f);
    EXPECT_GT(distance(brawler.clothes, brawler.trousers), 0.3f) << "a jacket over jeans";
    // Civilians: bright, casual and varied from one to the next, the same for the same name.
    std::set<std::tuple<float, float, float>> shirts;
    for (int i = 0; i < 24; ++i) {
        const uint32_t seed = content::lookSeed("Civilian" + std::to_string(i));
        const Color shirt = lookFor(LookKind::Civilian, seed).clothes;
        EXPECT_GT(std::max({shirt.r, shirt.g, shirt.b}), 0.6f);
        EXPECT_GT(saturation(shirt), 0.45f);
        shirts.insert({shirt.r, shirt.g, shirt.b});
        EXPECT_EQ(lookFor(LookKind::Civilian, seed).clothes, shirt);
    }
    EXPECT_GE(shirts.size(), 4u);
}

TEST(CharacterLooks, BossesEachHaveTheirOwnColourAndGlow) {
    const LookKind bosses[] = {LookKind::BossSpin, LookKind::BossFreeze, LookKind::BossLaser, LookKind::BossRage};
    for (size_t i = 0; i < 4; ++i) {
        const content::CharacterLook a = lookFor(bosses[i]);
        EXPECT_GT(a.glow.a, 0.0f);
        for (size_t j = i + 1; j < 4; ++j) {
            const content::CharacterLook b = lookFor(bosses[j]);
            EXPECT_GT(distance(a.clothes, b.clothes), 0.3f) << i << " and " << j;
            EXPECT_GT(distance(a.glow, b.glow), 0.2f) << i << " and " << j;
        }
        for (LookKind other : {LookKind::Brawler, LookKind::Gunman, LookKind::Thug, LookKind::Zombie})
            EXPECT_GT(distance(a.clothes, lookFor(other).clothes), 0.2f);
    }
}

TEST(CharacterLooks, NamesAreReadByWholeWords) {
    // The letters s, E, a do occur here, but across the join of Overpass and East, so a plain
    // search that ignores case would find a sea.
    EXPECT_FALSE(CityDresser::nameHas("OverpassEast", {"sea"}));
    EXPECT_TRUE(CityDresser::nameHas("Water", {"water"}));
    EXPECT_TRUE(CityDresser::nameHas("HarbourWater_2", {"water"}));
    EXPECT_TRUE(CityDresser::nameHas("north sea", {"sea"}));
    EXPECT_FALSE(CityDresser::nameHas("Research", {"sea"}));
    EXPECT_FALSE(CityDresser::nameHas("", {"sea"}));
}

class DrawnLookTest : public ::testing::Test {
protected:
    void TearDown() override {
        engine().resetAll();
        Layers::reset();
    }
    RenderFrame collect() {
        meshes.create();
        RenderFrame frame;
        SceneCollector(meshes, textures, font).collect(*engine().scene(), frame, 1.0f / 60, 0, {});
        return frame;
    }
    // Unlike distance(), this counts alpha too, as the vector's fourth component.
    static bool near(const Vec4& a, const Color& b) { return glm::length(a - Vec4(b.r, b.g, b.b, b.a)) < 1e-3f; }
    MeshLibrary meshes;
    TextureLibrary textures;
    FontAtlas font;
};

TEST_F(DrawnLookTest, AZombieIsDrawnGreenGreyAndTheBruteTwiceTheHerosHeight) {
    Entity* zombie = nullptr;
    Entity* brute = nullptr;
    Entity* hero = nullptr;
    skytest::loadScene([&](Scene& s) {
        Entity& ground = s.createEntity("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>(Vec3(40, 1, 40));
        hero = content::buildHero(s, {0, 0, 0}).hero;
        zombie = &content::buildZombie(s, "Zombie", {2, 0, 3});
        brute = &content::buildBrute(s, "Brute", {-3, 0, 4}, nullptr, nullptr);
        brute->setActive(true);
    });
    skytest::runFrames(3);
    const RenderFrame frame = collect();
    const Color skin = lookFor(LookKind::Zombie).skin;
    int zombieSkin = 0;
    float heroTop = 0, bruteTop = 0;
    for (const MeshDraw& d : frame.meshes) {
        // The matrix's fourth column is its translation, so this is where the part's own origin
        // lies, not its highest point; the tops below are the highest origins.
        const Vec3 at(d.instance.model[3]);
        // The figures start at least 3.6 apart, so circles of 1, 1 and 2 round them do not meet
        // and a part counts for one figure only. The bool from near() adds 1 for each match.
        if (glm::distance(math::flat(at), math::flat(zombie->transform().position())) < 1.0f) zombieSkin += near(d.instance.color, skin);
        if (glm::distance(math::flat(at), math::flat(hero->transform().position())) < 1.0f) heroTop = std::max(heroTop, at.y);
        if (glm::distance(math::flat(at), math::flat(brute->transform().position())) < 2.0f) bruteTop = std::max(bruteTop, at.y);
    }
    EXPECT_GE(zombieSkin, 3) << "head, neck and hands";
    // With a hero top of 1.6, for example, the brute's may lie from 2.96 to 3.44. If no hero part
    // were found, dividing by 0 would give nothing near 2 and the test would fail.
    EXPECT_NEAR(bruteTop / heroTop, 2.0f, 0.15f);
}

} // namespace
} // namespace sky::app
