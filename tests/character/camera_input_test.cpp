// The follow camera's named states, lock and wall avoidance, and the camera requests of the
// combat input.
#include "KitFixture.h"

#include "content/HeroPrefab.h"
#include "platform/animation/HumanBone.h"
#include "platform/character/OrbitCamera.h"
#include "platform/render/ViewCamera.h"

namespace kittest {
namespace {

using sky::Vec3;
using sky::kit::OrbitCamera;

// Drives the follow camera of a built hero rig and compares where it ends up with the state it
// reports. A test calls build() first, since rig, cam and input are empty until then; it then
// changes the state, the orbit or an input axis, steps frames, and reads the camera's transform or
// state. Distances are usually measured from pivot(), the point above the hero that the camera
// orbits. Where an expected value belongs to a named state it is read from that state, so retuning
// the state does not break the check.
class CameraTest : public KitTest {
protected:
    content::HeroRig rig{};
    OrbitCamera* cam = nullptr;
    sky::kit::HeroCombatInput* input = nullptr;

    // The extra scenery is added in the same load callback, after the ground and the hero, so it
    // stands before the first frame runs. Component pointers are taken after load, and a second
    // call replaces them all along with the scene.
    void build(std::function<void(sky::Scene&)> extra = {}) {
        load([&](sky::Scene& s) {
            ground(s);
            rig = content::buildHero(s, {0, 0, 0});
            if (extra) extra(s);
        });
        cam = rig.camera->getComponent<OrbitCamera>();
        input = rig.hero->getComponent<sky::kit::HeroCombatInput>();
        frames(3);
    }
    // Uses the height of the shown state, not of the requested one, so it stays right in the
    // middle of a blend. It does not hold when the camera orbits a bone.
    Vec3 pivot() const { return rig.hero->transform().position() + Vec3(0, cam->shownState().height, 0); }
};

TEST_F(CameraTest, TheStatesTheGameNamesExist) {
    build();
    for (const char* name : {"Default", "WebShootAim", "Combat", "Climb", "ClimbFree"}) EXPECT_NE(cam->findState(name), nullptr) << name;
    EXPECT_EQ(cam->currentState(), "Default");
}

TEST_F(CameraTest, ARequestedStateIsReachedByASmoothBlend) {
    build();
    const float from = cam->shownState().distance;
    const float to = cam->findState("WebShootAim")->distance;
    cam->changeState("WebShootAim");
    frames(1);
    const float early = cam->shownState().distance;
    // Together the two checks accept only a blend under way: a camera that has not moved fails the
    // first, one that has snapped fails the second.
    EXPECT_LT(std::abs(early - to), std::abs(from - to));
    EXPECT_GT(std::abs(early - to), 0.1f) << "one frame is not enough to get there";
    seconds(2);
    EXPECT_NEAR(cam->shownState().distance, to, 0.01f);
    // The view is read from the ViewCamera component, which shows that the blend reaches the
    // rendering camera and not just the controller's own state.
    EXPECT_NEAR(rig.camera->getComponent<sky::ViewCamera>()->fieldOfView, cam->findState("WebShootAim")->fieldOfView, 0.1f);

    cam->changeState("Combat", false);
    frames(1);
    EXPECT_FLOAT_EQ(cam->shownState().distance, cam->findState("Combat")->distance) << "a non-smooth request snaps";
}

TEST_F(CameraTest, AnUnknownStateIsRefusedAndTheCurrentOneKept) {
    build();
    cam->changeState("Climb");
    // Refused after an accepted change, so the kept state is "Climb"; falling back to "Default"
    // would fail.
    cam->changeState("NoSuchState");
    EXPECT_EQ(cam->currentState(), "Climb");
    sky::kit::CameraState custom;
    custom.name = "BossIntro";
    custom.distance = 9;
    cam->addState(custom);
    cam->changeState("BossIntro");
    EXPECT_EQ(cam->currentState(), "BossIntro") << "content may add its own states";
}

TEST_F(CameraTest, TheLockFlagIgnoresTheTurningInput) {
    build();
    const float yaw = cam->yaw();
    cam->lockCamera = true;
    // The axis is held at 5 through both halves. Turning ignored under the lock must be dropped,
    // not saved up, or the yaw after unlocking would include the locked frames as well.
    sky::input().setAxis("Mouse X", 5);
    frames(10);
    EXPECT_FLOAT_EQ(cam->yaw(), yaw);
    cam->lockCamera = false;
    frames(10);
    // The axis counts once per frame and is not scaled by frame time. With a sensitivity of 3, ten
    // frames would turn 150 degrees, and a start at 300 would read 90 after the wrap at 360.
    EXPECT_NEAR(cam->yaw(), std::fmod(yaw + 10 * 5 * cam->sensitivityX, 360.0f), 0.01f);
    sky::input().setAxis("Mouse X", 0);
}

TEST_F(CameraTest, TheCameraFollowsFromBehindAndAbove) {
    build();
    // At the default distance of 4.5 a pitch of 15 puts the camera about 4.35 behind the pivot and
    // 1.16 above it, well clear of the -3 limit.
    cam->setOrbit(0, 15);
    frames(1);
    const Vec3 c = rig.camera->transform().position();
    EXPECT_LT(c.z, -3.0f) << "behind a hero looking along +z";
    EXPECT_GT(c.y, pivot().y) << "a positive pitch looks down from above";
    EXPECT_NEAR(sky::math::distance(c, pivot()), cam->shownState().distance, 0.05f);
}

TEST_F(CameraTest, AWallBehindTheHeroPullsTheCameraInFrontOfIt) {
    build([](sky::Scene& s) {
        sky::Entity& wall = s.createEntity("Wall");
        // The box is 0.5 thick, so its near face lies at z -2.25, the limit checked below. It
        // reaches from y -1 to 5, so a level view cannot pass over it.
        wall.transform().setPosition({0, 2, -2.5f});
        wall.addComponent<sky::BoxCollider>(Vec3(10, 6, 0.5f));
    });
    cam->setOrbit(0, 0);
    frames(2);
    const Vec3 c = rig.camera->transform().position();
    EXPECT_GT(c.z, -2.25f) << "the camera stays on the hero's side of the wall";
    EXPECT_LT(sky::math::distance(c, pivot()), cam->shownState().distance - 1);
}

// Characters and other bodies between the hero and the camera are looked through; only scenery
// pulls the camera in, even when a character stands in front of it.
TEST_F(CameraTest, OnlySceneryBehindTheHeroPullsTheCameraIn) {
    // The capsule spans y 0 to 1.8 above the entity's origin. With gravity off, the non-kinematic
    // body also stays where it was put. The rigid body is what sets these obstacles apart from the
    // wall, which has a collider alone.
    auto body = [](sky::Scene& s, const char* name, float z, bool kinematic) {
        sky::Entity& e = s.createEntity(name);
        e.transform().setPosition({0, 0, z});
        auto& rb = e.addComponent<sky::RigidBody>();
        rb.setKinematic(kinematic);
        rb.setUseGravity(false);
        e.addComponent<sky::CapsuleCollider>(0.35f, 1.8f, Vec3(0, 0.9f, 0));
    };
    auto wall = [](sky::Scene& s, float z) {
        sky::Entity& e = s.createEntity("Wall");
        e.transform().setPosition({0, 2, z});
        e.addComponent<sky::BoxCollider>(Vec3(10, 6, 0.5f));
    };
    struct Case {
        const char* what;
        std::function<void(sky::Scene&)> scene;
        float distance;   // from the pivot; 4.5 is the default state's
    };
    // A wall's near face is 0.25 in front of its centre and the camera stops 0.2 short of it: a
    // wall at -2.5 gives 2.25 - 0.2 = 2.05, one at -3 gives 2.55. The wall at -6 has its face at
    // 5.75, beyond the camera's 4.5, and changes nothing.
    const Case cases[] = {
        {"nothing behind", {}, 4.5f},
        {"an enemy right behind the hero", [&](sky::Scene& s) { body(s, "Thug", -0.8f, true); }, 4.5f},
        {"an enemy halfway to the camera", [&](sky::Scene& s) { body(s, "Thug", -2.0f, true); }, 4.5f},
        {"a loose body halfway", [&](sky::Scene& s) { body(s, "Crate", -2.5f, false); }, 4.5f},
        {"a wall halfway", [&](sky::Scene& s) { wall(s, -2.5f); }, 2.05f},
        {"an enemy in front of a wall", [&](sky::Scene& s) { body(s, "Thug", -1.5f, true); wall(s, -3.0f); }, 2.55f},
        {"a wall past the camera", [&](sky::Scene& s) { wall(s, -6.0f); }, 4.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case loads its own scene, so no obstacle carries over to the next one.
        build(c.scene);
        cam->setOrbit(0, 0);
        frames(2);
        EXPECT_NEAR(sky::math::distance(rig.camera->transform().position(), pivot()), c.distance, 0.05f);
    }
}

// The hero backs up toward the camera into an enemy: the camera keeps its distance all the way,
// with the enemy between them.
TEST_F(CameraTest, BackingUpIntoAnEnemyKeepsTheCameraAtItsDistance) {
    build([](sky::Scene& s) {
        sky::Entity& thug = s.createEntity("Thug");
        thug.transform().setPosition({0, 0, -3});
        thug.addComponent<sky::RigidBody>().setKinematic(true);
        thug.addComponent<sky::CapsuleCollider>(0.35f, 1.8f, Vec3(0, 0.9f, 0));
    });
    cam->setOrbit(0, 10);
    sky::input().setAxis("Vertical", -1);
    float closest = 100;
    // The smallest distance is tracked frame by frame, because a short pull-in while the hero
    // passes would be gone by the end of the walk.
    for (int i = 0; i < 90; ++i) {
        frames(1);
        closest = std::min(closest, sky::math::distance(rig.camera->transform().position(), pivot()));
    }
    sky::input().setAxis("Vertical", 0);
    // Guards the check below: a hero that never moved would keep its camera distance too.
    EXPECT_LT(rig.hero->transform().position().z, -1.5f) << "the hero walked back up to the enemy";
    EXPECT_NEAR(closest, cam->shownState().distance, 0.05f);
}

TEST_F(CameraTest, TheCombatInputHandsTheCustomRequestToTheCameraAndClearsIt) {
    build();
    input->cameraRequest.stateName = "ClimbFree";
    input->cameraRequest.smooth = false;
    input->cameraRequest.lookAtPointName = "Head";
    // This flag is what makes the input act on the fields filled in above. The input clears it
    // once the request is handed over, so one request changes the state once.
    input->cameraRequest.changeRequested = true;
    frames(1);
    EXPECT_FALSE(input->cameraRequest.changeRequested);
    EXPECT_EQ(cam->currentState(), "ClimbFree");
    EXPECT_FLOAT_EQ(cam->shownState().distance, cam->findState("ClimbFree")->distance);
    // Orbiting the head bone: the pivot is the head, whatever the state's height says.
    const sky::Transform* headBone = sky::findHumanBone(rig.hero->transform(), sky::HumanBone::Head);
    ASSERT_NE(headBone, nullptr);
    const Vec3 head = headBone->position();
    EXPECT_NEAR(sky::math::distance(rig.camera->transform().position(), head), cam->shownState().distance, 0.3f);
}

} // namespace
} // namespace kittest
