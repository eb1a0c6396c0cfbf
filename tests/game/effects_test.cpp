// The effect helpers: the self-switching-off object (real time, re-activation), the delayed
// activator, particles that follow their object, the effect copier, baked light settings and the
// shared sound manager.
#include <gtest/gtest.h>

#include "effects/GenerateLight.h"
#include "effects/OnStartEmitParticles.h"
#include "effects/ParticleRecvr.h"
#include "effects/SoundManager.h"
#include "effects/TempActive.h"
#include "effects/activateWithDelay.h"
#include "platform/Engine.h"
#include "platform/Entity.h"
#include "platform/render/BurstEmitter.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/ParticleEffect.h"
#include "support/TestScene.h"

namespace {

using sky::Entity;
using sky::Vec3;

// Scene contents are built in the test bodies, not in SetUp. The empty scene has already run one
// frame, so components added later join a scene that is running.
class EffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        skytest::loadScene([](sky::Scene&) {});
        skytest::runFrames(1);
    }
    void TearDown() override { sky::engine().resetAll(); }
    static sky::Scene& scene() { return *sky::engine().scene(); }
};

TEST_F(EffectsTest, TempActiveSwitchesOffThreeRealSecondsAfterItsLastActivation) {
    Entity& flash = scene().createEntity("HitFlash");
    flash.addComponent<TempActive>();
    // Two seconds leave the object on. The off-and-on that follows must restart the count, because
    // without a restart it would go out one second into the next wait.
    skytest::runSeconds(2);
    flash.setActive(false);
    flash.setActive(true);   // again within the 3 seconds: counting starts over
    skytest::runSeconds(2);
    EXPECT_TRUE(flash.activeSelf()) << "4 s after the first activation, 2 after the last";
    // 2 + 1.05 = 3.05 s since the last activation, just past the limit.
    skytest::runSeconds(1.05);
    EXPECT_FALSE(flash.activeSelf());

    // With the time scale at 0 scaled time stands still, so only a count in real time can switch
    // the object off. The waits bracket the limit again: 2.9 s is still on, 3.05 s is off.
    sky::clock().setTimeScale(0);
    flash.setActive(true);
    skytest::runSeconds(2.9);
    EXPECT_TRUE(flash.activeSelf());
    skytest::runSeconds(0.15);
    EXPECT_FALSE(flash.activeSelf()) << "a paused game does not hold it on";
    sky::clock().setTimeScale(1);

    Entity& other = scene().createEntity("Other");
    // Called directly, the method switches the object off at once. No frame runs before the check.
    other.addComponent<TempActive>().switchOffs();
    EXPECT_FALSE(other.activeSelf());
}

TEST_F(EffectsTest, ActivateWithDelaySwitchesItsTargetTreeOnAfterTheDelayAndKeepsItOn) {
    Entity& target = scene().createEntity("Door");
    Entity& child = scene().createEntity("Light", &target.transform());
    // The child is switched off in its own right. Switching on only the target would leave the
    // child's own flag false, which the later check on it would catch.
    child.setActive(false);
    target.setActive(false);
    Entity& timer = scene().createEntity("Timer");
    auto& delayed = timer.addComponent<activateWithDelay>();
    delayed.activateThis = &target;
    sky::clock().setTimeScale(0);
    skytest::runSeconds(5);
    EXPECT_FALSE(target.activeSelf()) << "scaled time: a frozen game stalls it";
    sky::clock().setTimeScale(1);
    // The delay is left at its default of two seconds. At 60 frames a second, 119 frames stop just
    // short of it and 121 pass it; the five frozen seconds before must add nothing.
    skytest::runFrames(119);   // 1.983 s
    EXPECT_FALSE(target.activeSelf());
    skytest::runFrames(2);   // 2.017 s: the first frame past the delay
    EXPECT_TRUE(target.activeSelf());
    EXPECT_TRUE(child.activeSelf()) << "with all its children";
    target.setActive(false);
    skytest::runFrames(1);
    EXPECT_TRUE(target.activeSelf()) << "again on every later frame";

    delayed.activateThis = nullptr;
    skytest::runFrames(2);   // an unset target is skipped
}

