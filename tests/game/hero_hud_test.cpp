// The HUD's movement-button switch and combat mode, and the combat areas that ask for it.
//
// Edge cases: on level index 0 the web button never shows on the ground, on 1 it does, from 2 it
// yields to the climb button when a climb is available; airborne on index 4 the swing button
// shows and elsewhere all four hide; climbing on 3 or 4 the web button shows only with both
// sticks released; in a special arena jump and web stay and the camera stays free while aiming;
// with any of Combat2, Climb, WebShoot, Swing, Jump unset combat mode changes only the camera,
// the flag and Combat1; the steady layout writes no show or hide; the per-frame layout leaves the
// climb's and swing's camera lock alone; during the tutorial the HUD is left as it is; leaving
// combat mode writes each button once, straight to the layout, even when it comes after the
// frame's layout pass; an area the hero is not in, switched off, leaves his fight's HUD alone.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "hero/CombatArea.h"
#include "hero/ManageCameraStates.h"
#include "hero/VSwingManager.h"
#include "hero/ZazavoUIManager.h"
#include "hero/vClimbManager.h"
#include "hero/vWebShooter.h"
#include "level/Navigator.h"
#include "platform/Behaviour.h"
#include "platform/Engine.h"
#include "platform/Entity.h"
#include "platform/character/HeroCombatInput.h"
#include "platform/character/HeroController.h"
#include "platform/character/OrbitCamera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/RigidBody.h"
#include "state/GameConstants.h"
#include "support/TestScene.h"

