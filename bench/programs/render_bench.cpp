// Frame rate of the windowed renderer: renders a scene at 1280 x 720 (under Xvfb with Mesa's
// software renderer on machines without a display) and prints frames per second and the split of
// the frame time.
//
//   render_bench [SCENE] [--level N] [--frames N] [--warmup N] [--enemies N] [--screenshot FILE]
//                [--overlay] [--shapes] [--no-start] [--all-objects]
//
// SCENE is a scene the game registers ("GamePlay" by default); when the game has no such scene the
// bench renders its own city block ("City") with N enemies. After the warm-up frames the bench
// presses a visible "StartButton" (the objective dialog's), so the level plays while it is measured;
// --no-start leaves it frozen behind the dialog. --overlay shows the debug overlay (F1) in the
// frames and the screenshot; --shapes draws the physics shapes and the navigation mesh.
// --all-objects switches on every world object that starts switched off (every level's, not the
// user interface), so the scene is drawn with all its level objects at once. Without a display it runs itself again under xvfb-run. Prints one
// summary line:
//   scene=<name> size=1280x720 frames=<n> fps=<f> frame_ms=<avg> p95_ms=<p95> physics_ms=.. scripts_ms=..
//   animation_ms=.. render_ms=.. ui_ms=.. present_ms=.. cpu_ms=.. meshes=.. characters=.. renderer="<GL renderer>"
// cpu_ms is the processor time of all threads per frame (the rasterizer's worker threads included).
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <numeric>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#if defined(SKYLINE_HAS_WINDOW)

#include <glm/gtc/matrix_transform.hpp>

#include "app/ProgramHooks.h"
#include "app/gl/GameWindow.h"
#include "app/gl/GlApi.h"
#include "content/Scenes.h"
#include "platform/Engine.h"
#include "platform/animation/Animator.h"
#include "platform/animation/HumanBone.h"
#include "platform/render/LightSource.h"
#include "platform/render/LineDrawer.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/ViewCamera.h"
#include "platform/ui/TextMesh3D.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace {

using namespace sky;

// Walks a character round a circle and steps its animator through a list of states.
class BenchActor : public Behaviour {
    SKY_COMPONENT(BenchActor, Behaviour)
public:
    // Circle centre in world space. An angle of 0 puts the actor at centre plus radius along +z,
    // which is why character() subtracts the circle radius from z.
    Vec3 centre{0};
    float radius = 0;
    // Linear speed along the circle, not an angular one. update() divides it by the radius, so a
    // speed of 4.5 on a radius of 3 gives 1.5 radians a second, a lap in about 4.2 s.
    float speed = 0;
    float angle = 0;
    float stateSeconds = 1.5f;
    std::vector<std::string> states;

    void update() override {
        const float dt = sky::clock().deltaTime();
        // A radius of 0 means the actor stands still; the test also keeps the division below away
        // from zero.
        if (radius > 0) {
            angle += speed / radius * dt;
            const Vec3 p = centre + Vec3(std::sin(angle), 0, std::cos(angle)) * radius;
            // The heading is the step from the old position to the new one, so it has to be set
            // before the position: afterwards the difference would be a zero vector.
            transform().setForward(p - transform().position());
            transform().setPosition(p);
        }
        timer_ += dt;
        // The empty test protects the modulo below. The index moves before it is used, so
        // {"Punch1", "HitReaction"} plays HitReaction at 1.5 s and Punch1 at 3 s. A list of one
        // state wraps back to itself and asks for the same state again each time.
        if (!states.empty() && timer_ >= stateSeconds) {
            timer_ = 0;
            next_ = (next_ + 1) % states.size();
            if (auto* a = entity().getComponent<Animator>()) a->play(states[next_]);
        }
    }

private:
    float timer_ = 0;
    size_t next_ = 0;
};
SKY_METHODS(BenchActor) {}

// Flashes the rim colour and scrolls the web texture, as the game's effects do.
class BenchEffects : public Behaviour {
    SKY_COMPONENT(BenchEffects, Behaviour)
public:
    // These three are filled in by buildCity() and may stay null: flashing needs at least two
    // enemies and dissolving at least five. update() therefore tests each of them on every frame.
    Ref<MeshDrawer> flashing;
    Ref<MeshDrawer> dissolving;
    Ref<LineDrawer> web;

