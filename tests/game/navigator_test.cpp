// The objective arrow: its angle in the camera's view, the distance read-out and its hiding rules.
#include <gtest/gtest.h>

#include "level/Navigator.h"
#include "platform/Engine.h"
#include "platform/render/ViewCamera.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "support/TestScene.h"

namespace {

using namespace sky;

// A camera at the origin looking along +z with +y up, the arrow, its read-out and the two hints.
class NavigatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both values are static and outlive a scene, so a test that changes them would otherwise
        // affect the next one. The read-out tests rely on the minimum of 4.
        Navigator::playerTargetDestination = nullptr;
        Navigator::MinDistance = 4;
        skytest::loadScene([this](Scene& s) {
            Entity& cam = s.createEntity("Camera");
            cam.tag = ViewCamera::kMainTag;
            cam.addComponent<ViewCamera>();
            camera = &cam.transform();
            Entity& canvas = UiBuilder::canvas(s, "HUD");
            Entity& root = UiBuilder::element(canvas, "Navigator", {0, 0}, {100, 100});
            nav = &root.addComponent<Navigator>();
            arrow = &UiBuilder::image(root, "Arrow", {0, 0}, {40, 40}).transform();
            background = &UiBuilder::image(root, "DistancePanel", {0, -40}, {80, 30});
            // The text is a child of the panel image, so hiding the panel's whole entity would
            // hide the text with it.
            text = &UiBuilder::text(background->entity(), "DistanceText", {0, 0}, {80, 30}, "");
            up = &UiBuilder::element(root, "UpMSG", {0, 60}, {10, 10});
            down = &UiBuilder::element(root, "DownMSG", {0, -60}, {10, 10});
            nav->tpsCamera = camera;
            nav->targetPointing_Arrow = arrow;
            nav->distance_Text = text;
            nav->UpMSG = up;
            nav->DownMSG = down;
            target = &s.createEntity("Target");
        });
        // Runs the arrow's start-up before the test body. Start clears the target, so one set
        // earlier would be lost.
        skytest::runFrames(1);
    }
    // Places the target before handing it over, then runs one frame, because the arrow and
    // read-out are refreshed per frame and not by SetTarget.
    void aimAt(const Vec3& p) {
        target->transform().setPosition(p);
        nav->SetTarget(target);
        skytest::runFrames(1);
    }
    // The two parts are hidden by different means, the text by deactivating its entity and the
    // panel by disabling its image, so both must be on for the read-out to count as shown.
    bool readoutShown() const { return text->entity().activeSelf() && background->enabled(); }
    float arrowAngle() const { return arrow->localEulerAngles().z; }

    Transform* camera = nullptr;
    Navigator* nav = nullptr;
    Transform* arrow = nullptr;
    UiImage* background = nullptr;
    UiText* text = nullptr;
    Entity* up = nullptr;
    Entity* down = nullptr;
    Entity* target = nullptr;
};

TEST_F(NavigatorTest, ArrowTurnsTowardTheTargetInTheCameraView) {
    struct Case {
        const char* where;
        Vec3 position;
        float angle;   // read back in [0, 360)
    };
    const Case cases[] = {
        {"ahead", {0, 0, 10}, 0},
        {"right", {10, 0, 0}, 270},   // -90
        {"left", {-10, 0, 0}, 90},
        {"behind", {0, 0, -10}, 180},
    };
    for (const Case& c : cases) {
        aimAt(c.position);
        // Compares around the circle, so a reading of 359.995 for an expected 0 is off by 0.005
        // and not by almost 360.
        EXPECT_NEAR(math::deltaAngle(arrowAngle(), c.angle), 0, 0.01f) << c.where << " gave " << arrowAngle();
        // The arrow may turn only in the plane of the screen; a tilt about x would foreshorten it.
        EXPECT_NEAR(arrow->localEulerAngles().x, 0, 0.01f) << c.where;
    }
}