namespace {

using B = MovementButtons;

struct LayoutCase {
    const char* what;
    HeroSituation hero;
    B expected;
};

HeroSituation at(int level) { return {.level = level}; }
HeroSituation air(int level) { return {.level = level, .grounded = false}; }
HeroSituation climbing(int level, bool sticksReleased = true) {
    return {.level = level, .grounded = false, .climbing = true, .climbAvailable = true, .sticksReleased = sticksReleased};
}

TEST(HudLayout, TableOfSituationsAndLevels) {
    const LayoutCase cases[] = {
        // On the ground and free.                      climb  web    swing  jump
        {"ground 0", at(0), B{false, false, true, true}},
        {"ground 1", at(1), B{false, true, true, true}},
        {"ground 2 climb", {.level = 2, .climbAvailable = true}, B{true, false, false, false}},
        {"ground 3 climb", {.level = 3, .climbAvailable = true}, B{true, false, false, false}},
        {"ground 4 climb", {.level = 4, .climbAvailable = true}, B{true, false, false, false}},
        {"ground 2", at(2), B{false, true, true, true}},
        {"ground 4", at(4), B{false, true, true, true}},
        {"ground 0 climb", {.level = 0, .climbAvailable = true}, B{false, false, true, true}},
        // Plainly airborne.
        {"air 0", air(0), B{false, false, false, false}},
        {"air 3", air(3), B{false, false, false, false}},
        {"air 4", air(4), B{false, false, true, false}},
        {"air 3 wall ahead", {.level = 3, .grounded = false, .climbAvailable = true}, B{true, false, false, false}},
        // Climbing (also when the ground check says grounded).
        {"climb 3 still", climbing(3), B{true, true, false, false}},
        {"climb 3 moving", climbing(3, false), B{true, false, false, false}},
        {"climb 4 still", climbing(4), B{true, true, false, false}},
        {"climb 2", climbing(2), B{false, false, false, false}},
        {"climb 3 grounded", {.level = 3, .grounded = true, .climbing = true}, B{true, true, false, false}},
        // Swinging and zipping.
        {"swing 2", {.level = 2, .grounded = false, .swinging = true}, B{false, false, true, false}},
        {"swing 4", {.level = 4, .grounded = false, .swinging = true}, B{false, false, false, false}},
        {"swing 3 wall ahead", {.level = 3, .grounded = false, .climbAvailable = true, .swinging = true}, B{false, false, true, false}},
        {"zip 3", {.level = 3, .grounded = false, .zipping = true}, B{false, false, false, false}},
        {"zip 4 grounded", {.level = 4, .zipping = true}, B{false, false, false, false}},
    };
    for (const LayoutCase& c : cases) EXPECT_EQ(ZazavoUIManager::layoutFor(c.hero), c.expected) << c.what;
}

TEST(HudLayout, LevelOutsideTheTableKeepsTheButtonsOnTheGround) {
    const B before{true, false, true, false};
    for (int level : {-1, 5, 9}) EXPECT_EQ(ZazavoUIManager::layoutFor(at(level), before), before) << level;
    EXPECT_EQ(ZazavoUIManager::layoutFor(air(5), before), (B{false, false, false, false}));
}

// The HUD with its six controls, a hero with the movement abilities whose state the HUD reads,
// the follow camera with its state switch, the objective arrow, and a combat area 10 m ahead.
class HudTest : public ::testing::Test {
protected:
    void SetUp() override { build(); }
    void TearDown() override {
        ZazavoUIManager::tutorialActive = nullptr;
        GameConstants::LEVELNO = 0;
        sky::engine().trace.close();
    }
    void build(bool withCombat2 = true, bool wonder = false) {
        sky::Layers::reset();
        skytest::loadScene([&, withCombat2, wonder](sky::Scene& s) {
            sky::Entity& g = s.createEntity("Ground");
            g.transform().setPosition({0, -0.5f, 0});
            g.addComponent<sky::BoxCollider>(sky::Vec3(60, 1, 60));
            sky::Entity& h = s.createEntity("Hero");
            h.tag = "Player";
            body = &h.addComponent<sky::RigidBody>();
            body->setKinematic(true);
            h.addComponent<sky::CapsuleCollider>(0.35f, 1.8f, sky::Vec3(0, 0.9f, 0));
            hero = &h.addComponent<sky::kit::HeroController>();
            h.addComponent<sky::kit::HeroCombatInput>();
            climb = &h.addComponent<vClimbManager>();
            swing = &h.addComponent<VSwingManager>();
            web = &h.addComponent<vWebShooter>();

            sky::Entity& c = s.createEntity("MainCamera");
            cam = &c.addComponent<sky::kit::OrbitCamera>();
            cam->target = &h.transform();
            c.addComponent<ManageCameraStates>();

            sky::Entity& arrow = s.createEntity("Arrow");
            navigator = &arrow.addComponent<Navigator>();

            sky::Entity& hud = s.createEntity("HUD");
            ui = &hud.addComponent<ZazavoUIManager>();
            ui->Swing = &button(s, hud, "Swing");
            ui->Climb = &button(s, hud, "Climb");
            ui->WebShoot = &button(s, hud, "WebShoot");
            ui->Jump = &button(s, hud, "Jump");
            ui->Combat1 = &button(s, hud, "Combat1");
            if (withCombat2) ui->Combat2 = &button(s, hud, "Combat2");

            sky::Entity& a = s.createEntity("Fight");
            a.transform().setPosition({0, 1, 10});
            a.addComponent<sky::BoxCollider>(sky::Vec3(6, 4, 6)).setTrigger(true);
            area = &a.addComponent<CombatArea>();
            area->voveruVazovArena = wonder;
        });
        sky::engine().trace.openInMemory();
        skytest::runFrames(2);
    }
    static sky::Entity& button(sky::Scene& s, sky::Entity& hud, const char* name) {
        return s.createEntity(name, &hud.transform());
    }
    B shown() const {
        return {ui->Climb->activeSelf(), ui->WebShoot->activeSelf(), ui->Swing->activeSelf(), ui->Jump->activeSelf()};
    }
    void moveHeroTo(float z) {
        hero->transform().setPosition({0, 0, z});
        skytest::runFrames(3);
    }
    int showHideLines() const {
        int n = 0;
        for (const std::string& line : sky::engine().trace.memoryLines()) {
            auto j = nlohmann::json::parse(line);
            if (j["type"] == "show" || j["type"] == "hide") ++n;
        }
        return n;
    }