    void update() override {
        const float t = static_cast<float>(sky::clock().time());
        // Red for the first 0.3 s of each second, black for the rest: at t = 12.2 the remainder is
        // 0.2 and the rim is red, at 12.5 it is black.
        if (MeshDrawer* f = flashing.get())
            f->material().setColor("_RimColor", std::fmod(t, 1.0f) < 0.3f ? Color{1, 0.1f, 0.1f, 1} : Color::black());
        // The sine keeps the slice amount between 0.05 and 0.95, so the mesh never reaches either
        // end of the 0 to 1 range; one full cycle takes about 6.3 s.
        if (MeshDrawer* d = dissolving.get()) d->material().setFloat("_SliceAmount", 0.5f + 0.45f * std::sin(t));
        // The offset grows with the clock and is not wrapped here, so the scroll has no visible
        // jump as long as the texture repeats.
        if (LineDrawer* w = web.get()) w->material().setMainTextureOffset({-t * 2.0f, 0});
    }
};
SKY_METHODS(BenchEffects) {}

// The tiling counts only when a texture is named; with an empty name the material is a plain
// colour. Callers share one result between many meshes (all 24 crates use the same one), so a
// change to it reaches every mesh that holds it.
std::shared_ptr<RenderMaterial> material(const std::string& name, Color c, const std::string& texture = {},
                                         Vec2 tiling = {1, 1}) {
    auto m = std::make_shared<RenderMaterial>(name);
    m->setColor(c);
    if (!texture.empty()) {
        m->setMainTexture(texture);
        m->setMainTextureScale(tiling);
    }
    return m;
}

// Adds a mesh and nothing else: no collider or body is attached, so the city's solids are there to
// be drawn. The position and scale are local, which equals world space when no parent is given, as
// in all of buildCity()'s calls.
MeshDrawer& solid(Scene& s, const std::string& name, MeshKind kind, Vec3 pos, Vec3 scale,
                  const std::shared_ptr<RenderMaterial>& m, Transform* parent = nullptr) {
    Entity& e = s.createEntity(name, parent);
    e.transform().setLocalPosition(pos);
    e.transform().setLocalScale(scale);
    return e.addComponent<MeshDrawer>(kind, m);
}

// The state names are the contract with buildCity(): BenchActor passes the strings of its lists
// straight to Animator::play(), so a state renamed here must be renamed in those lists too. One
// controller serves the hero and every thug.
std::shared_ptr<const AnimatorController> characterController() {
    auto c = std::make_shared<AnimatorController>("BenchCharacter");
    c->addState("Idle", 2.0f, true);
    c->addState("Run", 0.7f, true);
    c->addState("Walk", 1.1f, true);
    c->addState("Punch1", 0.6f, true);
    c->addState("Punch2", 0.6f, true);
    c->addState("Kick", 0.8f, true);
    c->addState("HitReaction", 0.7f, true);
    c->addState("Death", 2.0f, false);
    c->addState("Climb", 1.0f, true);
    c->addState("Swing", 1.6f, true);
    c->addState("AimShoot", 1.0f, true);
    c->addState("Jump", 0.9f, true);
    return c;
}

// Builds one rigged, animated figure. With the default circle of 0 it stays where it is put and
// only changes state; with a larger one BenchActor walks it round. The states are taken by value
// and moved into the actor, so callers may reuse their lists.
Entity& character(Scene& s, const std::string& name, const std::string& tag, Vec3 pos, Color colour,
                  const std::shared_ptr<const AnimatorController>& controller, std::vector<std::string> states,
                  float circle = 0, float speed = 0) {
    Entity& e = s.createEntity(name);
    e.tag = tag;
    e.transform().setPosition(pos);
    // A heading from 0 to 359 degrees derived from the name: figures face different ways without a
    // random generator, and a given name gets the same heading on every run with the same standard
    // library. A walking figure loses it at its first step, and buildCity() replaces the hero's.
    e.transform().setEulerAngles({0, static_cast<float>(std::hash<std::string>{}(name) % 360), 0});
    createDefaultRig(e);
    // Each figure gets a material of its own rather than a shared one, so that flashing or
    // dissolving one thug is not tied to the others.
    e.addComponent<MeshDrawer>(MeshKind::Capsule, material(name + "Skin", colour));
    e.addComponent<Animator>(controller);
    auto& actor = e.addComponent<BenchActor>();
    actor.states = std::move(states);
    // Puts the start position on the circle at angle 0, so the first step does not jump: for a
    // start of (2, 0, 5) and a circle of 3 the centre is (2, 0, 2), and angle 0 leads back to (2,
    // 0, 5).
    actor.centre = pos - Vec3(0, 0, circle);
    actor.radius = circle;
    actor.speed = speed;
    actor.angle = 0;
    return e;
}

