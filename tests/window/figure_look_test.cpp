// The figures characters are drawn as: no two parts share a round surface (which the depth test
// cannot sort, so it flickers), and the hero wears his own suit while others do not. The meshes
// are never uploaded (no OpenGL context: the calls do nothing); only their places and colours
// are looked at.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/gl/FontAtlas.h"
#include "app/gl/MeshLibrary.h"
#include "app/gl/RenderFrame.h"
#include "app/gl/SceneCollector.h"
#include "app/gl/TextureLibrary.h"
#include "content/HeroPrefab.h"
#include "content/SandboxScene.h"
#include "platform/Engine.h"
#include "platform/Entity.h"
#include "platform/animation/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "support/TestScene.h"

namespace sky::app {
namespace {

// A round surface of a part: a sphere, or one end of a capsule.
struct Ball {
    Vec3 centre;
    float radius;
    Vec4 colour;
};

bool sameColour(const Vec4& a, const Vec4& b) { return glm::length(a - b) < 1e-3f; }

std::vector<Ball> roundSurfaces(const std::vector<MeshDraw>& draws) {
    std::vector<Ball> out;
    for (const MeshDraw& d : draws) {
        const Mat4& m = d.instance.model;
        const Vec3 x(m[0]), y(m[1]), z(m[2]), at(m[3]);
        const bool sphere = d.mesh == MeshLibrary::Sphere || d.mesh == MeshLibrary::LowSphere || d.mesh == MeshLibrary::LowestSphere;
        if (sphere) {
            // Only true spheres: squashed ones meet others at an angle.
            if (std::abs(glm::length(x) - glm::length(y)) < 1e-4f && std::abs(glm::length(x) - glm::length(z)) < 1e-4f)
                out.push_back({at, glm::length(x) / 2, d.instance.color});
        } else if (d.mesh >= MeshLibrary::FixedCount) {
            // A capsule: width across, its height (ends included) along y.
            const float radius = glm::length(x) / 2;
            const float half = glm::length(y) / 2 - radius;
            const Vec3 axis = math::normalized(y);
            out.push_back({at + axis * half, radius, d.instance.color});
            out.push_back({at - axis * half, radius, d.instance.color});
        }
    }
    return out;
}

class FigureTest : public ::testing::Test {
protected:
    void TearDown() override {
        engine().resetAll();
        Layers::reset();
    }
    // The hero with its camera and a thug beside it, a few frames on; then one collected frame.
    RenderFrame collect() {
        skytest::loadScene([&](Scene& s) {
            Entity& ground = s.createEntity("Ground");
            ground.transform().setPosition({0, -0.5f, 0});
            ground.addComponent<BoxCollider>(Vec3(40, 1, 40));
            hero = content::buildHero(s, {0, 0, 0}).hero;
            thug = &content::buildThug(s, "Thug", {1.5f, 0, 1.5f}, nullptr);
        });
        skytest::runFrames(5);
        meshes.create();
        RenderFrame frame;
        SceneCollector(meshes, textures, font).collect(*engine().scene(), frame, 1.0f / 60, 0, {});
        return frame;
    }
    MeshLibrary meshes;
    TextureLibrary textures;
    FontAtlas font;
    Entity* hero = nullptr;
    Entity* thug = nullptr;
};

TEST_F(FigureTest, NoTwoPartsShareARoundSurface) {
    const RenderFrame frame = collect();
    const std::vector<Ball> balls = roundSurfaces(frame.meshes);
    ASSERT_GT(balls.size(), 20u);
    for (size_t i = 0; i < balls.size(); ++i)
        for (size_t j = i + 1; j < balls.size(); ++j) {
            const Ball &a = balls[i], &b = balls[j];
            if (sameColour(a.colour, b.colour)) continue;   // one colour: a flicker would not show
            const bool coincide = glm::distance(a.centre, b.centre) < 0.004f && std::abs(a.radius - b.radius) < 0.004f;
            EXPECT_FALSE(coincide) << "parts " << i << " and " << j << " at (" << a.centre.x << ", " << a.centre.y << ", "
                                   << a.centre.z << ") share a surface of radius " << a.radius;
        }
}

TEST_F(FigureTest, TheHeroWearsTheCharcoalSuitWithTealPanelsAndAWhiteEmblem) {
    const RenderFrame frame = collect();
    auto count = [&](Color c) {
        int n = 0;
        for (const MeshDraw& d : frame.meshes) n += sameColour(d.instance.color, Vec4(c.r, c.g, c.b, c.a));
        return n;
    };
    using Look = content::HeroLook;
    EXPECT_GE(count(Look::suit), 5) << "torso, head and arms";
    EXPECT_GE(count(Look::suitDark), 5) << "pelvis, gloves and legs";
    EXPECT_EQ(count(Look::panel), 8) << "a panel on each of the four segments of each side";
    EXPECT_EQ(count(Look::emblem), 1);
    // The thug beside him is drawn too, and wears none of it.
    int thugParts = 0;
    for (const MeshDraw& d : frame.meshes)
        if (glm::distance(Vec3(d.instance.model[3]), thug->transform().position()) < 1.2f) {
            ++thugParts;
            for (Color c : {Look::suit, Look::panel, Look::emblem})
                EXPECT_FALSE(sameColour(d.instance.color, Vec4(c.r, c.g, c.b, c.a)));
        }
    EXPECT_GT(thugParts, 10);
}

} // namespace
} // namespace sky::app
