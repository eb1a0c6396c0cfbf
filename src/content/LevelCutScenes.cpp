#include "content/LevelCutScenes.h"

#include <string>
#include <vector>

#include "content/ShotDolly.h"
#include "frontend/CutSceneManager.h"
#include "frontend/PositonCutSceneCam.h"
#include "level/GameManager.h"
#include "level/Level.h"
#include "platform/Scene.h"
#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundSource.h"
#include "platform/render/ViewCamera.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLayer.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UiTheme.h"

namespace content {

namespace {

using sky::Color;
using sky::Entity;
using sky::Scene;
using sky::UiBuilder;
using sky::Vec3;

struct Shot {
    Vec3 from;
    Vec3 lookAt;
    std::string line;
    float seconds = 4.5f;
};

// Above the shots' cameras in nothing but depth: the rig shows between shots only.
constexpr float kRigDepth = 5;
constexpr float kShotDepth = 10;
// Each shot's camera pushes in on what it looks at, this fast (metres a second).
constexpr float kPushIn = 0.6f;
// Above the HUD, below the game manager's dialogs.
constexpr int kOverlayOrder = 9;

// The five openings, indexed like LEVELNO: where each shot's camera stands, what it looks at and
// the subtitle it carries.
std::vector<std::vector<Shot>> openings() {
    return {
        {{{-20, 18, -15}, {5, 0, 25}, "Downtown, 9:40 PM. The Fifth Street gang owns these blocks now."},
         {{8, 4, 4}, {2, 1, 14}, "Brawlers roam the street and pick a fight with anyone in reach."},
         {{10, 6, 30}, {18, 1, 44}, "Learn the ropes, then follow the arrow and clean up the corner."}},
        {{{-10, 12, -14}, {-9, 0, 8}, "First National Bank. The alarm went off two minutes ago."},
         {{-2, 3, 12}, {-9, 1, 6}, "Two robbers are running for it, their gunmen covering them."},
         {{20, 15, 30}, {30, 0, 50}, "The police want them alive: web them up before they vanish."}},
        {{{-20, 15, -40}, {0, 0, -20}, "The docks. The gang's boss is meeting his buyers tonight."},
         {{3, 3, -22}, {-6, 1, -25}, "His gunmen hold the crates and fire from behind cover."},
         {{20, 8, -5}, {30, 0, 10}, "If their runner reaches the getaway boat, he is gone. Stop him."}},
        {{{-15, 25, 0}, {20, 10, 30}, "Something is spreading across the rooftops."},
         {{-5, 16, 22}, {0, 12, 34}, "The infected are climbing up from the streets below."},
         {{20, 24, 20}, {40, 14, 2}, "Reach every rooftop marker before the clock runs out."}},
        {{{0, 10, 30}, {0, 0, 0}, "The harbour. Every trail in the city leads here."},
         {{6, 4, -8}, {0, 1, -17}, "The bosses brought their giant brute and all their muscle."},
         {{-10, 8, 10}, {0, 0, -5}, "Your back to the water. This ends tonight."}},
    };
}

Entity& camera(Scene& scene, Entity& parent, const std::string& name, Vec3 from, Vec3 lookAt, float depth) {
    Entity& cam = scene.createEntity(name, &parent.transform());
    cam.transform().setPosition(from);
    cam.transform().lookAt(lookAt);
    cam.addComponent<sky::ViewCamera>().depth = depth;
    cam.setActive(false);
    return cam;
}

// A shot's camera, moving in slowly on its subject while the shot lasts.
Entity& shotCamera(Scene& scene, Entity& parent, const std::string& name, const Shot& shot) {
    Entity& cam = camera(scene, parent, name, shot.from, shot.lookAt, kShotDepth);
    auto& dolly = cam.addComponent<ShotDolly>();
    dolly.target = shot.lookAt;
    dolly.velocity = sky::math::normalized(shot.lookAt - shot.from) * kPushIn;
    return cam;
}

struct Overlay {
    Entity* root = nullptr;
    sky::UiText* subtitle = nullptr;
    sky::UiButton* skip = nullptr;
};

// Letterbox bars, the subtitle on the lower bar and the skip button in the top right corner. A
// layer of its own, so while it is up the keys and the gamepad drive it and not the hero: Return
// presses the focused SKIP, Escape is its back key.
Overlay buildOverlay(Scene& scene) {
    const sky::UiTheme& theme = sky::UiTheme::current();
    Entity& canvas = UiBuilder::canvas(scene, "CutSceneUI", kOverlayOrder);
    auto& layer = canvas.addComponent<sky::UiLayer>();
    layer.animate = false;
    for (const auto& [name, edge] : {std::pair{"TopBar", 1.0f}, std::pair{"BottomBar", 0.0f}}) {
        auto& bar = UiBuilder::image(canvas, name, {0, 0}, {10, 10}, Color::black());
        auto* rect = bar.entity().getComponent<sky::UiRect>();
        rect->stretchToParent();
        rect->anchorMin = {0, edge};
        rect->anchorMax = {1, edge};
        rect->sizeDelta = {0, edge > 0.5f ? 110.0f : 150.0f};
        rect->pivot = {0.5f, edge};
        rect->anchoredPosition = {0, 0};
        bar.raycastTarget = false;
    }
    auto& subtitle = UiBuilder::text(canvas, "CutSceneText", {0, 0}, {1100, 110}, "", theme.type.body);
    subtitle.entity().getComponent<sky::UiRect>()->pin({0.5f, 0}, {0, 20}, {1100, 110});
    subtitle.alignment = sky::TextAlignment::MiddleCenter;
    subtitle.raycastTarget = false;
    subtitle.color = theme.palette.text;
    sky::UiButton& skip = UiBuilder::button(canvas, "SkipButton", {0, 0}, {170, 64}, "SKIP");
    skip.entity().getComponent<sky::UiRect>()->pin({1, 1}, {-24, -23}, {170, 64});
    layer.cancelButton = sky::Ref<sky::UiButton>(&skip);
    layer.firstSelected = sky::Ref<sky::UiSelectable>(&skip);
    canvas.setActive(false);
    return {&canvas, &subtitle, &skip};
}

// The rig shows the level's establishing view whenever no shot camera is on.
Entity& buildRig(Scene& scene, const std::vector<std::vector<Shot>>& plans) {
    Entity& points = scene.createEntity("CutSceneCamPoints");
    Entity& rig = scene.createEntity("CutSceneCamera");
    rig.addComponent<sky::ViewCamera>().depth = kRigDepth;
    auto& placer = rig.addComponent<PositonCutSceneCam>();
    for (size_t i = 0; i < plans.size(); ++i) {
        Entity& p = scene.createEntity("Level" + std::to_string(i + 1) + "View", &points.transform());
        p.transform().setPosition(plans[i].front().from);
        p.transform().lookAt(plans[i].front().lookAt);
        placer.TargetPoints.emplace_back(&p.transform());
    }
    rig.setActive(false);
    return rig;
}

// Shown or hidden with the cut scene: HUD canvases the overlay does not cover.
void showWith(CutSceneManager& cs, Entity* hud) {
    if (!hud || cs.SceneStates.empty()) return;
    sky::Ref<Entity> ref(hud);
    auto set = [ref](bool on) {
        if (Entity* e = ref.get()) e->setActive(on);
    };
    cs.SceneStates.front().OnStart.bindFunction([set] { set(false); });
    cs.CutSceneOverEvent.bindFunction([set] { set(true); });
}

void buildOpening(Scene& scene, Level& level, const std::vector<Shot>& shots, const Overlay& overlay, Entity& rig,
                  GameManager& gm, Entity* playerControls) {
    Entity& e = scene.createEntity("OpeningCutScene", &level.entity().transform());
    auto& typing = e.addComponent<sky::SoundSource>();
    typing.clip = sky::SoundClip::make("CutSceneTyping", 0.6f);
    typing.loop = true;
    auto& cs = e.addComponent<CutSceneManager>();
    cs.PlayOnlyOnce = true;
    cs.PlayerControlls = playerControls;
    cs.CutSceneUI = overlay.root;
    cs.CutSceneCamera = &rig;
    cs.CutSceneText = overlay.subtitle;
    for (size_t i = 0; i < shots.size(); ++i) {
        CutSceneState shot;
        shot.StateTime = shots[i].seconds;
        shot.vCam = &shotCamera(scene, e, "Shot" + std::to_string(i + 1) + "Cam", shots[i]);
        shot.texts.push_back({2.2f, 0.3f, shots[i].line});
        cs.SceneStates.push_back(std::move(shot));
    }
    // The objective arrow and the countdown wait for play, and so does the hero: off stage, no
    // enemy sees, shoots or strikes him while the shots run at full speed.
    showWith(cs, scene.findAny("ObjectiveHUD"));
    if (sky::Transform* hero = level.Player.get()) showWith(cs, &hero->entity());
    // Over once: the scene goes off (its remaining timers with it) and the mission is briefed.
    sky::Ref<Entity> self(&e);
    cs.CutSceneOverEvent.bindFunction([self] {
        if (Entity* scene = self.get()) scene->setActive(false);
    });
    cs.CutSceneOverEvent.bind(gm, &GameManager::ShowObjective);
    level.cutsceneList.emplace_back(&e);
    overlay.skip->onClick.bind(level, &Level::skipCutscene);
}

} // namespace

void addLevelCutScenes(Scene& scene, const std::vector<Level*>& levels, GameManager& gm, Entity* playerControls) {
    const std::vector<std::vector<Shot>> plans = openings();
    const Overlay overlay = buildOverlay(scene);
    Entity& rig = buildRig(scene, plans);
    size_t opened = 0;
    for (size_t i = 0; i < levels.size() && i < plans.size(); ++i) {
        if (!levels[i]) continue;
        buildOpening(scene, *levels[i], plans[i], overlay, rig, gm, playerControls);
        ++opened;
    }
    // The cut scene's end brings the objective dialog; a level without one keeps it at the start.
    gm.ShowObjectiveOnStart = opened < levels.size();
}

} // namespace content
