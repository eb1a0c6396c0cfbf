// Materials shared or owned, lines, particles, and the main camera's projections.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/render/BurstEmitter.h"
#include "platform/render/LineDrawer.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/ScreenMetrics.h"
#include "platform/render/ViewCamera.h"
#include "support/TestScene.h"

namespace sky {
namespace {

TEST(RenderMaterial, RendererCopiesItsSharedMaterialOnFirstOwnUse) {
    auto skin = std::make_shared<RenderMaterial>("EnemySkin");
    skin->setMainTexture("brawler");
    MeshDrawer* a = nullptr;
    MeshDrawer* b = nullptr;
    skytest::loadScene([&](Scene& s) {
        a = &s.createEntity("A").addComponent<MeshDrawer>(MeshKind::Capsule, skin);
        b = &s.createEntity("B").addComponent<MeshDrawer>(MeshKind::Capsule, skin);
    });
    // This has to come before the first material() call on a. Until then sharedMaterial() is skin
    // itself, so the write reaches b as well.
    a->sharedMaterial()->setColor("_RimColor", Color::red());
    EXPECT_EQ(b->sharedMaterial()->getColor("_RimColor"), Color::red()) << "shared: both change";

    // The first material() call makes the copy and puts it in the renderer's shared slot, which is
    // why a->sharedMaterial() differs from skin further down. The texture set on skin comes along
    // with it.
    a->material().setFloat("_SliceAmount", 0.5f);
    // A float that was never set reads as 0, so this also shows that nothing was written to skin.
    EXPECT_EQ(skin->getFloat("_SliceAmount"), 0) << "the own copy leaves the shared one alone";
    EXPECT_EQ(a->material().getFloat("_SliceAmount"), 0.5f);
    EXPECT_EQ(a->material().mainTexture(), "brawler");
    EXPECT_NE(a->sharedMaterial(), skin);
    EXPECT_EQ(&a->material(), a->sharedMaterial().get()) << "copied once, then kept";

    // A copy of the renderer shows what the original showed and owns nothing yet.
    Entity& copy = engine().scene()->instantiate(a->entity());
    // The clone starts on the very material that a made for itself. Its own first material() call
    // copies again, so 0.9 stays with the clone and a keeps 0.5.
    MeshDrawer& c = *copy.getComponent<MeshDrawer>();
    EXPECT_EQ(c.sharedMaterial(), a->sharedMaterial());
    c.material().setFloat("_SliceAmount", 0.9f);
    EXPECT_EQ(a->material().getFloat("_SliceAmount"), 0.5f);

    EXPECT_EQ(skin->getColor("_Missing"), Color::white());
    // Since an unset float reads as 0, hasFloat() is the way to tell a missing value from a stored
    // zero.
    EXPECT_FALSE(skin->hasFloat("_Missing"));
}

TEST(LineDrawer, PointsAndTextureOffset) {
    LineDrawer line;
    line.setPositionCount(2);
    line.setPosition(0, {1, 2, 3});
    // Index 5 lies outside the two points. The call neither grows the line nor disturbs point 0.
    line.setPosition(5, {9, 9, 9});   // refused, logged
    EXPECT_EQ(line.position(0), Vec3(1, 2, 3));
    EXPECT_EQ(line.positionCount(), 2);
    // Reading and writing through material() reaches the same copy both times, so a step can be
    // added to the current offset. It starts at 0, and 0.25 is exact in a float, so the comparison
    // can be exact.
    line.material().setMainTextureOffset({line.material().mainTextureOffset().x + 0.25f, 0});
    EXPECT_EQ(line.material().mainTextureOffset(), Vec2(0.25f, 0));
}

TEST(ParticleEffect, PlaysForItsDurationAndEmitsBursts) {
    ParticleEffect* fx = nullptr;
    skytest::loadScene([&](Scene& s) {
        Entity& e = s.createEntity("Sparks");
        fx = &e.addComponent<ParticleEffect>();
        fx->playOnStart = false;
        fx->looping = false;
        // Emission ends at 0.5 s and the last particles die 0.2 s later, at about 0.7 s. The
        // checks at 0.3, 0.6 and 0.9 s therefore fall during emission, after it with particles
        // left, and after the last one.
        fx->duration = 0.5f;
        fx->lifetime = 0.2f;
        fx->rate = 100;
        Entity& child = s.createEntity("Smoke", &e.transform());
        child.addComponent<ParticleEffect>().playOnStart = false;
    });
    ParticleEffect& child = *engine().scene()->findAny("Sparks/Smoke")->getComponent<ParticleEffect>();
    EXPECT_FALSE(fx->isPlaying());
    fx->play();
    EXPECT_TRUE(child.isPlaying()) << "playing reaches child effects";
    skytest::runSeconds(0.3);
    // At 100 a second and 0.2 s of life about 20 particles are alive at once, so 10 leaves room
    // for frame timing.
    EXPECT_GT(fx->particleCount(), 10);
    // Particles that reach their lifetime are taken out of the list, not merely hidden.
    for (const Particle& p : fx->particles()) EXPECT_LT(p.age, p.lifetime);
    skytest::runSeconds(0.3);
    EXPECT_TRUE(fx->isPlaying()) << "emission over, particles still alive";
    skytest::runSeconds(0.3);
    EXPECT_FALSE(fx->isPlaying());
    EXPECT_EQ(fx->particleCount(), 0);
    // emit() adds particles at once, even though the effect has finished playing and no frame
    // runs.
    fx->emit(5);
    EXPECT_EQ(fx->particleCount(), 5);
    fx->stop(true, true);
    EXPECT_EQ(fx->particleCount(), 0);
}

TEST(BurstEmitter, OneShotEmitsOnceUntilEmittingIsSwitchedAgain) {
    BurstEmitter* em = nullptr;
    skytest::loadScene([&](Scene& s) {
        em = &s.createEntity("Dust").addComponent<BurstEmitter>();
        em->oneShot = true;
        // Equal minimum and maximum take chance out of the burst, so the counts can be checked
        // exactly: 8, then 16, then 24.
        em->minEmission = em->maxEmission = 8;
        em->minEnergy = em->maxEnergy = 5;
    });
    skytest::runFrames(3);
    EXPECT_EQ(em->particleCount(), 8);
    // A frame runs with emit off, so that the emitter can see it go off and on again. The two
    // frames that follow bring one new burst, not two.
    em->emit = false;
    skytest::runFrames(1);
    em->emit = true;
    skytest::runFrames(2);
    EXPECT_EQ(em->particleCount(), 16);
    // A direct call adds its burst without waiting for a frame, and the spent one-shot does not
    // hold it back.
    em->emitBurst();
    EXPECT_EQ(em->particleCount(), 24);
}

TEST(ViewCamera, MainCameraProjectsAndCastsRays) {
    ScreenMetrics::setSize(1280, 720);
    ViewCamera* cam = nullptr;
    skytest::loadScene([&](Scene& s) {
        Entity& other = s.createEntity("Minimap");
        // This camera is created first and has no tag, so main() has to choose by the "MainCamera"
        // tag and not by order of creation.
        other.addComponent<ViewCamera>();
        Entity& e = s.createEntity("Camera");
        e.tag = "MainCamera";
        e.transform().setPosition({0, 2, -10});
        cam = &e.addComponent<ViewCamera>();
    });
    EXPECT_EQ(ViewCamera::main(), cam);

    const CameraRay centre = cam->screenPointToRay({640, 360});
    EXPECT_NEAR(centre.direction.z, 1, 1e-5);
    // The ray starts on the near plane, not at the camera: from z = -10 it is nearClip further
    // along +z.
    EXPECT_NEAR(centre.origin.z, -10 + cam->nearClip, 1e-4);

    const Vec3 world{3, 1, 5};
    const Vec3 screen = cam->worldToScreenPoint(world);
    // The z of a screen point is the depth in front of the camera, 5 - (-10) = 15.
    // screenToWorldPoint() needs it to find the way back.
    EXPECT_NEAR(screen.z, 15, 1e-4);
    EXPECT_GT(screen.x, 640) << "+x is to the right";
    const Vec3 back = cam->screenToWorldPoint(screen);
    EXPECT_NEAR(glm::length(back - world), 0, 1e-3);

    const Vec3 corner = cam->viewportToWorldPoint({1, 1, 1});
    // The vertical field of view is 60 degrees by default, so at depth 1 the top edge is tan 30,
    // about 0.577, above the centre. The right edge is that times 16/9, about 1.026.
    const float halfHeight = std::tan(glm::radians(30.0f));
    EXPECT_NEAR(corner.y - 2, halfHeight, 1e-4);
    EXPECT_NEAR(corner.x, halfHeight * 1280.0f / 720.0f, 1e-4);

    cam->setEnabled(false);
    // The Minimap camera is still enabled, yet it does not step in: without an enabled tagged
    // camera main() is null.
    EXPECT_EQ(ViewCamera::main(), nullptr);
}

} // namespace
} // namespace sky