// Gives the UI pass a realistic load: sprites, filled images, text and a rotated element. The
// values are fixed and no click handler is attached here. Every element is pinned to one anchor
// point and then offset inwards from it, so the offsets change sign with the corner.
void hud(Scene& s) {
    Entity& canvas = UiBuilder::canvas(s, "HUD");
    // Movement stick at the bottom left.
    UiImage& stick = UiBuilder::image(canvas, "MoveStick", {0, 0}, {220, 220}, {1, 1, 1, 0.25f});
    stick.sprite = "joystick_ring";
    // Equal minimum and maximum anchors pin the element to a point, here the bottom left corner,
    // so it keeps its size when the canvas changes. The position given to the builder is replaced
    // once the anchor is set.
    stick.rect()->anchorMin = stick.rect()->anchorMax = {0, 0};
    stick.rect()->anchoredPosition = {180, 170};
    UiImage& knob = UiBuilder::image(stick.entity(), "Knob", {0, 0}, {100, 100}, {1, 1, 1, 0.6f});
    knob.sprite = "stick_knob";
    // Action buttons at the bottom right.
    const std::pair<const char*, Vec2> buttons[] = {{"Jump", {-120, 130}}, {"Combat1", {-260, 90}}, {"WebShoot", {-150, 270}},
                                                     {"Swing", {-300, 230}}, {"Climb", {-400, 110}}};
    for (auto& [name, at] : buttons) {
        UiButton& b = UiBuilder::button(canvas, name, {0, 0}, {110, 110}, name);
        auto* img = b.entity().getComponent<UiImage>();
        img->sprite = "round_button";
        img->color = {0.95f, 0.25f, 0.2f, 0.85f};
        UiRect* r = b.entity().getComponent<UiRect>();
        // Anchored bottom right, hence the negative x offsets in the table above.
        r->anchorMin = r->anchorMax = {1, 0};
        r->anchoredPosition = at;
        // Relies on UiBuilder::button() giving the button a child called "Text" that carries a
        // UiText; the lookup is not checked.
        b.entity().transform().find("Text")->entity().getComponent<UiText>()->color = Color::white();
        b.entity().transform().find("Text")->entity().getComponent<UiText>()->fontSize = 18;
    }
    UiButton& pause = UiBuilder::button(canvas, "PauseButton", {0, 0}, {70, 70}, "II");
    UiRect* pauseRect = pause.entity().getComponent<UiRect>();
    pauseRect->anchorMin = pauseRect->anchorMax = {1, 1};
    pauseRect->anchoredPosition = {-60, -60};
    pause.entity().getComponent<UiImage>()->sprite = "pause_panel";
    // Health and rage at the top left.
    UiImage& back = UiBuilder::image(canvas, "HealthBack", {0, 0}, {360, 26}, {0, 0, 0, 0.5f});
    back.rect()->anchorMin = back.rect()->anchorMax = {0, 1};
    back.rect()->anchoredPosition = {220, -40};
    // A child of the dark bar and 8 units smaller each way, which leaves a border of 4 units round
    // it.
    UiImage& health = UiBuilder::image(back.entity(), "Health", {0, 0}, {352, 18}, {0.2f, 0.9f, 0.3f, 1});
    // The fill amount is meant for the Filled kind, so the kind is chosen along with it: 0.7 shows
    // the bar 70 percent full.
    health.kind = ImageKind::Filled;
    health.setFillAmount(0.7f);
    UiImage& rage = UiBuilder::image(canvas, "Rage", {0, 0}, {90, 90}, {1, 0.6f, 0.1f, 0.9f});
    rage.sprite = "rage_circle";
    rage.kind = ImageKind::Filled;
    rage.fillMethod = FillMethod::Radial360;
    rage.setFillAmount(0.6f);
    rage.rect()->anchorMin = rage.rect()->anchorMax = {0, 1};
    rage.rect()->anchoredPosition = {460, -55};
    UiText& objective = UiBuilder::text(canvas, "Objective", {0, 0}, {500, 40}, "Kill 12 Thugs", 26);
    objective.rect()->anchorMin = objective.rect()->anchorMax = {0.5f, 1};
    objective.rect()->anchoredPosition = {0, -40};
    objective.bold = true;
    // The objective arrow, turned in the screen plane.
    UiImage& arrow = UiBuilder::image(canvas, "NavigatorArrow", {0, 0}, {70, 70}, {1, 0.85f, 0.1f, 1});
    arrow.sprite = "arrow";
    arrow.rect()->anchorMin = arrow.rect()->anchorMax = {0.5f, 1};
    arrow.rect()->anchoredPosition = {0, -110};
    arrow.entity().transform().setLocalEulerAngles({0, 0, -35});
    UiText& distance = UiBuilder::text(canvas, "Distance", {0, 0}, {120, 30}, "48 m", 22);
    distance.rect()->anchorMin = distance.rect()->anchorMax = {0.5f, 1};
    distance.rect()->anchoredPosition = {0, -160};
}

