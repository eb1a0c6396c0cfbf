// Web aim, web shots, the web zip and the web projectile, on small fixture scenes: a hero with
// its controller, climb manager and web line, a fixed aim camera, a follow camera, walls and
// thugs placed where each rule shows.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "hero/ManageCameraStates.h"
#include "hero/WebBullet.h"
#include "hero/vClimbManager.h"
#include "hero/vWebRenderer.h"
#include "hero/vWebShooter.h"
#include "level/Level.h"
#include "platform/Engine.h"
#include "platform/Entity.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundSource.h"
#include "platform/character/BrawlerAi.h"
#include "platform/character/HeroCombatInput.h"
#include "platform/character/HeroController.h"
#include "platform/character/OrbitCamera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Layers.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/LineDrawer.h"
#include "platform/render/ViewCamera.h"
#include "platform/ui/UiImage.h"
#include "state/GameConstants.h"
#include "support/TestScene.h"

// A stand-in for the human enemies: records each web hit and where it stood when hit.
class FakeHuman : public sky::Behaviour, public WebBullet::Damageable {
    SKY_COMPONENT(FakeHuman, sky::Behaviour)
public:
    // One entry per call, in order, so a test can check both how many hits landed and how much
    // each one dealt.
    std::vector<int> hits;
    // Overwritten by every hit with the position at that moment. The cover test compares it with
    // the pushed-aside place to prove that the push comes before the damage.
    sky::Vec3 hitAt{0};
    void ApplyDamage(int damage) override {
        hits.push_back(damage);
        hitAt = transform().position();
    }
};
SKY_METHODS(FakeHuman) {}

namespace {

using namespace sky;

constexpr int kEnemyLayer = 8;
// Both this layer and kBuildingLayer count as a building for the shooter, but the climb manager
// accepts just this one. A wall on kBuildingLayer can therefore be zipped to and not held, which
// is what separates the two zip endings tested below.
constexpr int kClimbLayer = 9;
constexpr int kBuildingLayer = 10;
constexpr int kHeroLayer = 11;
// The web balls: the aim ray must not stop at its own shots.
constexpr int kWebLayer = 12;
// Frames last exactly one physics step, so frame counts and seconds in the tests can be added up
// and the timing limits fall on predictable frames.
constexpr double kStep = Clock::kFixedStep;

// Declares the parameters that the hero's parts read and write. IsGrounded starts true, so a first
// press can enter aim. No transition is added, so nothing here uses up a trigger: once set it
// stays readable through getBool until a test resets it.
std::shared_ptr<const AnimatorController> heroAnimator() {
    auto c = std::make_shared<AnimatorController>("TestHero");
    c->addBool("IsGrounded", true);
    c->addFloat("GroundDistance");
    c->addBool("Swing");
    c->addBool("isFlying");
    c->addBool("isClimbing");
    c->addFloat("ClimbInput");
    c->addInt("ClimbOutID");
    c->addTrigger("WebShoot");
    c->addTrigger("WebShootFly");
    c->addState("Idle", 1, true);
    return c;
}

// "Nothing" is the flag the projectile tests read to tell whether a thug was bound. It starts
// unset, so a true value can come from a hit.
std::shared_ptr<const AnimatorController> thugAnimator() {
    auto c = std::make_shared<AnimatorController>("TestThug");
    c->addBool("Nothing");
    c->addFloat("Speed");
    c->addBool("isDead");
    c->addState("Idle", 1, true);
    return c;
}

// Where the hero and the aim camera stand; the aim camera looks along +z.
struct Layout {
    Vec3 heroAt{0, 0, 0};
    // Aim distance counts from this camera, not from the hero. With the defaults a wall whose face
    // is at z = 20 lies 32 away, well past the minimum of 10, while the hero at z = 0 stands
    // between the two.
    Vec3 cameraAt{0, 1.5f, -12};
    // Set where the hero must stay at a height without ground under it; a dynamic body would fall
    // during the frames that load() runs.
    bool kinematicHero = false;
    // When false, headRayCast stays null and a zip can end by the distance to its destination
    // alone.
    bool headProbe = true;
    bool projectileBody = true;
};

// Plain pointers into the scene that build() filled. The scene owns everything here, so a Rig is
// good until TearDown resets the engine, and a part that the game destroys earlier must not be
// used through it.
struct Rig {
    Entity* hero = nullptr;
    vWebShooter* shooter = nullptr;
    kit::HeroController* controller = nullptr;
    kit::OrbitCamera* follow = nullptr;
    Animator* anim = nullptr;
    Entity* crosshair = nullptr;
    Entity* flyingCam = nullptr;
    Level* level = nullptr;
    Entity* projectile = nullptr;
    Entity* freezer = nullptr;
};

class WebShooterTest : public ::testing::Test {
protected:
    void SetUp() override { clean(); }
    void TearDown() override { clean(); }
    // The engine, the input, the layers and LEVELNO are global and outlive a test. Clearing them
    // on both sides keeps one test from leaking into the next and also covers whatever ran before
    // the first. Level 0 means no zip, so tests that want one must set LEVELNO themselves.
    static void clean() {
        engine().resetAll();
        input().reset();
        Layers::reset();
        GameConstants::LEVELNO = 0;
    }

    static void steps(int n) { skytest::runFrames(n, kStep); }
    static void seconds(double s) { skytest::runSeconds(s, kStep); }

    // A static box on a layer.
    static Entity& box(Scene& s, const std::string& name, int layer, Vec3 centre, Vec3 size, const std::string& tag = {}) {
        Entity& e = s.createEntity(name);
        e.layer = layer;
        if (!tag.empty()) e.tag = tag;
        e.transform().setPosition(centre);
        e.addComponent<BoxCollider>(size);
        return e;
    }
    // A wall across the aim line whose near face lies at z = `face`.
    static Entity& wall(Scene& s, int layer, float face, const std::string& name = "Wall") {
        // The box is 1 deep, so its centre goes half of that behind the face: face 20 gives a
        // centre at 20.5 and a wall from 20 to 21. It spans x from -4 to 4 and y from 0 to 10,
        // which takes in the aim line at height 1.5.
        return box(s, name, layer, {0, 5, face + 0.5f}, {8, 10, 1});
    }

    static Entity& thug(Scene& s, const std::string& name, Vec3 at, int layer = kEnemyLayer) {
        Entity& e = s.createEntity(name);
        e.tag = "Enemy";
        e.layer = layer;
        e.transform().setPosition(at);
        auto& body = e.addComponent<RigidBody>();
        // Kinematic, so neither gravity nor the impact moves the thug. Tests can then compare its
        // position exactly, and a change can come only from code that sets it.
        body.setKinematic(true);
        // The centre is half the height up, which puts the feet at the entity's position. The
        // capsule reaches from 0 to 1.8, so both the aim line at 1.5 and the test projectiles at
        // height 1 meet it.
        e.addComponent<CapsuleCollider>(0.35f, 1.8f, Vec3(0, 0.9f, 0));
        e.addComponent<Animator>(thugAnimator());
        // With no tags to detect the thug has nobody to go after and stays on the line of fire.
        e.addComponent<kit::BrawlerAi>().tagsToDetect.clear();
        return e;
    }

