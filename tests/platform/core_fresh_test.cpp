// Copies of components in use (templates, clones of live objects): every configured field comes
// along, the runtime state (Fresh members) starts over.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Fresh.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/LegacyClipPlayer.h"
#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundSource.h"
#include "platform/navigation/NavAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/BurstEmitter.h"
#include "platform/render/LightSource.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderMaterial.h"
#include "platform/services/CardTimer.h"
#include "platform/ui/CameraTouchArea.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiScrollView.h"
#include "platform/ui/VirtualButton.h"
#include "platform/ui/VirtualStick.h"
#include "support/TestScene.h"

using namespace sky;

// Follows one value through the ways a Fresh can be set. Copy construction and copy assignment
// from another Fresh go back to the constructed value, while assigning a plain value stores it.
// This is what lets a component be copied member by member and still start its runtime state over.
TEST(Fresh, CopiesStartFromTheConstructedValueWhateverTheOriginalHolds) {
    // -1 differs both from the int default 0 and from the live value 3, so each wrong way of
    // copying would give a different number.
    Fresh<int> pointer{-1};
    *pointer = 3;
    Fresh<int> copied(pointer);
    EXPECT_EQ(*copied, -1) << "the constructed value, not T() and not the live value";
    *copied = 8;
    // The target holds 8 and the source 3, yet the result is -1: neither the old content nor the
    // source's live value survives.
    copied = pointer;
    EXPECT_EQ(*copied, -1) << "assigning from another Fresh starts over too";
    copied = 5;
    EXPECT_EQ(*copied, 5) << "assigning a value sets it";
    EXPECT_EQ(*pointer, 3) << "the original keeps its own";

    Fresh<std::vector<std::string>> seen;
    seen->push_back("a");
    EXPECT_TRUE(Fresh<std::vector<std::string>>(seen)->empty());

    // Contents that cannot be copied at all still leave the copy empty.
    Fresh<std::vector<std::unique_ptr<int>>> owned;
    // A vector of unique_ptr cannot be copied, so this compiles only because copying a Fresh never
    // touches the contents.
    owned->push_back(std::make_unique<int>(1));
    EXPECT_TRUE(Fresh<std::vector<std::unique_ptr<int>>>(owned)->empty());
}