// Fills the scene without random numbers, so runs with the same enemy count draw the same city and
// can be compared. An enemy count of 0 is allowed and leaves the hero alone in the street.
void buildCity(Scene& s, int enemies) {
    Entity& cam = s.createEntity("Main Camera");
    cam.tag = ViewCamera::kMainTag;
    cam.addComponent<ViewCamera>().fieldOfView = 60;
    cam.transform().setPosition({0, 5.5f, -11});
    // The position must be set first, because the direction to the target is worked out from where
    // the camera stands.
    cam.transform().lookAt(Vec3{0, 1.4f, 2});
    Entity& sun = s.createEntity("Sun");
    sun.transform().setEulerAngles({50, 30, 0});
    sun.addComponent<LightSource>(LightKind::Directional).intensity = 1.05f;

    solid(s, "Ground", MeshKind::Plane, {0, 0, 0}, {30, 1, 30}, material("Ground", {0.75f, 0.75f, 0.75f, 1}, "concrete", {30, 30}));
    solid(s, "Road", MeshKind::Box, {0, 0.01f, 0}, {12, 0.02f, 300}, material("Road", {1, 1, 1, 1}, "road", {1, 25}));
    // Its centre is 0.002 higher than the main road's, so the two top faces lie at 0.022 and 0.02.
    // At equal height they would flicker where they cross.
    solid(s, "CrossRoad", MeshKind::Box, {0, 0.012f, 40}, {300, 0.02f, 12}, material("Road", {1, 1, 1, 1}, "road", {25, 1}));
    const auto facade = material("Facade", {0.85f, 0.82f, 0.78f, 1}, "building_facade", {3, 6});
    const auto brick = material("Brick", {1, 1, 1, 1}, "brick_wall", {4, 8});
    int n = 0;
    for (int gx = -2; gx <= 2; ++gx)
        for (int gz = -1; gz <= 4; ++gz) {
            // The middle column is left out to make room for the street. The nearest buildings are
            // centred at x = 22 and -22 and are 14 wide, so the space between -15 and 15 stays
            // open; 24 buildings remain.
            if (gx == 0) continue;
            // Heights run from 18 to 46 in steps of 7. The 40 keeps the sum positive, since a
            // negative remainder would give lower buildings: for gx = -2 and gz = -1 the sum is
            // 13, the remainder 3 and the height 39.
            const float h = 18.0f + static_cast<float>((gx * 7 + gz * 13 + 40) % 5) * 7.0f;
            // Half the height as y rests the box on the ground. In the material choice an odd
            // negative sum leaves -1, which still counts as true, so the checkerboard of facade
            // and brick holds on both sides of the street.
            solid(s, "Building" + std::to_string(n++), MeshKind::Box, {gx * 22.0f, h / 2, gz * 24.0f + 12}, {14, h, 14},
                  (gx + gz) % 2 ? facade : brick);
        }
    const auto crate = material("Crate", {1, 1, 1, 1}, "wood_crate");
    const auto lamp = material("Lamp", {0.25f, 0.27f, 0.3f, 1});
    const auto bulb = material("Bulb", {1, 0.95f, 0.7f, 1});
    bulb->setFloat("_Emission", 1.5f);
    for (int i = 0; i < 24; ++i) {
        // One lamp post and one crate every 8 units, from z = -20 to 164, so the rows run far into
        // the distance and not just round the fight.
        const float z = -20.0f + static_cast<float>(i) * 8.0f;
        solid(s, "Crate" + std::to_string(i), MeshKind::Box, {7.5f + (i % 3) * 0.2f, 0.5f, z + 2}, {1, 1, 1}, crate);
        solid(s, "LampPost" + std::to_string(i), MeshKind::Cylinder, {-7.5f, 3, z}, {0.2f, 6, 0.2f}, lamp);
        solid(s, "Bulb" + std::to_string(i), MeshKind::Sphere, {-7.5f, 6.1f, z}, {0.5f, 0.5f, 0.5f}, bulb);
    }
    const auto hydrant = material("Hydrant", {0.8f, 0.15f, 0.1f, 1});
    for (int i = 0; i < 6; ++i)
        solid(s, "Hydrant" + std::to_string(i), MeshKind::Capsule, {6.5f, 0.4f, static_cast<float>(i) * 14.0f - 6}, {0.35f, 0.8f, 0.35f}, hydrant);

    auto controller = characterController();
    Entity& hero = character(s, "Hero", "Player", {0, 0, 2}, {0.8f, 0.1f, 0.12f, 1}, controller,
                             {"Idle", "Run", "Punch1", "Punch2", "Kick", "Jump", "Swing", "Climb", "AimShoot"});
    hero.transform().setEulerAngles({0, 20, 0});
    // Dealt out in turn by index modulo 6: thug 0 walks, thug 5 runs and thug 6 walks again. The
    // first state of a list also decides whether its thug moves.
    const std::vector<std::vector<std::string>> routines = {
        {"Walk"}, {"Punch1", "HitReaction"}, {"Kick", "Idle"}, {"AimShoot"}, {"HitReaction", "Death"}, {"Run"}};
    Ref<MeshDrawer> flashing, dissolving;
    for (int i = 0; i < enemies; ++i) {
        // Spreads the thugs evenly round a point at z = 6, on rings of radius 5, 8, 11 and 14.
        // With 24 enemies, thug 6 gets a quarter turn and radius 11, which puts it at (11, 0, 6).
        const float a = static_cast<float>(i) / static_cast<float>(std::max(1, enemies)) * 6.2831853f;
        const float r = 5.0f + static_cast<float>(i % 4) * 3.0f;
        const Vec3 p{std::sin(a) * r, 0, 6 + std::cos(a) * r};
        const auto& states = routines[static_cast<size_t>(i) % routines.size()];
        const bool walking = states.front() == "Walk" || states.front() == "Run";
        Entity& enemy = character(s, "Thug" + std::to_string(i), "Enemy", p, {0.25f, 0.3f, 0.35f, 1}, controller, states,
                                  walking ? 3.0f : 0.0f, states.front() == "Run" ? 4.5f : 1.4f);
        // Thug 1 flashes and thug 4, whose list ends in Death, dissolves. With fewer enemies these
        // references stay null and BenchEffects skips them.
        if (i == 1) flashing = Ref<MeshDrawer>(enemy.getComponent<MeshDrawer>());
        if (i == 4) dissolving = Ref<MeshDrawer>(enemy.getComponent<MeshDrawer>());
    }
    // A web from the hero's raised hand up to a building's corner.
    Entity& web = s.createEntity("WebLine");
    LineDrawer& line = web.addComponent<LineDrawer>();
    // Both ends are constants, so the line stays put while the hero's animation moves the hand.
    line.setPositions({{0.4f, 2.1f, 2.2f}, {-15, 26, 26}});
    line.startWidth = line.endWidth = 0.12f;
    line.setSharedMaterial(material("Web", {1, 1, 1, 1}, "web", {6, 1}));
    // Sparks at a fight, and a damage number above it.
    Entity& sparks = s.createEntity("Sparks");
    sparks.transform().setPosition({2, 1.4f, 7});
    sparks.transform().setEulerAngles({-90, 0, 0});
    ParticleEffect& fx = sparks.addComponent<ParticleEffect>();
    fx.setLook({.rate = 60, .lifetime = 0.8f, .speed = 3, .size = 0.25f, .gravity = 4, .spreadAngle = 60,
                .color = {1, 0.7f, 0.2f, 1}});
    fx.materialSlot.setShared(std::make_shared<RenderMaterial>("Spark", "Particles/Additive"));
    fx.materialSlot.own().setMainTexture("spark");
    Entity& number = s.createEntity("DamageNumber");
    number.transform().setPosition({2, 2.6f, 7});
    TextMesh3D& text = number.addComponent<TextMesh3D>();
    text.text = "25";
    text.color = {1, 0.9f, 0.2f, 1};
    text.characterSize = 0.5f;

    auto& effects = s.createEntity("Effects").addComponent<BenchEffects>();
    // Set last, when the meshes and the line they point to exist.
    effects.flashing = flashing;
    effects.dissolving = dissolving;
    effects.web = Ref<LineDrawer>(&line);
    hud(s);
}