    // Builds the whole fixture by hand in one scene: ground, hero, cameras, interface parts,
    // templates and level. The shooter comes last because it is handed pointers to most of the
    // others. Test-specific walls and thugs are not added here but by the extras of load().
    Rig build(Scene& s, const Layout& layout) {
        Rig r;
        box(s, "Ground", Layers::kDefault, {0, -0.5f, 0}, {80, 1, 80});

        Entity& hero = s.createEntity("Hero");
        r.hero = &hero;
        hero.tag = "Player";
        hero.layer = kHeroLayer;
        hero.transform().setPosition(layout.heroAt);
        auto& body = hero.addComponent<RigidBody>();
        body.setMass(70);
        body.setFreezeRotation(true);
        body.setKinematic(layout.kinematicHero);
        hero.addComponent<CapsuleCollider>(0.35f, 1.8f, Vec3(0, 0.9f, 0));
        r.anim = &hero.addComponent<Animator>(heroAnimator());
        r.controller = &hero.addComponent<kit::HeroController>();
        auto& input = hero.addComponent<kit::HeroCombatInput>();
        // Makes a child of the hero at a local offset. The point moves and turns along with the
        // hero, so tests look up its world position at the moment they need it.
        auto point = [&](const char* name, Vec3 local) -> Transform& {
            Entity& p = s.createEntity(name, &hero.transform());
            p.transform().setLocalPosition(local);
            return p.transform();
        };
        Transform& head = point("Head", {0, 1.6f, 0});
        // Shots start here and the web line uses the same point. A shot's direction is the aim
        // point minus this position, not minus the camera's, so the two lines differ slightly.
        Transform& hand = point("Hand", {0, 1.4f, 0.8f});
        Transform& webPoint = point("WebPoint", {0, 1.2f, 0.4f});

        auto& climb = hero.addComponent<vClimbManager>();
        climb.RaycastTop = &point("RayTop", {0, 1.7f, 0});
        climb.RaycastMiddle = &point("RayMiddle", {0, 1.0f, 0});
        climb.RaycastBottom = &point("RayBottom", {0, 0.2f, 0});
        climb.ClimbLayer = LayerMask::of(kClimbLayer);

        Entity& lineEntity = s.createEntity("WebLine", &hero.transform());
        auto& line = lineEntity.addComponent<LineDrawer>();
        line.setEnabled(false);
        auto& renderer = hero.addComponent<vWebRenderer>();
        renderer.webShootPoint = &hand;
        renderer.webPoint = &webPoint;
        renderer.line = &line;

        auto& audio = hero.addComponent<SoundSource>();
        audio.clip = SoundClip::make("web", 1.0f);

        Entity& follow = s.createEntity("FollowCamera");
        r.follow = &follow.addComponent<kit::OrbitCamera>();
        r.follow->target = &hero.transform();
        follow.addComponent<ManageCameraStates>().inputManager = &input;
        input.camera = r.follow;

        // This camera carries the main tag and nothing in the fixture moves it, so the aim line
        // holds still while the hero turns or flies. The follow camera is a separate entity whose
        // named states and lock are checked on their own.
        Entity& aim = s.createEntity("AimCamera");
        aim.tag = ViewCamera::kMainTag;
        aim.transform().setPosition(layout.cameraAt);
        aim.addComponent<ViewCamera>();

        r.crosshair = &s.createEntity("Crosshair");
        r.crosshair->addComponent<UiImage>();
        // Starts hidden, so finding it active later proves that aiming switched it on. The flying
        // camera below starts off for the same reason.
        r.crosshair->setActive(false);
        r.flyingCam = &s.createEntity("FlyingCam");
        r.flyingCam->setActive(false);

        // Templates are copied on demand and are not part of the running scene: projectiles()
        // reports 0 before a shot although this template bears the same name as its copies.
        r.freezer = &s.createTemplate("Freezer");
        r.projectile = &s.createTemplate("WebBall");
        r.projectile->layer = kWebLayer;
        if (layout.projectileBody) {
            auto& ballBody = r.projectile->addComponent<RigidBody>();
            ballBody.setMass(0.2f);
            // Without gravity the ball keeps to the straight line from the hand, so its velocity
            // can be compared with the aim direction.
            ballBody.setUseGravity(false);
            // Kinematic until launched. Whoever fires a copy must switch this off before giving it
            // speed, as the shooter and fire() both do.
            ballBody.setKinematic(true);
        }
        r.projectile->addComponent<SphereCollider>(0.15f);
        r.projectile->addComponent<WebBullet>().freezer = r.freezer;

        Entity& levelEntity = s.createEntity("Level1");
        levelEntity.tag = "level";
        r.level = &levelEntity.addComponent<Level>();
        // Far above the single kill that the tests produce, so the kill goal is not reached in the
        // middle of one.
        r.level->MaxKills = 100;

        auto& shooter = hero.addComponent<vWebShooter>();
        r.shooter = &shooter;
        if (layout.headProbe) shooter.headRayCast = &head;
        shooter.WebShootingPoint = &hand;
        shooter.WebAudio = &audio;
        shooter.AimSprite = r.crosshair;
        shooter.FlyingCam = r.flyingCam;
        shooter.WebObject = r.projectile;
        // The hero's layer must be left out. In the default layout the ray runs from z = -12 along
        // x = 0 at height 1.5 and would otherwise end on the hero's own 1.8 high capsule at z = 0,
        // before it reaches any wall.
        shooter.Raycastlayer = LayerMask::defaultQuery().without(kHeroLayer).without(kWebLayer);
        shooter.BuildingLayer = LayerMask::of({kBuildingLayer, kClimbLayer});
        shooter.EnemyLayer = LayerMask::of(kEnemyLayer);
        return r;
    }

    // Builds the rig and then the extras within one scene load, so everything starts together. The
    // two frames afterwards let start-up and the first updates, such as the ground check, finish
    // before the test sets values or presses a button.
    Rig load(const Layout& layout, const std::function<void(Scene&)>& extras = {}) {
        Rig r;
        skytest::loadScene(
            [&](Scene& s) {
                r = build(s, layout);
                if (extras) extras(s);
            },
            "WebShooter");
        steps(2);
        return r;
    }