TEST_F(EffectsTest, ParticlesAndTheFireLightFollowTheirObject) {
    Entity& fire = scene().createEntity("Fire");
    Entity& sparks = scene().createEntity("Sparks", &fire.transform());
    auto& burst = sparks.addComponent<sky::BurstEmitter>();
    burst.emit = false;
    // Equal bounds take the chance out of the burst size, so exactly five particles can be
    // expected.
    burst.minEmission = burst.maxEmission = 5;
    Entity& smoke = scene().createEntity("Smoke", &fire.transform());
    auto& system = smoke.addComponent<sky::ParticleEffect>();
    // The effect must not start by itself, or its emitting would prove nothing about the component
    // under test.
    system.playOnStart = false;
    // The light is no child of the fire, so it can only follow through the FireLight field.
    Entity& light = scene().createEntity("FireLight");
    light.setActive(false);
    // The fire is off while the component is added and filled, so switching it on below finds the
    // lists complete.
    fire.setActive(false);
    auto& emitters = fire.addComponent<OnStartEmitParticles>();
    emitters.emittLegacyParticle.emplace_back(&burst);
    // An empty entry between real ones must be passed over without ending the work.
    emitters.emittLegacyParticle.emplace_back(nullptr);
    emitters.emittShurykenParticle.emplace_back(&system);
    emitters.FireLight = &light;

    fire.setActive(true);
    // No frame has run since the switch, so the component has to react within setActive itself.
    // The same holds for the switch-off below.
    EXPECT_EQ(burst.particleCount(), 5) << "one burst";
    EXPECT_TRUE(system.isEmitting());
    EXPECT_TRUE(light.activeSelf());
    fire.setActive(false);
    EXPECT_FALSE(system.isEmitting());
    EXPECT_FALSE(burst.emit);
    EXPECT_FALSE(light.activeSelf());

    Entity& bare = scene().createEntity("Bare");
    bare.setActive(false);
    bare.addComponent<OnStartEmitParticles>();
    bare.setActive(true);   // nothing set: nothing to do
    bare.setActive(false);
}

TEST_F(EffectsTest, ParticleRecvrShowsItsEffectAndDropsACopyAtItsPoint) {
    Entity& effect = scene().createEntity("Splash");
    effect.setActive(false);
    Entity& point = scene().createEntity("Nozzle");
    point.transform().setPosition({3, 1, -2});
    point.transform().setEulerAngles({0, 90, 0});
    Entity& receiver = scene().createEntity("Fountain");
    auto& recvr = receiver.addComponent<ParticleRecvr>();
    recvr.onParticle();   // no effect yet: a warning, nothing made
    recvr.particle = &effect;
    recvr.instantiatePoint = &point;
    const size_t before = scene().entities().size();
    recvr.onParticle();
    EXPECT_TRUE(effect.activeSelf());
    ASSERT_EQ(scene().entities().size(), before + 1);
    // The new entity is expected at the end of the scene's list. The effect was never moved, so
    // the nozzle's position and 90 degree turn show that the copy was placed by the point.
    const Entity& copy = *scene().entities().back();
    EXPECT_EQ(copy.name, "Splash");
    EXPECT_TRUE(copy.activeSelf());
    EXPECT_NEAR(sky::math::distance(copy.transform().position(), Vec3(3, 1, -2)), 0, 1e-5f);
    EXPECT_NEAR(copy.transform().eulerAngles().y, 90, 1e-3f);
}

TEST_F(EffectsTest, GenerateLightGivesItsDrawerTheBakedLightingAtStart) {
    Entity& lamp = scene().createEntity("Lamp");
    auto& drawer = lamp.addComponent<sky::MeshDrawer>(sky::MeshKind::Box);
    auto& light = lamp.addComponent<GenerateLight>();
    // These fields are set after the component is added but before its first frame, so they must
    // be read at start and not while it is being added.
    light.index = 2;
    light.x = 0.5f;
    light.y = 0.25f;
    light.tx = 0.1f;
    light.ty = 0.6f;
    skytest::runFrames(1);
    EXPECT_EQ(drawer.lightmapIndex, 2);
    // Order matters in the vector: x and y come first, then tx and ty.
    EXPECT_EQ(drawer.lightmapScaleOffset, sky::Vec4(0.5f, 0.25f, 0.1f, 0.6f));
}

TEST_F(EffectsTest, TheLatestSoundManagerIsTheSharedOne) {
    SoundManager::playWeb();   // none yet: nothing plays
    Entity& first = scene().createEntity("SoundManager");
    first.addComponent<SoundManager>();
    Entity& second = scene().createEntity("SoundManager2");
    auto& latest = second.addComponent<SoundManager>();
    skytest::runFrames(1);
    // Both managers are alive here, and the one added second holds the shared pointer.
    EXPECT_EQ(SoundManager::instance, &latest);
    SoundManager::playWeb();   // no Web source set: skipped
    // Destroying the shared manager must empty the pointer. It does not fall back to the first
    // one, although that is still in the scene.
    scene().destroy(second);
    skytest::runFrames(1);
    EXPECT_EQ(SoundManager::instance, nullptr);
}

} // namespace