struct Arguments {
    std::string scene = "GamePlay";
    int level = 0;
    int frames = 600;
    int warmup = 60;
    int enemies = 24;
    std::string screenshot;
    bool overlay = false;
    bool shapes = false;
    bool start = true;
    bool allObjects = false;
};

// Lenient on purpose of simplicity: an unknown option, or one whose value is missing at the end of
// the line, is ignored without a message. Of several bare words the last one names the scene.
Arguments parse(int argc, char** argv) {
    Arguments a;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](int& out) {
            // Takes the next word whatever it is and moves the loop past it. Text that is no
            // number counts as 0 and negatives are raised to 0, so "--frames --overlay" uses up
            // the second option and gives 0 frames, which becomes 1 below.
            if (i + 1 < argc) out = std::max(0, std::atoi(argv[++i]));
        };
        if (arg == "--level") value(a.level);
        else if (arg == "--frames") value(a.frames);
        else if (arg == "--warmup") value(a.warmup);
        else if (arg == "--enemies") value(a.enemies);
        else if (arg == "--screenshot" && i + 1 < argc) a.screenshot = argv[++i];
        else if (arg == "--overlay") a.overlay = true;
        else if (arg == "--shapes") a.shapes = true;
        else if (arg == "--no-start") a.start = false;
        else if (arg == "--all-objects") a.allObjects = true;
        else if (!arg.empty() && arg[0] != '-') a.scene = arg;
    }
    // At least one measured frame, because run() divides by this count and picks an element from
    // the sorted times.
    a.frames = std::max(1, a.frames);
    return a;
}