    sky::RigidBody* body = nullptr;
    sky::kit::HeroController* hero = nullptr;
    vClimbManager* climb = nullptr;
    VSwingManager* swing = nullptr;
    vWebShooter* web = nullptr;
    sky::kit::OrbitCamera* cam = nullptr;
    Navigator* navigator = nullptr;
    ZazavoUIManager* ui = nullptr;
    CombatArea* area = nullptr;
};

TEST_F(HudTest, EachFrameShowsTheLayoutOfTheHerosSituationWithoutBlinking) {
    GameConstants::LEVELNO = 1;
    skytest::runFrames(1);
    EXPECT_EQ(shown(), (B{false, true, true, true}));
    EXPECT_FALSE(ui->Combat1->activeSelf());
    sky::engine().trace.openInMemory();
    skytest::runFrames(10);
    EXPECT_EQ(showHideLines(), 0) << "a steady layout writes nothing";

    climb->climbing = true;
    GameConstants::LEVELNO = 3;
    skytest::runFrames(1);
    EXPECT_EQ(shown(), (B{true, true, false, false}));
    climb->climbing = false;
    swing->isSwinging = true;
    skytest::runFrames(1);
    EXPECT_EQ(shown(), (B{false, false, true, false}));
    swing->isSwinging = false;
    web->inFlight = true;
    skytest::runFrames(1);
    EXPECT_EQ(shown(), (B{false, false, false, false}));
    web->inFlight = false;
}

TEST_F(HudTest, PerFrameLayoutLeavesTheCameraLockOfClimbAndSwingAlone) {
    cam->lockCamera = true;
    skytest::runFrames(3);
    EXPECT_TRUE(cam->lockCamera);
}

TEST_F(HudTest, TutorialOwnsTheHud) {
    GameConstants::LEVELNO = 0;
    skytest::runFrames(1);
    ZazavoUIManager::tutorialActive = [] { return true; };
    ui->WebShoot->setActive(true);
    skytest::runFrames(3);
    EXPECT_TRUE(ui->WebShoot->activeSelf());
}

TEST_F(HudTest, CombatAreaSwitchesToCombatModeWhileTheHeroIsInside) {
    GameConstants::LEVELNO = 2;
    moveHeroTo(10);
    EXPECT_TRUE(ui->Combat_Mode);
    EXPECT_TRUE(ui->Combat1->activeSelf());
    EXPECT_EQ(shown(), (B{false, false, false, false}));
    EXPECT_TRUE(cam->lockCamera);
    EXPECT_EQ(cam->currentState(), "Combat");
    EXPECT_FALSE(navigator->enabled());

    moveHeroTo(-10);
    EXPECT_FALSE(ui->Combat_Mode);
    EXPECT_FALSE(ui->Combat1->activeSelf());
    EXPECT_EQ(shown(), (B{false, true, true, true}));
    EXPECT_FALSE(cam->lockCamera);
    EXPECT_TRUE(navigator->enabled());
}

TEST_F(HudTest, EnteringAnOrdinaryAreaEndsWebAim) {
    web->GetInToAiming();
    ASSERT_TRUE(web->Aiming);
    moveHeroTo(10);
    EXPECT_FALSE(web->Aiming);
}

TEST_F(HudTest, SpecialArenaKeepsJumpAndWebAndAimWithAFreeCamera) {
    build(true, true);
    web->GetInToAiming();
    moveHeroTo(10);
    EXPECT_TRUE(ui->Combat_Mode);
    EXPECT_TRUE(web->Aiming);
    EXPECT_EQ(shown(), (B{false, true, false, true}));
    EXPECT_FALSE(cam->lockCamera) << "aiming in a special arena";
    web->GetOutOfAiming();
    skytest::runFrames(2);
    EXPECT_TRUE(cam->lockCamera);
}

TEST_F(HudTest, WithAnyButtonUnsetCombatModeTouchesOnlyCameraFlagAndCombat1) {
    build(false);
    GameConstants::LEVELNO = 1;
    skytest::runFrames(1);
    const B before = shown();
    ui->CombatMode(true, false);
    EXPECT_TRUE(ui->Combat_Mode);
    EXPECT_TRUE(ui->Combat1->activeSelf());
    EXPECT_TRUE(cam->lockCamera);
    EXPECT_EQ(shown(), before);
}

// Leaving combat mode writes each movement button once, straight to the layout of the hero's
// situation: none flashes on to be hidden again by the next layout pass.
TEST_F(HudTest, LeavingCombatModeShowsTheLayoutAtOnce) {
    struct Case {
        int level;
        B expected;
    };
    const Case cases[] = {{0, {false, false, true, true}}, {1, {false, true, true, true}}, {2, {false, true, true, true}},
                          {4, {false, true, true, true}}, {7, {true, true, true, true}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        GameConstants::LEVELNO = c.level;
        moveHeroTo(10);
        ASSERT_TRUE(ui->Combat_Mode);
        sky::engine().trace.openInMemory();
        hero->transform().setPosition({0, 0, -10});
        for (int frame = 0; frame < 3 && ui->Combat_Mode; ++frame) skytest::runFrames(1);
        ASSERT_FALSE(ui->Combat_Mode);
        EXPECT_EQ(shown(), c.expected);
        std::map<std::string, int> writes;
        for (const std::string& line : sky::engine().trace.memoryLines()) {
            auto j = nlohmann::json::parse(line);
            if (j["type"] == "show" || j["type"] == "hide") ++writes[j["object"].get<std::string>()];
        }
        for (const auto& [object, n] : writes) EXPECT_EQ(n, 1) << object << " written " << n << " times";
        skytest::runFrames(2);
        EXPECT_EQ(shown(), c.expected);
    }
}

// Switches a combat area off in its update, which runs after the HUD's layout pass: what the frame
// ends with is what the window draws.
class AreaSwitch final : public sky::Behaviour {
    SKY_COMPONENT(AreaSwitch, sky::Behaviour)
public:
    sky::Ref<sky::Entity> area;
    bool now = false;
    void update() override {
        if (now && area) area->setActive(false);
        now = false;
    }
};
SKY_METHODS(AreaSwitch) {}

TEST_F(HudTest, AnAreaSwitchedOffAfterTheLayoutPassEndsTheFrameWithTheLayout) {
    GameConstants::LEVELNO = 0;
    moveHeroTo(10);
    ASSERT_TRUE(ui->Combat_Mode);
    auto& late = sky::engine().scene()->createEntity("Late").addComponent<AreaSwitch>();
    late.area = &area->entity();
    skytest::runFrames(1);
    late.now = true;
    skytest::runFrames(1);
    EXPECT_FALSE(ui->Combat_Mode);
    EXPECT_EQ(shown(), (B{false, false, true, true})) << "no climb or web button on this level, not even for a frame";
}

// A fight's area switched off (its fight won) while the hero stands in another fight's area: his
// HUD stays in combat mode, not a frame of movement buttons until the other area's next step.
TEST_F(HudTest, SwitchingOffAnAreaTheHeroIsNotInLeavesHisFightAlone) {
    GameConstants::LEVELNO = 1;
    sky::Entity& other = sky::engine().scene()->createEntity("OtherFight");
    other.transform().setPosition({30, 1, 0});
    other.addComponent<sky::BoxCollider>(sky::Vec3(6, 4, 6)).setTrigger(true);
    other.addComponent<CombatArea>();
    moveHeroTo(10);
    ASSERT_TRUE(ui->Combat_Mode);
    auto& late = sky::engine().scene()->createEntity("Late").addComponent<AreaSwitch>();
    late.area = &other;
    late.now = true;
    for (int frame = 0; frame < 3; ++frame) {
        skytest::runFrames(1);
        EXPECT_TRUE(ui->Combat_Mode) << frame;
        EXPECT_TRUE(ui->Combat1->activeSelf()) << frame;
        EXPECT_EQ(shown(), (B{false, false, false, false})) << frame;
        EXPECT_FALSE(navigator->enabled()) << frame;
    }
}

TEST_F(HudTest, SwitchingTheAreaOffLeavesCombatModeExceptDuringTheTutorial) {
    moveHeroTo(10);
    ASSERT_TRUE(ui->Combat_Mode);
    area->entity().setActive(false);
    EXPECT_FALSE(ui->Combat_Mode);
    EXPECT_TRUE(navigator->enabled());

    area->entity().setActive(true);
    skytest::runFrames(3);
    ASSERT_TRUE(ui->Combat_Mode);
    ZazavoUIManager::tutorialActive = [] { return true; };
    area->entity().setActive(false);
    EXPECT_TRUE(ui->Combat_Mode);
}

} // namespace