TEST_F(NavigatorTest, ReadoutShowsWholeMetresFromTheMinimumDistanceOn) {
    aimAt({0, 0, 3.9f});
    EXPECT_FALSE(readoutShown()) << "3.9 units away is too close";
    // The limit is inclusive: exactly 4 units is already shown.
    aimAt({0, 0, 4.0f});
    EXPECT_TRUE(readoutShown());
    EXPECT_EQ(text->text(), "4m");
    // sqrt(3*3 + 4*4) = 5. With the height included it would be about 7.07 and read "7m".
    aimAt({3, 5, 4});   // horizontal distance 5: the height does not count
    EXPECT_EQ(text->text(), "5m");
    aimAt({0, 0, 17.99f});
    EXPECT_EQ(text->text(), "17m") << "truncated, not rounded";
}

// Needs hints that are already visible, since the arrow itself does not show them here. A target
// 12 units up leaves both as they are, while one only 2 units up hides both at the same horizontal
// distance of 20.
TEST_F(NavigatorTest, HintsAreLeftAloneForFarAboveTargetsAndHiddenOtherwise) {
    // Another script shows them; the arrow hid them while it had no target.
    up->setActive(true);
    down->setActive(true);
    aimAt({0, 12, 20});
    EXPECT_TRUE(up->activeSelf());
    EXPECT_TRUE(down->activeSelf()) << "12 units above: the hints stay as they were";
    aimAt({0, 2, 20});
    EXPECT_FALSE(up->activeSelf());
    EXPECT_FALSE(down->activeSelf());
}

TEST_F(NavigatorTest, NoTargetOrADestroyedOneHidesEverything) {
    aimAt({0, 0, 20});
    ASSERT_TRUE(readoutShown());
    // The shared target is a handle that turns empty when the entity goes. The raw target pointer
    // must not be used after this.
    target->scene().destroy(*target);
    skytest::runFrames(2);
    EXPECT_FALSE(Navigator::playerTargetDestination);
    EXPECT_FALSE(readoutShown());
    EXPECT_FALSE(up->activeSelf());
    EXPECT_FALSE(down->activeSelf());
}

// Hiding happens inside the disable call, with no frame in between. Showing is left to the next
// frame's update, so the read-out is still hidden right after enabling.
TEST_F(NavigatorTest, DisablingHidesTheReadoutAndEnablingShowsItOnTheNextFrame) {
    aimAt({0, 0, 20});
    nav->setEnabled(false);
    EXPECT_FALSE(readoutShown());
    EXPECT_TRUE(Navigator::playerTargetDestination) << "the target survives the arrow being disabled";
    nav->setEnabled(true);
    EXPECT_FALSE(readoutShown());
    skytest::runFrames(1);
    EXPECT_TRUE(readoutShown());
}

TEST_F(NavigatorTest, StartClaimsTheInstanceAndClearsTheTarget) {
    EXPECT_EQ(Navigator::instance, nav);
    Navigator::MinDistance = 9;
    // The setter writes the static minimum, replacing the 9 set just before.
    nav->SetTargetDistance(2);
    EXPECT_FLOAT_EQ(Navigator::MinDistance, 2);
    aimAt({0, 0, 20});
    // Target_T gives access to the same shared handle as playerTargetDestination, so a reset
    // through the component is visible from both.
    EXPECT_EQ(nav->Target_T->get(), target);
    nav->ResetTarget();
    EXPECT_FALSE(Navigator::playerTargetDestination);
    EXPECT_FALSE(*nav->Target_T);
}

TEST_F(NavigatorTest, EnemyTargetIsTheFirstActiveEnemyAndNamesReachTheConsole) {
    Scene& s = *engine().scene();
    // Created first and tagged Enemy, so a search that ignored the active state would return this
    // one.
    Entity& sleeping = s.createEntity("Sleeper");
    sleeping.tag = "Enemy";
    sleeping.setActive(false);
    Entity& first = s.createEntity("Thug1");
    first.tag = "Enemy";
    s.createEntity("Thug2").tag = "Enemy";
    nav->SetEnemyTarget();
    EXPECT_EQ(Navigator::playerTargetDestination.get(), &first);
    // The message carries a name, which is resolved to the entity of that name; true means a
    // receiver took it.
    EXPECT_TRUE(nav->entity().sendMessage("SetTarget", std::string("Target")));
    EXPECT_EQ(Navigator::playerTargetDestination.get(), target);
    // A failed lookup clears the previous target and does not keep the old one.
    nav->SetTarget(std::string_view("Nobody"));
    EXPECT_FALSE(Navigator::playerTargetDestination) << "an unknown name points nowhere";
}

} // namespace