// Processor time of every thread of the process (the software rasterizer's included): a measure
// that a busy machine disturbs less than the wall clock.
double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // User and system time together. The microsecond parts may add up to more than a second, which
    // is harmless as they are summed before scaling: 700000 and 600000 give 1.3 s.
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// A line of /proc/self/status in megabytes ("VmRSS:" resident now, "VmHWM:" its peak).
double residentMb(const char* field) {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    // Where this file does not exist, the figure is reported as 0 and the bench goes on.
    if (!f) return 0;
    char line[256];
    double kb = 0;
    const size_t n = std::strlen(field);
    // The field includes its colon, so the number starts right after it; atof skips the blanks and
    // stops at the unit. A value of 524288 kB comes out as 512 MB.
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, n) == 0) kb = std::atof(line + n);
    std::fclose(f);
    return kb / 1024.0;
}

// Starts at the entity itself and climbs to the root. A UiRect counts as well as a canvas, so a
// piece of interface is recognised even when no canvas stands above it.
bool underCanvas(const Entity& e) {
    for (const Transform* t = &e.transform(); t; t = t->parent())
        if (t->entity().getComponent<UiCanvas>() || t->entity().getComponent<UiRect>()) return true;
    return false;
}

void switchOnEverything() {
    Scene* s = engine().scene();
    if (!s) return;
    // Collected first and switched on afterwards: activating an entity can run game code that
    // creates others, which would disturb a loop over the live list. Entities created that way are
    // not visited.
    std::vector<Entity*> off;
    for (auto& e : s->entities())
        if (!e->activeSelf() && !underCanvas(*e)) off.push_back(e.get());
    for (Entity* e : off) e->setActive(true);
}