    static float heading(const Entity& e) { return e.transform().eulerAngles().y; }
    // Counts matching lines, not matches within a line. The trace must have been opened in memory
    // before the action under test, and the count covers everything since then.
    static int countTrace(const std::string& needle) {
        int n = 0;
        for (const auto& line : engine().trace.memoryLines())
            if (line.find(needle) != std::string::npos) ++n;
        return n;
    }
    // A destroyed entity can still be in the list for a while, so the flag is checked as well as
    // the name.
    static int projectiles() {
        int n = 0;
        for (auto& e : engine().scene()->entities())
            if (e->name == "WebBall" && !e->destroyed()) ++n;
        return n;
    }
    static Entity* findProjectile() {
        for (auto& e : engine().scene()->entities())
            if (e->name == "WebBall" && !e->destroyed()) return e.get();
        return nullptr;
    }
    // Steps until the zip's movement phase begins (two seconds after the press).
    static void untilMoving(const vWebShooter& shooter) {
        // The limit keeps a zip that fails to start from looping forever. 200 frames must cover
        // the two seconds of waiting.
        for (int i = 0; i < 200 && !shooter.doFly; ++i) steps(1);
        // A failed ASSERT in a helper returns from the helper alone. The calling test records the
        // failure and still runs on.
        ASSERT_TRUE(shooter.doFly);
    }
};

// --- aim ------------------------------------------------------------------------------------

struct AimCase {
    const char* name;
    std::optional<int> wallLayer;   // none: nothing on the aim line
    float face;                     // distance of the wall from the aim camera
    // Puts one wall in both masks to settle which wins: a hit that counts as building and enemy is
    // treated as a building.
    bool enemyMaskHasWallLayer;     // the wall's layer counts as an enemy layer too
    Target expected;
};

// GoogleTest finds this overload through the type's namespace and prints the case name in failure
// messages in place of the raw bytes of the struct. The other case types do the same.
void PrintTo(const AimCase& c, std::ostream* os) { *os << c.name; }

class WebAimClassification : public WebShooterTest, public ::testing::WithParamInterface<AimCase> {};

TEST_P(WebAimClassification, TargetCrosshairAndPointFollowTheAimRay) {
    const AimCase& c = GetParam();
    Layout layout;
    // With the camera at z = 0 a wall's face value is also its distance. The limit is exclusive:
    // 10 gives no target while 10.01 gives a building. The hero stands 3 behind, so measuring from
    // the hero would give 13 and fail the first of these cases.
    layout.cameraAt = {0, 1.5f, 0};
    layout.heroAt = {0, 0, -3};
    Rig r = load(layout, [&](Scene& s) {
        if (c.wallLayer) wall(s, *c.wallLayer, c.face);
    });
    // Changed before aiming begins, so the first aimed frame already sees the widened mask.
    if (c.enemyMaskHasWallLayer) r.shooter->EnemyLayer = r.shooter->EnemyLayer.with(*c.wallLayer);
    r.shooter->GetInToAiming();
    // The ray runs in the frame update and not in GetInToAiming(), so one frame has to pass before
    // there is a target to read.
    steps(1);

    EXPECT_EQ(r.shooter->CurrentTarget, c.expected);
    EXPECT_EQ(r.crosshair->getComponent<UiImage>()->color, vWebShooter::crosshairColor(c.expected));
    if (c.expected == Target::None) {
        // Holds for a wall that is too near as well: the ray does meet it at 10, yet no aim point
        // is kept.
        EXPECT_EQ(r.shooter->target, Vec3(0));
    } else {
        // The ray is level, so the hit lies on the near face at the camera's own height.
        EXPECT_FLOAT_EQ(r.shooter->target.z, c.face);
        EXPECT_FLOAT_EQ(r.shooter->target.y, 1.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WebAimClassification,
    ::testing::Values(AimCase{"Nothing", std::nullopt, 0, false, Target::None},
                      AimCase{"BuildingAtExactlyMinDistance", kBuildingLayer, 10, false, Target::None},
                      AimCase{"BuildingJustFarther", kBuildingLayer, 10.01f, false, Target::Building},
                      AimCase{"ClimbableWall", kClimbLayer, 40, false, Target::Building},
                      AimCase{"EnemyAtExactlyMinDistance", kEnemyLayer, 10, false, Target::None},
                      AimCase{"Enemy", kEnemyLayer, 25, false, Target::Enemy},
                      AimCase{"BuildingAndEnemyLayerIsBuilding", kBuildingLayer, 30, true, Target::Building},
                      AimCase{"NeitherLayer", Layers::kDefault, 20, false, Target::None},
                      AimCase{"BeyondReach", kBuildingLayer, 100.5f, false, Target::None}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WebShooterTest, ColoursArePureWhiteGreenRed) {
    EXPECT_EQ(vWebShooter::crosshairColor(Target::None), (Color{1, 1, 1, 1}));
    EXPECT_EQ(vWebShooter::crosshairColor(Target::Building), (Color{0, 1, 0, 1}));
    EXPECT_EQ(vWebShooter::crosshairColor(Target::Enemy), (Color{1, 0, 0, 1}));
}

TEST_F(WebShooterTest, AimEntersAndLeavesWithCameraStatesAndCrosshair) {
    Rig r = load({}, [&](Scene& s) { wall(s, kBuildingLayer, 20); });
    r.shooter->OnWebButtonDown();
    steps(1);
    EXPECT_TRUE(r.shooter->Aiming);
    EXPECT_TRUE(r.crosshair->activeSelf());
    EXPECT_EQ(r.follow->currentState(), "WebShootAim");
    EXPECT_EQ(r.shooter->CurrentTarget, Target::Building);

    // Locked by hand to show that leaving aim releases it, whatever had set it.
    r.follow->lockCamera = true;
    r.shooter->GetOutOfAiming();
    steps(1);
    EXPECT_FALSE(r.shooter->Aiming);
    EXPECT_FALSE(r.crosshair->activeSelf());
    EXPECT_FALSE(r.follow->lockCamera);
    EXPECT_EQ(r.follow->currentState(), "Default");
}

TEST_F(WebShooterTest, AimWithoutCrosshairStillTracks) {
    Rig r = load({}, [&](Scene& s) { wall(s, kEnemyLayer, 20); });
    // The crosshair is optional. Entering, tracking and leaving must each cope with none, which is
    // why the test goes through all three.
    r.shooter->AimSprite = nullptr;
    r.shooter->GetInToAiming();
    steps(1);
    EXPECT_EQ(r.shooter->CurrentTarget, Target::Enemy);
    r.shooter->GetOutOfAiming();
    EXPECT_FALSE(r.shooter->Aiming);
}

TEST_F(WebShooterTest, SwingStartLeavesAim) {
    Rig r = load({}, [&](Scene& s) { wall(s, kBuildingLayer, 20); });
    r.shooter->GetInToAiming();
    steps(1);
    // Nobody calls GetOutOfAiming() here. The shooter notices the flag in its next update and
    // leaves by itself, hence the single frame that follows.
    r.anim->setBool("Swing", true);
    steps(1);
    EXPECT_FALSE(r.shooter->Aiming);
    EXPECT_FALSE(r.crosshair->activeSelf());
}

struct TurnCase {
    const char* name;
    // Compared with the aim point at height 1.5: a hero at 0 turns, one at exactly 1.5 does not,
    // and neither does one at 4. Equal height counts as not higher.
    float heroY;
    float horizontal;
    float vertical;
    bool climbing;
    bool turns;
};

void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }

class WebAimTurning : public WebShooterTest, public ::testing::WithParamInterface<TurnCase> {};

// The aim point lies ahead and to the right at height 1.5; the hero faces +z.
TEST_P(WebAimTurning, TurnsOnlyTowardAHigherTargetWithoutInput) {
    const TurnCase& c = GetParam();
    Layout layout;
    // The cases at heights 1.5 and 4 have no floor under the hero. As a dynamic body it would drop
    // below the aim point and then turn.
    layout.kinematicHero = true;
    layout.heroAt = {-10, c.heroY, 0};
    layout.cameraAt = {0, 1.5f, 0};
    Rig r = load(layout, [&](Scene& s) { wall(s, kBuildingLayer, 20); });
    // Input is set after load(), so the settling frames cannot move or turn the hero before the
    // measured one.
    input().setAxis("Horizontal", c.horizontal);
    input().setAxis("Vertical", c.vertical);
    vClimbManager::instance->climbing = c.climbing;
    r.shooter->GetInToAiming();
    steps(1);
    // Without this check a case that expects no turn would pass just because the ray had found
    // nothing to turn to.
    ASSERT_EQ(r.shooter->CurrentTarget, Target::Building);
    if (c.turns) {
        // Toward (0, own height, 20) from (-10, y, 0): about 26.6 degrees right of +z.
        EXPECT_NEAR(heading(*r.hero), 26.565f, 0.01f);
        // The aim point is 1.5 above the hero's feet, yet the turn must stay level; otherwise the
        // hero would lean back.
        EXPECT_NEAR(r.hero->transform().forward().y, 0, 1e-5f);
    } else {
        EXPECT_NEAR(heading(*r.hero), 0, 0.01f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WebAimTurning,
                         ::testing::Values(TurnCase{"HigherTargetNoInput", 0, 0, 0, false, true},
                                           TurnCase{"HorizontalInput", 0, 0.3f, 0, false, false},
                                           TurnCase{"BackwardInput", 0, 0, -0.2f, false, false},
                                           TurnCase{"TargetAtHeroHeight", 1.5f, 0, 0, false, false},
                                           TurnCase{"TargetBelowHero", 4, 0, 0, false, false},
                                           TurnCase{"Climbing", 0, 0, 0, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the web button ---------------------------------------------------------------------------

enum class Outcome { EntersAim, StaysOut, Shoots, Zips, LeavesAim };

struct PressCase {
    const char* name;
    bool grounded;
    bool climbing;
    bool aiming;
    Target target;
    // Counted from zero, so 3 is the fourth level. Zips are expected at 3 and 4, and at 2 the same
    // press leaves aim instead. Shooting does not depend on it: the enemy cases fire at level 0.
    int level;
    Outcome outcome;
};

void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class WebButton : public WebShooterTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(WebButton, PressFollowsGroundAimTargetAndLevel) {
    const PressCase& c = GetParam();
    Rig r = load({});
    GameConstants::LEVELNO = c.level;
    // No frame follows, so the aim ray has no chance to run between here and the press.
    if (c.aiming) r.shooter->GetInToAiming();
    // Set after the last step so the aim ray and the ground check cannot overwrite them.
    r.anim->setBool("IsGrounded", c.grounded);
    vClimbManager::instance->climbing = c.climbing;
    r.shooter->CurrentTarget = c.target;
    r.shooter->target = c.target == Target::None ? Vec3(0) : Vec3(0, 1.5f, 20);
    // A shot takes its direction from target while a zip takes its destination from hit.point.
    // Setting both by hand keeps them in agreement, as a real ray hit would.
    r.shooter->hit.point = r.shooter->target;

    // The whole decision is made inside this call. The results are read without a frame in
    // between, so no later update can alter them.
    r.shooter->OnWebButtonDown();

    // Firing or starting a zip does not end aim mode at once. It stays on until the player leaves
    // it or the zip finishes.
    const bool aimingAfter = c.outcome == Outcome::EntersAim || c.outcome == Outcome::Shoots || c.outcome == Outcome::Zips;
    EXPECT_EQ(r.shooter->Aiming, aimingAfter);
    // A shot locks further shots by itself; a zip is tracked by inFlight and leaves canShoot
    // alone.
    EXPECT_EQ(r.shooter->canShoot, c.outcome != Outcome::Shoots);
    EXPECT_EQ(r.shooter->inFlight, c.outcome == Outcome::Zips);
    EXPECT_EQ(r.controller->isFlying, c.outcome == Outcome::Zips);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WebButton,
    ::testing::Values(PressCase{"GroundedEntersAim", true, false, false, Target::None, 0, Outcome::EntersAim},
                      PressCase{"ClimbingEntersAim", false, true, false, Target::None, 0, Outcome::EntersAim},
                      PressCase{"AirborneDoesNotEnterAim", false, false, false, Target::Enemy, 4, Outcome::StaysOut},
                      PressCase{"EnemyShoots", true, false, true, Target::Enemy, 0, Outcome::Shoots},
                      PressCase{"BuildingOnFourthLevelZips", true, false, true, Target::Building, 3, Outcome::Zips},
                      PressCase{"BuildingOnLastLevelZips", true, false, true, Target::Building, 4, Outcome::Zips},
                      PressCase{"BuildingOnThirdLevelLeavesAim", true, false, true, Target::Building, 2, Outcome::LeavesAim},
                      PressCase{"NothingLeavesAim", true, false, true, Target::None, 4, Outcome::LeavesAim},
                      PressCase{"AirborneAtEnemyLeavesAim", false, false, true, Target::Enemy, 4, Outcome::LeavesAim},
                      PressCase{"AirborneAtBuildingLeavesAim", false, false, true, Target::Building, 4, Outcome::LeavesAim},
                      PressCase{"ClimbingAtEnemyShoots", false, true, true, Target::Enemy, 0, Outcome::Shoots},
                      PressCase{"ClimbingAtBuildingZips", false, true, true, Target::Building, 3, Outcome::Zips}),
    [](const auto& info) { return std::string(info.param.name); });

// --- shots ------------------------------------------------------------------------------------

TEST_F(WebShooterTest, ShotLaunchesAProjectileAfterTheWindUpAndLocksForPointEightFiveSeconds) {
    Rig r = load({}, [&](Scene& s) { wall(s, kEnemyLayer, 30); });
    r.shooter->OnWebButtonDown();
    steps(1);
    ASSERT_EQ(r.shooter->CurrentTarget, Target::Enemy);
    // Copied before the press because the aim keeps tracking every frame and may overwrite target
    // before the ball leaves.
    const Vec3 aimed = r.shooter->target;
    r.shooter->OnWebButtonDown();
    EXPECT_FALSE(r.shooter->canShoot);
    EXPECT_TRUE(r.anim->getBool("WebShoot"));
    // Cleared by hand so that the later check can tell whether one of the extra presses has set it
    // again.
    r.anim->resetTrigger("WebShoot");
    const Vec3 hand = r.hero->transform().find("Hand")->position();
    // Still unnormalised here: its length is the distance from hand to aim point. It is reduced to
    // a direction at launch, so the speed of 50 does not grow with the distance.
    EXPECT_EQ(r.shooter->dir, aimed - hand);

    seconds(0.58);
    EXPECT_EQ(projectiles(), 0);
    // A second press during the shot does nothing; aim stays on.
    r.shooter->OnWebButtonDown();
    EXPECT_TRUE(r.shooter->Aiming);
    steps(2);
    ASSERT_EQ(projectiles(), 1);
    Entity* ball = findProjectile();
    const auto* body = ball->getComponent<RigidBody>();
    EXPECT_FALSE(body->isKinematic());
    const Vec3 v = body->velocity();
    EXPECT_NEAR(math::magnitude(v), 50, 0.01f);
    // The dot product of two unit vectors is 1 when they point the same way, so this tests
    // direction separately from speed.
    EXPECT_NEAR(glm::dot(math::normalized(v), math::normalized(aimed - hand)), 1, 1e-5f);
    auto* bullet = ball->getComponent<WebBullet>();
    // The ball hurts what the shooter regards as an enemy: the mask is copied over from EnemyLayer
    // at launch, since the template was given none.
    EXPECT_EQ(bullet->DamageLayer, LayerMask::of(kEnemyLayer));
    EXPECT_EQ(bullet->damage, 20);
    // The delayed call and the routine both start the clip, at about the same moment.
    EXPECT_EQ(r.hero->getComponent<SoundSource>()->oneShotsPlaying(), 2);

    // These waits close in on the lock time. After 0.78 s and two frames the shooter is still
    // locked; 0.06 s later it is free, which brackets 0.85 s.
    seconds(0.2);
    EXPECT_FALSE(r.shooter->canShoot);
    r.shooter->OnWebButtonDown();
    seconds(0.06);
    EXPECT_TRUE(r.shooter->canShoot);
    // Neither press during the shot started one.
    EXPECT_FALSE(r.anim->getBool("WebShoot"));
    // Checks the delayed sound call as well: a press that was wrongly accepted would have queued
    // another one.
    EXPECT_FALSE(r.shooter->isInvoking("PlaySound"));
    r.shooter->OnWebButtonDown();
    EXPECT_FALSE(r.shooter->canShoot);
}

TEST_F(WebShooterTest, LeavingAimDoesNotStopAShotUnderWay) {
    Rig r = load({}, [&](Scene& s) { wall(s, kEnemyLayer, 30); });
    r.shooter->OnWebButtonDown();
    steps(1);
    r.shooter->OnWebButtonDown();
    // Leaves aim in the same frame as the press, long before the ball appears at about 0.6 s. The
    // shot runs on its own timetable and does not ask again whether the hero is aiming.
    r.shooter->GetOutOfAiming();
    seconds(0.7);
    EXPECT_EQ(projectiles(), 1);
}

TEST_F(WebShooterTest, ProjectileWithoutABodyStaysAtTheHandAndTheShotStillRecovers) {
    Layout layout;
    layout.projectileBody = false;
    Rig r = load(layout, [&](Scene& s) { wall(s, kEnemyLayer, 30); });
    r.shooter->OnWebButtonDown();
    steps(1);
    r.shooter->OnWebButtonDown();
    seconds(0.7);
    ASSERT_EQ(projectiles(), 1);
    // An exact match is possible because nothing gives the ball speed when it has no body.
    // Launching must skip that step and still go on to the recovery.
    EXPECT_EQ(findProjectile()->transform().position(), r.hero->transform().find("Hand")->position());
    seconds(0.2);
    EXPECT_TRUE(r.shooter->canShoot);
}

TEST_F(WebShooterTest, ShotWithoutTemplateFiresNothingAndRecovers) {
    Rig r = load({}, [&](Scene& s) { wall(s, kEnemyLayer, 30); });
    // Removed before the press, so the shot runs its whole course with nothing to copy. By 0.9 s
    // the lock must be off again as usual.
    r.shooter->WebObject = nullptr;
    r.shooter->OnWebButtonDown();
    steps(1);
    r.shooter->OnWebButtonDown();
    seconds(0.9);
    EXPECT_EQ(projectiles(), 0);
    EXPECT_TRUE(r.shooter->canShoot);
}

TEST_F(WebShooterTest, HeroSwitchedOffMidShotCanShootAgainWhenBack) {
    Rig r = load({}, [&](Scene& s) { wall(s, kEnemyLayer, 30); });
    r.shooter->OnWebButtonDown();
    steps(1);
    r.shooter->OnWebButtonDown();
    // Stops the hero while the shot is still winding up, before the step that would unlock
    // shooting has run.
    steps(5);
    r.hero->setActive(false);
    seconds(1);
    r.hero->setActive(true);
    // Read with no frame after the hero returns, so the unlocking cannot be left to a later
    // update. Without it the hero could not fire again.
    EXPECT_TRUE(r.shooter->canShoot);
}

TEST_F(WebShooterTest, WebShotAtAThugBindsItAndCountsAKill) {
    Rig r = load({}, [&](Scene& s) { thug(s, "Thug", {0, 0, 20}); });
    r.shooter->OnWebButtonDown();
    steps(1);
    ASSERT_EQ(r.shooter->CurrentTarget, Target::Enemy);
    r.shooter->OnWebButtonDown();
    // Enough for the whole chain: about 0.6 s until launch, under 0.4 s of flight for some 19
    // units at speed 50, and then the ball's own removal after the hit.
    seconds(1.5);
    Entity* t = engine().scene()->find("Thug");
    EXPECT_TRUE(t->getComponent<Animator>()->getBool("Nothing"));
    EXPECT_EQ(*r.level->currentKills, 1);
    EXPECT_EQ(projectiles(), 0);
}

// --- the zip ----------------------------------------------------------------------------------

TEST_F(WebShooterTest, ZipTurnsWaitsShowsTheLineMovesAndEndsClimbingTheWall) {
    GameConstants::LEVELNO = 3;
    Layout layout;
    // Off to the side, so the destination at x = 0 is not straight ahead. With the hero at x = 0
    // the turn checks below would pass without any turning.
    layout.heroAt = {3, 0, 0};
    Rig r = load(layout, [&](Scene& s) { wall(s, kClimbLayer, 20); });
    r.shooter->OnWebButtonDown();
    steps(1);
    ASSERT_EQ(r.shooter->CurrentTarget, Target::Building);
    // Taken before the press, together with the start position, because the later checks compare
    // against where the zip was told to go and not against a fresh ray hit.
    const Vec3 destination = r.shooter->hit.point;
    const Vec3 start = r.hero->transform().position();
    r.shooter->OnWebButtonDown();

    EXPECT_TRUE(r.shooter->inFlight);
    EXPECT_TRUE(r.follow->lockCamera);
    EXPECT_TRUE(r.controller->isFlying);
    EXPECT_FALSE(r.controller->jumpAirControl);
    EXPECT_FALSE(r.controller->gravityAndCollisionOn());
    EXPECT_FALSE(r.crosshair->activeSelf());
    EXPECT_TRUE(r.anim->getBool("isFlying"));
    EXPECT_TRUE(r.anim->getBool("WebShootFly"));
    // Turned toward the destination on its own level.
    const Vec3 f = r.hero->transform().forward();
    EXPECT_NEAR(f.y, 0, 1e-5f);
    EXPECT_NEAR(glm::dot(f, math::normalized(math::flat(destination - start))), 1, 1e-5f);
    // From the ground the hero also looks at where it goes (in the animator's next IK pass).
    steps(1);
    EXPECT_EQ(r.anim->lookAtPosition(), destination);
    EXPECT_EQ(r.anim->lookAtWeight(), 1);

    // The web line is expected about one second after the press. These two waits fall on either
    // side of that, and the movement follows at two seconds.
    seconds(0.9);
    EXPECT_FALSE(vWebRenderer::instance->flyweb);
    seconds(0.2);
    EXPECT_TRUE(vWebRenderer::instance->flyweb);
    EXPECT_EQ(vWebRenderer::instance->HitPoint, destination);
    // Hovering in place until the movement begins.
    EXPECT_NEAR(math::distance(r.hero->transform().position(), start), 0, 1e-4f);

    untilMoving(*r.shooter);
    steps(3);
    EXPECT_TRUE(r.flyingCam->activeSelf());
    // Ties the flying camera to real movement: the head-probe test below shows that it stays off
    // while the hero is held still.
    EXPECT_GT(r.hero->transform().position().z, 0.5f);
    // While it moves the aim does not run and leaving aim is refused.
    r.shooter->GetOutOfAiming();
    // Aiming stays true through the zip although the crosshair is already hidden. The end of the
    // zip clears it, so code that reads Aiming alone cannot assume a visible crosshair.
    EXPECT_TRUE(r.shooter->Aiming);

    seconds(5);
    EXPECT_FALSE(r.shooter->inFlight);
    EXPECT_FALSE(r.shooter->Aiming);
    EXPECT_FALSE(r.flyingCam->activeSelf());
    EXPECT_FALSE(r.anim->getBool("isFlying"));
    EXPECT_FALSE(r.controller->isFlying);
    EXPECT_TRUE(r.controller->jumpAirControl);
    EXPECT_FALSE(vWebRenderer::instance->flyweb);
    // The wall is on the climb layer, so the zip hands the hero straight over to the climb
    // manager. With a plain building wall the gravity would come back instead.
    EXPECT_TRUE(vClimbManager::instance->climbing);
    // The climb holds the hero on the wall: gravity stays off.
    EXPECT_FALSE(r.controller->gravityAndCollisionOn());
    EXPECT_GT(r.hero->transform().position().z, 18.5f);
}

TEST_F(WebShooterTest, HeadProbeHitWithinTheFirstMomentHaltsTheHeroThenEndsTheZip) {
    GameConstants::LEVELNO = 3;
    Layout layout;
    // Half a unit from the wall, so the head probe reports a hit from the first movement frame.
    // The camera is moved to z = 5 to stay 15 away from the wall; beyond the minimum of 10 the
    // wall still counts as a target.
    layout.heroAt = {0, 0, 19.5f};
    layout.cameraAt = {0, 1.5f, 5};
    Rig r = load(layout, [&](Scene& s) { wall(s, kBuildingLayer, 20); });
    r.shooter->OnWebButtonDown();
    steps(1);
    r.shooter->OnWebButtonDown();
    ASSERT_TRUE(r.shooter->inFlight);
    untilMoving(*r.shooter);
    const Vec3 start = r.hero->transform().position();
    // Movement frames until 0.2 s: the probe sees the wall, the hero does not move.
    seconds(0.16);
    EXPECT_TRUE(r.shooter->inFlight);
    EXPECT_TRUE(r.shooter->doFly);
    // Compared exactly: the probe blocks the step altogether, not just shortens it.
    EXPECT_EQ(r.hero->transform().position(), start);
    EXPECT_FALSE(r.flyingCam->activeSelf());
    seconds(0.08);
    EXPECT_FALSE(r.shooter->inFlight);
    EXPECT_FALSE(r.shooter->doFly);
    EXPECT_EQ(r.hero->transform().position(), start);
}

TEST_F(WebShooterTest, ZipEndingByDistanceStillMovesOneStepInThatFrame) {
    GameConstants::LEVELNO = 3;
    Layout layout;
    // Takes the probe out, so reaching the destination is the one thing left that can end the zip.
    layout.headProbe = false;
    layout.heroAt = {0, 0, 12};
    Rig r = load(layout, [&](Scene& s) { wall(s, kBuildingLayer, 20); });
    r.shooter->OnWebButtonDown();
    steps(1);
    r.shooter->OnWebButtonDown();
    const Vec3 destination = r.shooter->hit.point;
    untilMoving(*r.shooter);
    Vec3 before = r.hero->transform().position();
    // Remembers where the hero stood before each frame, so that after the loop `before` is the
    // start of the frame in which the zip ended. The limit stops the loop if it does not end.
    for (int i = 0; i < 1000 && r.shooter->inFlight; ++i) {
        before = r.hero->transform().position();
        steps(1);
    }
    ASSERT_FALSE(r.shooter->inFlight);
    // The distance is judged from the position at the start of the frame: under 1 ends the zip.
    EXPECT_LT(math::distance(before, destination), 1);
    // A step covers the fraction 2 * kStep of the way that is left, so the hero slows down as it
    // nears the wall. The ending frame still takes this step, which leaves the hero short of the
    // destination and not on it.
    const Vec3 expected = math::lerp(before, destination, 2 * kStep);
    EXPECT_NEAR(math::distance(r.hero->transform().position(), expected), 0, 1e-4f);
}

TEST_F(WebShooterTest, ZipWithNoWallToHoldGivesGravityBackAndTheHeroLands) {
    GameConstants::LEVELNO = 4;
    Layout layout;
    layout.heroAt = {0, 0, 12};
    // A building that is no climbable wall.
    Rig r = load(layout, [&](Scene& s) { wall(s, kBuildingLayer, 20); });
    r.shooter->OnWebButtonDown();
    steps(1);
    r.shooter->OnWebButtonDown();
    ASSERT_TRUE(r.shooter->inFlight);
    seconds(4);
    ASSERT_FALSE(r.shooter->inFlight);
    EXPECT_FALSE(vClimbManager::instance->climbing);
    // Gravity counts as restored as soon as the zip ends, although the body remains kinematic for
    // a moment. The two states are therefore checked at different times.
    EXPECT_TRUE(r.controller->gravityAndCollisionOn());
    // Kinematic for half a second, then it falls back to the ground.
    seconds(2);
    EXPECT_FALSE(r.hero->getComponent<RigidBody>()->isKinematic());
    EXPECT_NEAR(r.hero->transform().position().y, 0, 0.05f);
    EXPECT_TRUE(r.controller->isGrounded);
}

TEST_F(WebShooterTest, ZipFromAClimbEndsTheClimbFirst) {
    GameConstants::LEVELNO = 3;
    Rig r = load({}, [&](Scene& s) { wall(s, kBuildingLayer, 20); });
    r.shooter->GetInToAiming();
    steps(1);
    // Set directly before the press, so the climb manager gets no frame in which to react. The
    // change to false further down must then come from the press itself.
    vClimbManager::instance->climbing = true;
    r.shooter->OnWebButtonDown();
    EXPECT_TRUE(r.shooter->inFlight);
    EXPECT_FALSE(vClimbManager::instance->climbing);
    // The climb's own gravity switch-on is refused while flying.
    EXPECT_FALSE(r.controller->gravityAndCollisionOn());
}

TEST_F(WebShooterTest, SecondZipRequestDuringAZipIsIgnored) {
    GameConstants::LEVELNO = 3;
    Rig r = load({}, [&](Scene& s) { wall(s, kBuildingLayer, 20); });
    r.shooter->OnWebButtonDown();
    steps(1);
    r.shooter->OnWebButtonDown();
    steps(10);
    const Vec3 at = r.hero->transform().position();
    // Called directly to get past the checks of the button, which shows that Fly() itself refuses
    // while a zip is running. The press after it covers the normal way in.
    r.shooter->Fly();
    r.shooter->OnWebButtonDown();
    // Chosen shorter than two seconds. Had the second request restarted the wait, doFly would
    // still be false here; ten frames plus 1.9 s since the first press is enough for the first zip
    // to be moving.
    seconds(1.9);
    // Still the first zip's timetable: moving from two seconds after the first press.
    EXPECT_TRUE(r.shooter->doFly);
    EXPECT_GT(math::distance(r.hero->transform().position(), at), 0.1f);
}

// --- the projectile ---------------------------------------------------------------------------

class WebBulletTest : public WebShooterTest {
protected:
    // Fires a projectile from (0, 1, 0) straight along +z at 30 m/s.
    Entity& fire(const Rig& r, float damage = 20) {
        // Skips the shooter and its wind-up. The fields the shooter would fill at launch are set
        // here instead, before any frame runs, so that the ball already has its mask and damage
        // when it first hits something.
        Entity& ball = engine().scene()->instantiate(*r.projectile, Vec3(0, 1, 0), math::identity());
        auto* bullet = ball.getComponent<WebBullet>();
        bullet->DamageLayer = LayerMask::of(kEnemyLayer);
        bullet->damage = damage;
        // Captures the fixture, which is safe to do because TearDown clears the scene while the
        // fixture still exists.
        bullet->OnCollision.bindFunction([this] { ++collisionEvents; });
        auto* body = ball.getComponent<RigidBody>();
        body->setKinematic(false);
        // VelocityChange leaves the mass out, so 30 is the resulting speed although the ball has a
        // mass of 0.2.
        body->addForce({0, 0, 30}, ForceMode::VelocityChange);
        return ball;
    }
    Rig loadTargets(const std::function<void(Scene&)>& targets) {
        Layout layout;
        // Behind the starting point of the balls, which fly toward +z, so the hero is out of their
        // way.
        layout.heroAt = {0, 0, -20};
        return load(layout, targets);
    }
    static int childrenNamed(const Entity& e, const std::string& name) {
        int n = 0;
        for (Transform* c : e.transform().children())
            if (c->entity().name == name && !c->entity().destroyed()) ++n;
        return n;
    }
    int collisionEvents = 0;
};

TEST_F(WebBulletTest, BindsAThugWithTheEffectAndCountsAKill) {
    Rig r = loadTargets([&](Scene& s) { thug(s, "Thug", {0, 0, 10}); });
    Entity& ball = fire(r);
    // Reports false once the entity is gone. The plain reference must not be used after the wait,
    // so the final check goes through this one.
    Ref<Entity> ballRef(&ball);
    // The ball touches the thug after about 0.32 s: 10 less the radii 0.35 and 0.15 is 9.5, at
    // speed 30. It is removed some time after the hit, which is why this test waits longer than
    // those that look only at the thug.
    seconds(0.7);
    Entity* t = engine().scene()->find("Thug");
    EXPECT_TRUE(t->getComponent<Animator>()->getBool("Nothing"));
    EXPECT_EQ(*r.level->currentKills, 1);
    EXPECT_EQ(collisionEvents, 1);
    EXPECT_TRUE(WebBullet::countedAsKill(*t));
    ASSERT_EQ(childrenNamed(*t, "Freezer"), 1);
    const Transform* effect = t->transform().find("Freezer");
    // The effect hangs 0.78 above the thug's feet and is its child, so it goes where the thug
    // goes.
    EXPECT_NEAR(math::distance(effect->position(), t->transform().position() + Vec3(0, 0.78f, 0)), 0, 1e-5f);
    EXPECT_FALSE(ballRef);
}

TEST_F(WebBulletTest, TheStunnedBossIsBoundButNoKill) {
    // The exception goes by the entity's name. In everything else this thug is built like the one
    // in the test before.
    Rig r = loadTargets([&](Scene& s) { thug(s, "VoveruVazov", {0, 0, 10}); });
    fire(r);
    seconds(0.5);
    Entity* boss = engine().scene()->find("VoveruVazov");
    EXPECT_TRUE(boss->getComponent<Animator>()->getBool("Nothing"));
    EXPECT_EQ(childrenNamed(*boss, "Freezer"), 1);
    EXPECT_EQ(*r.level->currentKills, 0);
}

TEST_F(WebBulletTest, ABoundThugHitAgainCountsNoSecondKill) {
    Rig r = loadTargets([&](Scene& s) { thug(s, "Thug", {0, 0, 10}); });
    fire(r);
    seconds(0.5);
    fire(r);
    seconds(0.5);
    Entity* t = engine().scene()->find("Thug");
    // Two effects prove that the second ball did hit and bind, so the unchanged kill count is not
    // simply a miss.
    EXPECT_EQ(childrenNamed(*t, "Freezer"), 2);
    EXPECT_EQ(*r.level->currentKills, 1);
}

// The scene counts a thug's knock-out through its death event; a knock-out report that asks the
// projectile first keeps a webbed thug at one kill.
TEST_F(WebBulletTest, AWebbedThugKnockedOutLaterCanBeToldApart) {
    Rig r = loadTargets([&](Scene& s) { thug(s, "Thug", {0, 0, 10}); });
    Entity* t = engine().scene()->find("Thug");
    auto* ai = t->getComponent<kit::BrawlerAi>();
    Level* level = r.level;
    // The death event fires for any knock-out. Without the question to WebBullet the web hit and
    // the later knock-out would add up to two kills for one thug.
    ai->onDead.bindFunction([t, level] {
        if (!WebBullet::countedAsKill(*t)) level->IncKillCount();
    });
    fire(r);
    seconds(0.5);
    ASSERT_EQ(*level->currentKills, 1);
    ai->takeDamage(kit::DamageRecord(1000));
    EXPECT_TRUE(ai->isDead);
    EXPECT_EQ(*level->currentKills, 1);
}

TEST_F(WebBulletTest, AThugAlreadyKnockedOutCountsNoKill) {
    Rig r = loadTargets([&](Scene& s) { thug(s, "Thug", {0, 0, 10}); });
    Entity* t = engine().scene()->find("Thug");
    auto* ai = t->getComponent<kit::BrawlerAi>();
    // Its body stays in the way, so the web does reach it.
    ai->colliderRemovalDelay = 10;
    ai->die();
    fire(r);
    seconds(0.5);
    EXPECT_TRUE(t->getComponent<Animator>()->getBool("Nothing"));
    EXPECT_EQ(*r.level->currentKills, 0);
    // Being bound and being counted are separate: the web still sets the animator flag on this
    // thug but does not mark it as its own kill.
    EXPECT_FALSE(WebBullet::countedAsKill(*t));
}

TEST_F(WebBulletTest, CoverIsPushedAsideThenTheEnemyEffectApplies) {
    Rig r = loadTargets([&](Scene& s) {
        Entity& human = box(s, "Civilian", kEnemyLayer, {0, 1, 10.5f}, {1, 2, 1}, "cover");
        human.addComponent<FakeHuman>();
        // Six to the side, clear of the first ball. The push moves the civilian from x = 0 to 4,
        // which also keeps it out of the second ball's path at x = 6.
        thug(s, "CoverThug", {6, 0, 10}).tag = "cover";
    });
    engine().trace.openInMemory();
    // The fraction shows how damage becomes a whole number: 20.9 arrives as 20, so it is cut down
    // and not rounded to 21.
    fire(r, 20.9f);
    seconds(0.5);
    Entity* human = engine().scene()->find("Civilian");
    EXPECT_EQ(human->transform().position(), Vec3(4, 1, 10.5f));
    const auto& hits = human->getComponent<FakeHuman>()->hits;
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0], 20);
    // Moved first, then hurt.
    EXPECT_EQ(human->getComponent<FakeHuman>()->hitAt, Vec3(4, 1, 10.5f));
    EXPECT_EQ(countTrace("Civilian Save"), 1);
    // A human enemy that takes damage through ApplyDamage is no web kill, even when it was
    // standing as cover.
    EXPECT_EQ(*r.level->currentKills, 0);

    // A cover-tagged thug: pushed, then bound where it now stands.
    Entity& ball = engine().scene()->instantiate(*r.projectile, Vec3(6, 1, 0), math::identity());
    ball.getComponent<WebBullet>()->DamageLayer = LayerMask::of(kEnemyLayer);
    ball.getComponent<RigidBody>()->setKinematic(false);
    ball.getComponent<RigidBody>()->addForce({0, 0, 30}, ForceMode::VelocityChange);
    seconds(0.5);
    Entity* coverThug = engine().scene()->find("CoverThug");
    // The same push of 4 along x as for the civilian, from 6 to 10, with height and depth
    // unchanged.
    EXPECT_EQ(coverThug->transform().position(), Vec3(10, 0, 10));
    EXPECT_NEAR(math::distance(coverThug->transform().find("Freezer")->position(), Vec3(10, 0.78f, 10)), 0, 1e-5f);
    EXPECT_EQ(*r.level->currentKills, 1);
    // The trace keeps the earlier line, so 2 means one more for this hit.
    EXPECT_EQ(countTrace("Civilian Save"), 2);
}

TEST_F(WebBulletTest, HumanEnemyTakesFlooredDamageAndIsNotBound) {
    // The thug has an animator and could be bound, but being Damageable takes precedence: it loses
    // health and the binding is skipped entirely.
    Rig r = loadTargets([&](Scene& s) { thug(s, "Gunman", {0, 0, 10}).addComponent<FakeHuman>(); });
    fire(r, 20.9f);
    seconds(0.5);
    Entity* gunman = engine().scene()->find("Gunman");
    ASSERT_EQ(gunman->getComponent<FakeHuman>()->hits, std::vector<int>{20});
    EXPECT_FALSE(gunman->getComponent<Animator>()->getBool("Nothing"));
    EXPECT_EQ(childrenNamed(*gunman, "Freezer"), 0);
    EXPECT_EQ(*r.level->currentKills, 0);
    EXPECT_EQ(collisionEvents, 1);
}

TEST_F(WebBulletTest, SomethingOutsideTheDamageLayersOnlyDestroysTheProjectile) {
    Rig r = loadTargets([&](Scene& s) {
        // Tagged as cover on purpose: the layer test comes first, so a hit outside the mask
        // neither pushes nor binds nor raises the event.
        thug(s, "Bystander", {0, 0, 10}, Layers::kDefault).tag = "cover";
    });
    engine().trace.openInMemory();
    Ref<Entity> ball(&fire(r));
    // Contact comes at about 0.32 s, so the ball has already hit and is still there at 0.35 s. By
    // 0.65 s it must be gone: even a hit without effect uses it up.
    seconds(0.35);
    EXPECT_TRUE(ball);
    seconds(0.3);
    EXPECT_FALSE(ball);
    Entity* t = engine().scene()->find("Bystander");
    EXPECT_FALSE(t->getComponent<Animator>()->getBool("Nothing"));
    EXPECT_EQ(t->transform().position(), Vec3(0, 0, 10));
    EXPECT_EQ(collisionEvents, 0);
    EXPECT_EQ(countTrace("Civilian Save"), 0);
}

TEST_F(WebBulletTest, OnlyTheFirstCollisionCounts) {
    Rig r = loadTargets([&](Scene& s) {
        // Both targets stand far from the ball, which keeps its kinematic body and does not move.
        // The collisions reported below are therefore the only ones it gets.
        box(s, "Post", Layers::kDefault, {0, 1, 30}, {1, 2, 1});
        thug(s, "Thug", {0, 0, 40});
    });
    Entity& ball = engine().scene()->instantiate(*r.projectile, Vec3(0, 1, 0), math::identity());
    steps(1);
    auto* bullet = ball.getComponent<WebBullet>();
    bullet->DamageLayer = LayerMask::of(kEnemyLayer);
    Entity* post = engine().scene()->find("Post");
    Entity* t = engine().scene()->find("Thug");
    // Filled in by hand and passed straight to the handler, which puts two hits in a fixed order
    // that the physics could not promise. The post has no body, so that field is left as it is.
    Collision first;
    first.entity = post;
    first.transform = &post->transform();
    bullet->onCollisionEnter(first);
    Collision second;
    second.entity = t;
    second.transform = &t->transform();
    second.body = t->getComponent<RigidBody>();
    bullet->onCollisionEnter(second);
    steps(1);
    // Set by the first hit, although that one lay outside the damage layers. The thug in the
    // second would have qualified and is still ignored.
    EXPECT_TRUE(bullet->onceOnly);
    EXPECT_FALSE(t->getComponent<Animator>()->getBool("Nothing"));
    EXPECT_EQ(*r.level->currentKills, 0);
}

TEST_F(WebBulletTest, NoLevelInTheSceneStillBinds) {
    Rig r = loadTargets([&](Scene& s) { thug(s, "Thug", {0, 0, 10}); });
    // Switched off after loading, so the projectile finds no active level to report to. The
    // pointer in the rig stays valid and lets the test read the untouched count.
    engine().scene()->find("Level1")->setActive(false);
    fire(r);
    seconds(0.5);
    EXPECT_TRUE(engine().scene()->find("Thug")->getComponent<Animator>()->getBool("Nothing"));
    EXPECT_EQ(*r.level->currentKills, 0);
}

} // namespace