namespace {

// One component kind: its configuration, what playing with it changes, and what a copy of the
// live object must show.
struct CopyCase {
    // Shown through SCOPED_TRACE, so a failed check names the kind it belongs to.
    const char* kind;
    // Runs while the scene is being set up. What it sets is configuration, and a copy has to bring
    // it along.
    std::function<void(Entity&)> configure;
    // Runs after two frames, directly before the copy is made. What it changes is runtime state,
    // and a copy must not show it.
    std::function<void(Entity&)> use;
    // Also gets the live object, to confirm that the use step really changed something. Without
    // that, a copy in its starting state would prove nothing. The copy comes first, and swapping
    // the two would still compile.
    std::function<void(Entity& copy, Entity& live)> check;
};

// Fetches a component the case is expected to have. The check is EXPECT because gtest's ASSERT
// macros return without a value and so cannot be used in a function that returns a reference.
template <class T>
T& the(Entity& e) {
    T* c = e.getComponent<T>();
    EXPECT_NE(c, nullptr);
    return *c;
}

// Gives each control a pointer of its own through the id; the position is the same for all of
// them.
PointerEvent pointer(int id) {
    PointerEvent e;
    e.pointerId = id;
    e.position = {200, 200};
    return e;
}

// One entry per group of components, each as name, configure, use and check. When a component
// gains a field, set it to something other than its default in configure if it is a setting, or
// change it in use if it is runtime state, and add the matching check. A field left at its default
// would pass even if it were not copied.
std::vector<CopyCase> copyCases() {
    return {
        {"sound source",
         [](Entity& e) {
             auto& s = e.addComponent<SoundSource>();
             s.clip = SoundClip::make("Siren", 10);
             s.loop = true;
             s.ignoreTimeScale = true;
             s.setVolume(0.4f);
             s.setPitch(1.5f);
         },
         [](Entity& e) {
             the<SoundSource>(e).play();
             // Starts both kinds of playback, since the clip and the one-shots are tracked
             // separately and both must start over in the copy.
             the<SoundSource>(e).playOneShot(SoundClip::make("Horn", 5));
         },
         [](Entity& copy, Entity& live) {
             auto& c = the<SoundSource>(copy);
             // Compares the pointers: the copy plays the same clip object and does not duplicate
             // it.
             EXPECT_EQ(c.clip, the<SoundSource>(live).clip);
             EXPECT_TRUE(c.loop);
             EXPECT_TRUE(c.ignoreTimeScale);
             EXPECT_FLOAT_EQ(c.volume(), 0.4f);
             EXPECT_FLOAT_EQ(c.pitch(), 1.5f);
             EXPECT_FALSE(c.isPlaying());
             EXPECT_EQ(c.oneShotsPlaying(), 0);
             // Making the copy must not stop the original.
             EXPECT_TRUE(the<SoundSource>(live).isPlaying());
         }},
        {"rigid body and collider",
         [](Entity& e) {
             auto& b = e.addComponent<RigidBody>();
             b.setMass(3);
             b.setDrag(0.5f);
             b.setUseGravity(false);
             // Setting the flag to true locks all three axes, which is why the check reads back
             // AxisLock::all and not a bool.
             b.setFreezeRotation(true);
             e.addComponent<BoxCollider>(Vec3(2, 1, 1), Vec3(0, 0.5f, 0)).setTrigger(true);
         },
         [](Entity& e) { the<RigidBody>(e).setVelocity({4, 0, 0}); },
         [](Entity& copy, Entity& live) {
             auto& b = the<RigidBody>(copy);
             EXPECT_FLOAT_EQ(b.mass(), 3);
             EXPECT_FLOAT_EQ(b.drag(), 0.5f);
             EXPECT_FALSE(b.useGravity());
             EXPECT_EQ(b.freezeRotation(), AxisLock::all());
             EXPECT_EQ(b.velocity(), Vec3(0));
             // No frame runs between use and check, so the velocity is still exactly what was set
             // and can be compared without a tolerance.
             EXPECT_EQ(the<RigidBody>(live).velocity(), Vec3(4, 0, 0));
             EXPECT_TRUE(b.registered()) << "the copy joins the world as a body of its own";
             auto& box = the<BoxCollider>(copy);
             EXPECT_EQ(box.size(), Vec3(2, 1, 1));
             EXPECT_EQ(box.center(), Vec3(0, 0.5f, 0));
             EXPECT_TRUE(box.isTrigger());
             // Registration is a runtime link to the physics world. The copied collider needs its
             // own and cannot take over the original's.
             EXPECT_TRUE(box.registered());
         }},
        {"particle effect and burst emitter",
         [](Entity& e) {
             auto& p = e.addComponent<ParticleEffect>();
             // Keeps the effect from starting by itself in the two frames before use, so that the
             // particle count depends on the explicit calls alone.
             p.playOnStart = false;
             p.rate = 50;
             p.lifetime = 3;
             p.color = Color::red();
             auto& b = e.addComponent<BurstEmitter>();
             b.emit = false;
             // Equal limits leave the random burst size one possible value, so the live emitter
             // holds exactly 4 particles.
             b.minEmission = b.maxEmission = 4;
             b.minSize = 0.2f;
         },
         [](Entity& e) {
             the<ParticleEffect>(e).play(false);
             // No frame follows, so the rate of 50 has no time to add particles and the live count
             // stays at these 5.
             the<ParticleEffect>(e).emit(5);
             the<BurstEmitter>(e).emitBurst();
         },
         [](Entity& copy, Entity& live) {
             auto& p = the<ParticleEffect>(copy);
             EXPECT_FALSE(p.playOnStart);
             EXPECT_FLOAT_EQ(p.rate, 50);
             EXPECT_FLOAT_EQ(p.lifetime, 3);
             EXPECT_EQ(p.color, Color::red());
             // The live effect was told to play, but that is runtime state. The copy follows its
             // own playOnStart, which is false.
             EXPECT_FALSE(p.isEmitting());
             EXPECT_EQ(p.particleCount(), 0);
             EXPECT_EQ(the<ParticleEffect>(live).particleCount(), 5);
             auto& b = the<BurstEmitter>(copy);
             EXPECT_FALSE(b.emit);
             EXPECT_FLOAT_EQ(b.minEmission, 4);
             EXPECT_FLOAT_EQ(b.minSize, 0.2f);
             EXPECT_EQ(b.particleCount(), 0);
             EXPECT_EQ(the<BurstEmitter>(live).particleCount(), 4);
         }},
        {"animator and clip player",
         [](Entity& e) {
             // Held by shared pointer, and the copy points to the same controller. The parameter
             // values live in each animator, so Run can be true in one and false in the other.
             auto controller = std::make_shared<AnimatorController>("Walker");
             controller->addBool("Run");
             controller->addState("Idle");
             auto& a = e.addComponent<Animator>(controller);
             a.setSpeed(1.5f);
             a.applyRootMotion = true;
             e.addComponent<LegacyClipPlayer>().addClip("Pulse", 2);
         },
         [](Entity& e) {
             the<Animator>(e).setBool("Run", true);
             the<LegacyClipPlayer>(e).play("Pulse");
         },
         [](Entity& copy, Entity& live) {
             auto& a = the<Animator>(copy);
             EXPECT_EQ(a.controller(), the<Animator>(live).controller());
             EXPECT_FLOAT_EQ(a.speed(), 1.5f);
             EXPECT_TRUE(a.applyRootMotion);
             EXPECT_FALSE(a.getBool("Run")) << "parameters start at their defaults";
             EXPECT_TRUE(the<Animator>(live).getBool("Run"));
             // The live animator has been through two frames by now. Had the flag been copied as
             // it was, the new one would count as started and miss its own start.
             EXPECT_FALSE(a.started()) << "the copy has its own start to come";
             auto& clips = the<LegacyClipPlayer>(copy);
             // The list of clips is configuration and comes along, while the clip being played and
             // its name do not.
             EXPECT_TRUE(clips.hasClip("Pulse"));
             EXPECT_FALSE(clips.isPlaying());
             EXPECT_TRUE(clips.currentClip().empty());
         }},
        {"mesh drawer, light and transform",
         [](Entity& e) {
             e.addComponent<MeshDrawer>(MeshKind::Sphere, std::make_shared<RenderMaterial>()).castShadows = false;
             e.addComponent<LightSource>(LightKind::Spot).setEnabled(false);
             e.transform().setLocalScale({2, 2, 2});
         },
         [](Entity& e) { the<MeshDrawer>(e).material(); },
         [](Entity& copy, Entity& live) {
             auto& m = the<MeshDrawer>(copy);
             EXPECT_EQ(m.mesh, MeshKind::Sphere);
             EXPECT_FALSE(m.castShadows);
             // The use step called material(), which gave the live drawer a private material. The
             // copy shows that same one, so it looks like the original at the moment of copying.
             EXPECT_EQ(m.sharedMaterial(), the<MeshDrawer>(live).sharedMaterial()) << "shares what the original showed";
             // Ownership of the private material stays with the live drawer. The copy merely
             // refers to it, so the two never both count as its owner.
             EXPECT_FALSE(m.materialSlot.ownsCopy());
             EXPECT_TRUE(the<MeshDrawer>(live).materialSlot.ownsCopy());
             EXPECT_EQ(the<LightSource>(copy).kind, LightKind::Spot);
             // The light was disabled in configure, so a copy that came out enabled would light up
             // something the original keeps dark.
             EXPECT_FALSE(the<LightSource>(copy).enabled()) << "the enabled flag is configuration";
             EXPECT_EQ(copy.transform().localScale(), Vec3(2));
         }},
        {"pointer controls",
         [](Entity& e) {
             e.addComponent<VirtualButton>().buttonName = "Jump";
             auto& stick = e.addComponent<VirtualStick>();
             stick.horizontalAxis = "Strafe";
             stick.radius = 80;
             e.addComponent<CameraTouchArea>().sensitivity = 0.3f;
             auto& button = e.addComponent<UiButton>();
             button.tints.pressed = Color::green();
             e.addComponent<UiImage>().color = Color::yellow();
             e.addComponent<UiScrollView>().horizontal = true;
         },
         [](Entity& e) {
             the<VirtualButton>(e).onPointerDown(pointer(1));
             the<VirtualStick>(e).onPointerDown(pointer(2));
             the<CameraTouchArea>(e).onPointerDown(pointer(3));
             // The button gets an enter before the down, both from pointer 4, as a real press
             // would deliver them.
             the<UiButton>(e).onPointerEnter(pointer(4));
             the<UiButton>(e).onPointerDown(pointer(4));
             // The tint is runtime state on top of the configured colour: the copy keeps yellow
             // and has its tint back at white.
             the<UiImage>(e).setTint(Color::black());
             the<UiScrollView>(e).onBeginDrag(pointer(5));
         },
         [](Entity& copy, Entity& live) {
             EXPECT_EQ(the<VirtualButton>(copy).buttonName, "Jump");
             // The finger is on the original. A copy that took over the held state would wait for
             // a release that is never sent to it.
             EXPECT_FALSE(the<VirtualButton>(copy).held());
             EXPECT_TRUE(the<VirtualButton>(live).held());
             EXPECT_EQ(the<VirtualStick>(copy).horizontalAxis, "Strafe");
             EXPECT_FLOAT_EQ(the<VirtualStick>(copy).radius, 80);
             EXPECT_FALSE(the<VirtualStick>(copy).held());
             EXPECT_FLOAT_EQ(the<CameraTouchArea>(copy).sensitivity, 0.3f);
             EXPECT_FALSE(the<CameraTouchArea>(copy).held());
             EXPECT_EQ(the<UiButton>(copy).tints.pressed, Color::green());
             EXPECT_EQ(the<UiButton>(copy).state(), SelectableState::Normal);
             // Shows that the press did register, so the Normal state of the copy is a real reset.
             EXPECT_EQ(the<UiButton>(live).state(), SelectableState::Pressed);
             EXPECT_EQ(the<UiImage>(copy).color, Color::yellow());
             EXPECT_EQ(the<UiImage>(copy).tint(), Color::white());
             EXPECT_TRUE(the<UiScrollView>(copy).horizontal);
             EXPECT_FALSE(the<UiScrollView>(copy).dragging());
         }},
        {"navigation agent and card timer",
         [](Entity& e) {
             auto& agent = e.addComponent<NavAgent>();
             agent.setSpeed(6);
             agent.setStoppingDistance(1.5f);
             e.addComponent<CardTimer>();
         },
         [](Entity& e) {
             the<NavAgent>(e).setDestination({5, 0, 0});
             // Empty handlers are enough, because the check asks whether a handler is set and
             // never calls it.
             the<CardTimer>(e).onTick = [](double) {};
             the<CardTimer>(e).onGone = [] {};
         },
         [](Entity& copy, Entity& live) {
             EXPECT_FLOAT_EQ(the<NavAgent>(copy).speed(), 6);
             EXPECT_FLOAT_EQ(the<NavAgent>(copy).stoppingDistance(), 1.5f);
             // Speed and stopping distance describe the agent, while the destination is an order
             // given to the live one. A copy therefore stands still until it gets its own.
             EXPECT_FALSE(the<NavAgent>(copy).hasDestination());
             EXPECT_TRUE(the<NavAgent>(live).hasDestination());
             // The star unwraps the Fresh, and an empty std::function converts to false. The copy
             // thus cannot call back into code that was set up for the original.
             EXPECT_FALSE(*the<CardTimer>(copy).onTick) << "callbacks belong to whoever showed the card";
             EXPECT_FALSE(*the<CardTimer>(copy).onGone);
         }},
    };
}

} // namespace

// Takes each case through the same steps: configure during loading, run, use, copy, check. Every
// case loads a scene of its own, so components of one kind cannot disturb the next.
TEST(Templates, ACopyOfALiveObjectKeepsItsConfigurationAndStartsItsRuntimeStateAfresh) {
    for (const CopyCase& c : copyCases()) {
        SCOPED_TRACE(c.kind);
        Entity* live = nullptr;
        skytest::loadScene([&](Scene& s) {
            live = &s.createEntity("Live");
            c.configure(*live);
        });
        // Two frames let the components start and update, so what gets copied is an object in use
        // and not a freshly built one.
        skytest::runFrames(2);
        c.use(*live);
        // Copied directly after use, with no frame in between that could let sounds, particles or
        // velocities change before the check.
        Entity& copy = engine().scene()->instantiate(*live);
        c.check(copy, *live);
    }
    engine().resetAll();
}