// Starts the level the way a player does, by pressing the objective dialog's start button.
void pressStart() {
    Scene* s = engine().scene();
    UiInput* ui = UiInput::current();
    // Without a scene or UI input nothing is pressed, and the same goes for a scene with no
    // visible button of that name, such as the bench city.
    if (!s || !ui) return;
    for (auto& e : s->entities())
        if (e->activeInHierarchy() && e->name == "StartButton") {
            ui->click(*e);
            // Leaves at once, since the click may change the entity list this loop is walking, and
            // one press is enough.
            return;
        }
}

double mean(const std::vector<double>& v) { return v.empty() ? 0 : std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size()); }

int run(const Arguments& args) {
    content::registerScenes();
    app::HeadlessHooks hooks = app::programHooks();
    Engine& e = engine();
    std::string scene = args.scene;
    // Has to follow registerScenes(), or every name would seem unknown. Asking for "City" by name
    // gives no warning; any other unknown name does and then falls back to it.
    if (!e.hasScene(scene)) {
        if (scene != "City") std::cerr << "render_bench: the game has no scene \"" << scene << "\"; rendering the bench city\n";
        scene = "City";
        const int enemies = args.enemies;
        // The builder is stored and runs later, when the scene is loaded, so it holds its own copy
        // of the count.
        e.registerScene(scene, 1000, [enemies](Scene& s) { buildCity(s, enemies); });
    }
    app::GameWindow window;
    app::GameWindow::Settings settings;
    settings.title = "Skyline render bench";
    // With vsync each present would wait for the display and the result would show its refresh
    // rate instead of the renderer's speed.
    settings.vsync = false;
    settings.audio = false;
    settings.skipUnchanged = false;
    if (!window.open(settings)) {
        std::cerr << "render_bench: " << window.error() << "\n";
        return 1;
    }
    // Preferences kept in memory leave the player's saved ones out of the run. They and the level
    // are set before the scene loads, so that its start-up code already finds them.
    e.setPreferences(std::make_unique<Preferences>(Preferences::inMemory()));
    if (hooks.setLevel) hooks.setLevel(args.level);
    if (!e.loadScene(scene)) return 1;
    // Both callbacks hold the local window by reference, so they must be removed before this
    // function returns. Input gets the same fixed step as the frame below: game time advances
    // equally per frame however slow the machine is, which keeps the work comparable.
    e.pollInput = [&] { window.applyInput(static_cast<float>(app::kHeadlessFrame)); };
    e.render = [&](Scene& s) { window.renderScene(s); };

    std::vector<double> wall, physics, scripts, animation, render, ui, present, collect, shadows, world;
    using Clock = std::chrono::steady_clock;
    double cpuAtStart = 0;
    window.overlay().visible = args.overlay;
    window.overlay().showPhysics = window.overlay().showNavigation = args.shapes;
    // With the default warm-up of 60 the button is pressed in frame 30, the hidden objects come on
    // in frame 31, and frames 60 to 659 are measured.
    for (int frame = 0; frame < args.warmup + args.frames; ++frame) {
        // Read just before the first measured frame, so the processor time covers the same frames
        // as the wall clock.
        if (frame == args.warmup) cpuAtStart = cpuSeconds();
        if (frame == args.warmup / 2 && args.start) pressStart();
        // One frame after the press, so that a frame has run on the started level before the rest
        // is switched on.
        if (frame == args.warmup / 2 + 1 && args.allObjects) switchOnEverything();
        const auto start = Clock::now();
        window.pumpEvents();
        e.frame(app::kHeadlessFrame);
        // Taken between drawing and presenting: once the buffers are swapped, OpenGL no longer
        // guarantees what the back buffer holds.
        if (frame + 1 == args.warmup + args.frames && !args.screenshot.empty()) window.writePng(args.screenshot);
        window.present();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        // The warm-up frames run in full, but their times are dropped.
        if (frame < args.warmup) continue;
        const FrameTimings& t = e.lastFrameTimings();
        wall.push_back(ms);
        physics.push_back(t.physics);
        scripts.push_back(t.scripts);
        animation.push_back(t.animation);
        render.push_back(t.render);
        ui.push_back(window.stats().uiMs);
        collect.push_back(window.stats().collectMs);
        shadows.push_back(window.stats().shadowMs);
        world.push_back(window.stats().worldMs);
        present.push_back(window.lastPresentMs());
    }
    // Sums all threads, so it can exceed the frame time: four threads busy for 10 ms count as 40.
    const double cpuMs = (cpuSeconds() - cpuAtStart) * 1000.0 / args.frames;
    const auto& stats = window.stats();
    std::vector<double> sorted = wall;
    std::sort(sorted.begin(), sorted.end());
    // For 600 frames this is index 570 of the ascending times; for a single frame it is index 0.
    // The minimum keeps the index inside the list.
    const double p95 = sorted[std::min(sorted.size() - 1, static_cast<size_t>(static_cast<double>(sorted.size()) * 0.95))];
    const double avg = mean(wall);
    // The times are means over the measured frames, while the mesh and character counts are read
    // once after the loop. The renderer's name needs a live OpenGL context, so the line is printed
    // while the window is still open.
    std::printf("scene=%s size=%dx%d frames=%d fps=%.1f frame_ms=%.2f p95_ms=%.2f physics_ms=%.2f scripts_ms=%.2f "
                "animation_ms=%.2f render_ms=%.2f scene_ms=%.2f shadow_ms=%.2f world_ms=%.2f ui_ms=%.2f present_ms=%.2f cpu_ms=%.1f "
                "meshes=%d props=%d culled=%d characters=%d rss_mb=%.0f peak_rss_mb=%.0f renderer=\"%s\"\n",
                scene.c_str(), window.width(), window.height(), args.frames, 1000.0 / avg, avg, p95, mean(physics),
                mean(scripts), mean(animation), mean(render), mean(collect), mean(shadows), mean(world), mean(ui), mean(present), cpuMs,
                stats.drawnMeshes, stats.props, stats.culledMeshes, stats.characters, residentMb("VmRSS:"), residentMb("VmHWM:"), reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    // The engine outlives the window, so the callbacks go first and the reset then cannot reach
    // the window through them. The reset itself comes while the window still exists.
    e.pollInput = nullptr;
    e.render = nullptr;
    e.reset();
    return 0;
}

// Without a display, runs again under a virtual one.
bool rerunUnderXvfb(int argc, char** argv) {
    const char* display = std::getenv("DISPLAY");
    // Goes on in this process when a display is set or when the marker variable is present. The
    // marker stops a second start from launching a third if it finds no display either; setting it
    // by hand turns the rerun off.
    if ((display && *display) || std::getenv("SKYLINE_BENCH_NO_XVFB")) return false;
    // Must come before execvp, which hands the current environment to the new program.
    setenv("SKYLINE_BENCH_NO_XVFB", "1", 1);
    // A screen larger than the window: the window shrinks to fit a screen of its own size.
    std::vector<char*> args{const_cast<char*>("xvfb-run"), const_cast<char*>("-a"), const_cast<char*>("-s"),
                            const_cast<char*>("-screen 0 1440x900x24")};
    // The whole original command follows, argv[0] included, because xvfb-run expects the program
    // to start and then its arguments. The list has to end with a null pointer.
    for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);
    // Does not return when it succeeds, as the new program replaces this one. The lines below
    // therefore run only when xvfb-run could not be started, and true means failure.
    execvp("xvfb-run", args.data());
    std::cerr << "render_bench: no display and no xvfb-run (apt-get install xvfb)\n";
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // Reached with true only after a failed restart, hence the error code.
    if (rerunUnderXvfb(argc, argv)) return 1;
    return run(parse(argc, argv));
}

#else

// Stands in when the build has no window support, so the target still links; the exit code of 1
// tells a calling script that nothing was measured.
int main() {
    std::cerr << "render_bench: this build has no renderer (configure with SKYLINE_WINDOW=ON and link skyline_gl)\n";
    return 1;
}

#endif
