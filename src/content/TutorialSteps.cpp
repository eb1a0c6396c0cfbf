#include "content/TutorialSteps.h"

#include <memory>
#include <string>
#include <vector>

#include "content/GameLayers.h"
#include "content/ParticleLook.h"
#include "effects/TempActive.h"
#include "frontend/TUTManager.h"
#include "frontend/TUTTrigger.h"
#include "hero/CombatArea.h"
#include "hero/ZazavoUIManager.h"
#include "platform/Engine.h"
#include "platform/Entity.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderMaterial.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UiTheme.h"
#include "state/GameConstants.h"

namespace content {

namespace {

using sky::Color;
using sky::Entity;
using sky::Ref;
using sky::Scene;
using sky::UiBuilder;
using sky::Vec3;

// Behind the level's start, away from the street's brawlers: the ring off to the left, and the
// wall between it and the start, off the way there. It is climbed facing the street, so the swing
// from its top heads back over the start.
constexpr Vec3 kRingOffset{-3, 0, -12};
constexpr Vec3 kWallOffset{-8, 2, -7};
constexpr Vec3 kWallSize{8, 4, 3};

Entity* hudPart(Scene& scene, const std::string& path) {
    Entity* e = scene.findAny(path);
    if (!e) sky::log::warn("tutorial: no HUD control \"" + path + "\"; its step shows nothing");
    return e;
}

void setShown(const Ref<Entity>& e, bool shown) {
    if (Entity* x = e.get()) x->setActive(shown);
}

// What the tutorial holds back while it runs and gives back when it is done: the level's combat
// areas (inside one the HUD would switch to its fight layout every physics step) and the movement
// buttons a step has not revealed yet.
struct TutorialStage {
    std::vector<Ref<Entity>> combatAreas;
    std::vector<Ref<Entity>> movementButtons;

    void hold(Scene& scene) {
        for (CombatArea* area : scene.findObjectsOfType<CombatArea>()) combatAreas.emplace_back(&area->entity());
        for (const auto& area : combatAreas) setShown(area, false);
        ZazavoUIManager* hud = ZazavoUIManager::instance;
        if (!hud) return;
        // The areas leave combat mode alone while the tutorial runs: leave it here.
        if (hud->Combat_Mode) hud->CombatMode(false, false);
        setShown(hud->Combat1, false);
        for (const auto& button : movementButtons) setShown(button, false);
    }
    void release() {
        for (const auto& area : combatAreas) setShown(area, true);
    }
};

Entity& ring(Scene& scene, Entity& area, const Vec3& at) {
    Entity& marker = scene.createEntity("TutorialMarker", &area.transform());
    marker.transform().setPosition(at);
    auto look = std::make_shared<sky::RenderMaterial>("TutorialMarker", "Transparent");
    look->setColor(Color{0.0f, 0.85f, 0.9f, 0.45f});
    Entity& disc = scene.createEntity("Ring", &marker.transform());
    disc.transform().setLocalPosition({0, 0.05f, 0});
    disc.transform().setLocalScale({2.6f, 0.05f, 2.6f});
    disc.addComponent<sky::MeshDrawer>(sky::MeshKind::Cylinder, look);
    Entity& glow = scene.createEntity("Glow", &marker.transform());
    glow.transform().setLocalEulerAngles({-90, 0, 0});
    addParticles(glow, {.gravity = -1, .spreadAngle = 15, .color = Color{0.3f, 1, 1, 1}});
    Entity& trigger = scene.createEntity("Trigger", &marker.transform());
    trigger.layer = sky::Layers::kSensor;
    trigger.addComponent<sky::BoxCollider>(Vec3(3, 3, 3), Vec3(0, 1.5f, 0)).setTrigger(true);
    trigger.addComponent<TUTTrigger>();
    marker.setActive(false);
    return marker;
}

// A low brick wall; its faces look along z (climbs hold to walls along z).
void wall(Scene& scene, Entity& area, const Vec3& centre) {
    Entity& e = scene.createEntity("TutorialWall", &area.transform());
    e.layer = climbableLayer();
    e.transform().setPosition(centre);
    e.transform().setLocalScale(kWallSize);
    auto look = std::make_shared<sky::RenderMaterial>("TutorialWall");
    look->setColor(Color{0.72f, 0.42f, 0.32f, 1});
    look->setMainTexture("brick");
    look->setMainTextureScale({kWallSize.x / 3, kWallSize.y / 3});
    e.addComponent<sky::MeshDrawer>(sky::MeshKind::Box, look);
    e.addComponent<sky::BoxCollider>(Vec3(1));
}

struct TutorialUi {
    Entity* canvas;
    Entity* msg;
    sky::UiText* text;
    Entity* hint;
    Entity* done;
};

// The message panel across the top (the objective arrow's place, hidden meanwhile), and the
// closing word that switches itself off.
TutorialUi tutorialUi(Scene& scene) {
    const sky::UiTheme& theme = sky::UiTheme::current();
    Entity& canvas = UiBuilder::canvas(scene, "Tutorial", 5);
    auto& panel = UiBuilder::panel(canvas, "MSG", {0, 0}, {820, 120});
    panel.raycastTarget = false;
    panel.entity().getComponent<sky::UiRect>()->pin({0.5f, 1}, {0, -90}, {820, 120});
    auto& text = UiBuilder::text(panel.entity(), "MSG_Txt", {0, 0}, {780, 110}, "", theme.type.body);
    text.raycastTarget = false;
    text.bold = true;
    panel.entity().setActive(false);

    // Under it while a step waits for its continue condition, once the message has gone.
    auto& hint = UiBuilder::panel(canvas, "Hint", {0, 0}, {640, 64});
    hint.raycastTarget = false;
    hint.entity().getComponent<sky::UiRect>()->pin({0.5f, 1}, {0, -90}, {640, 64});
    auto& hintText = UiBuilder::text(hint.entity(), "HintText", {0, 0}, {620, 60}, "", theme.type.small + 4);
    hintText.raycastTarget = false;
    hintText.color = theme.palette.accent;
    hint.entity().setActive(false);

    auto& done = UiBuilder::panel(canvas, "TutorialDone", {0, 120}, {640, 110});
    done.raycastTarget = false;
    auto& word = UiBuilder::text(done.entity(), "DoneText", {0, 0}, {600, 100},
                                 "TUTORIAL COMPLETE\nFollow the arrow and take down the thugs!", theme.type.body);
    word.raycastTarget = false;
    word.color = theme.palette.accent;
    done.entity().addComponent<TempActive>();
    done.entity().setActive(false);
    return {&canvas, &panel.entity(), &text, &hint.entity(), &done.entity()};
}

TutElement step(Entity* control, std::string message, float waitAtStart, bool pause, bool autoContinue) {
    TutElement e;
    e.UIElement = control;
    e.MSGText = std::move(message);
    e.waitAtStart = waitAtStart;
    e.waitForMSG = 0.4f;
    e.Pause = pause;
    e.AutoContinue = autoContinue;
    return e;
}

Vec3 levelStart(Scene& scene) {
    Entity* spawn = scene.findAny("GameLevels/Level1/SpawnPoint");
    return spawn ? spawn->transform().position() : Vec3(0);
}

// What still stands between a step's action and the next step, shown once its message has gone,
// and taken down as the next step starts.
void hintUntilItGoesOn(TUTManager& tut, Entity& hint, std::string words) {
    const size_t index = tut.UIElements.size() - 1;
    Ref<TUTManager> manager(&tut);
    Ref<Entity> panel(&hint);
    tut.UIElements.back().OnComplete.bindFunction([manager, panel, index, words] {
        TUTManager* t = manager.get();
        Entity* p = panel.get();
        if (!t || !p || t->UIElements[index].AutoContinue) return;
        if (auto* text = p->transform().find("HintText")) text->entity().getComponent<sky::UiText>()->setText(words);
        p->setActive(true);
    });
}

void addSteps(Scene& scene, TUTManager& tut, Entity* marker, Entity& hint, const std::shared_ptr<TutorialStage>& stage) {
    // The fight steps show the HUD's combat group themselves: the areas that would are held back.
    Entity* hudEntity = scene.findAny("PlayerControls/HUD");
    ZazavoUIManager* hud = hudEntity ? hudEntity->getComponent<ZazavoUIManager>() : nullptr;
    Ref<Entity> fight(hud ? hud->Combat1.get() : nullptr);
    Ref<Entity> ringRef(marker);
    sky::Scene* s = &scene;

    TutElement look = step(hudPart(scene, "HUD/CameraTouchArea"),
                           "Drag across the right of the screen to look around.\nFind the glowing ring behind you.", 0,
                           false, true);
    look.OnStart.bindFunction([stage, s, ringRef] {
        stage->hold(*s);
        setShown(ringRef, true);
    });
    tut.UIElements.push_back(std::move(look));
    tut.UIElements.push_back(step(hudPart(scene, "HUD/MoveStick"), "Push the stick to walk into the glowing ring.", 0.5f,
                                  false, false));
    hintUntilItGoesOn(tut, hint, "Walk into the glowing ring.");
    tut.UIElements.push_back(step(hudPart(scene, "HUD/Jump"), "Tap JUMP to leap.", 0.5f, true, true));
    tut.UIElements.push_back(step(hudPart(scene, "HUD/Climb"),
                                  "Walk back to the brick wall and tap CLIMB.\nPush the stick up to climb over the top.", 1,
                                  false, false));
    hintUntilItGoesOn(tut, hint, "Push the stick up to climb over the top.");
    TutElement hit = step(hudPart(scene, "MeleeControls/ActionButton"),
                          "Tap HIT to punch.\nKeep tapping for a combo of blows.", 3, true, true);
    hit.OnStart.bindFunction([fight] { setShown(fight, true); });
    tut.UIElements.push_back(std::move(hit));
    tut.UIElements.push_back(step(hudPart(scene, "MeleeControls/Attack1"), "Tap JAB for a quick blow.", 1, false, true));
    TutElement swing = step(hudPart(scene, "HUD/Swing"), "Tap SWING to swing away on a web.", 1, false, true);
    swing.OnStart.bindFunction([fight] { setShown(fight, false); });
    tut.UIElements.push_back(std::move(swing));
}

} // namespace

void addTutorial(Scene& scene) {
    // The tutorial teaches on the first level only.
    if (GameConstants::LEVELNO != 0) return;
    // The ring and the wall stand only where the lesson is still to come: behind the start they
    // would be in a returning player's way.
    Entity* marker = nullptr;
    if (!sky::engine().prefs().hasKey(GameConstants::TutorialDonePref)) {
        const Vec3 start = levelStart(scene);
        Entity& area = scene.createEntity("TutorialArea");
        marker = &ring(scene, area, start + kRingOffset);
        wall(scene, area, start + kWallOffset);
    }

    const TutorialUi ui = tutorialUi(scene);
    auto& tut = ui.canvas->addComponent<TUTManager>();
    tut.MSG = ui.msg;
    tut.MSG_Txt = ui.text;
    tut.TouchArea = scene.findAny("HUD/CameraTouchArea");
    tut.JoyStick = scene.findAny("HUD/MoveStick");
    for (const char* hidden : {"ObjectiveHUD/Navigator", "HUD/RageBar"})
        if (Entity* e = scene.findAny(hidden)) tut.hideUI.emplace_back(e);

    auto stage = std::make_shared<TutorialStage>();
    for (const char* button : {"HUD/WebShoot", "HUD/Climb", "HUD/Jump", "HUD/Swing"})
        if (Entity* e = scene.findAny(button)) stage->movementButtons.emplace_back(e);
    addSteps(scene, tut, marker, *ui.hint, stage);
    Ref<Entity> hint(ui.hint);
    for (TutElement& e : tut.UIElements) e.OnStart.bindFunction([hint] { setShown(hint, false); });

    std::vector<Ref<Entity>> restore = tut.hideUI;
    Ref<Entity> done(ui.done);
    tut.TUTCompletionEvent.bindFunction([stage, restore, done, hint] {
        stage->release();
        setShown(hint, false);
        for (const auto& e : restore) setShown(e, true);
        setShown(done, true);
    });
    // After the objective dialog (and the opening cut scene before it): START begins the lesson.
    if (Entity* startButton = scene.findAny("ObjectiveDLG/StartButton"))
        if (auto* button = startButton->getComponent<sky::UiButton>()) button->onClick.bind(tut, &TUTManager::StartTUT);
}

} // namespace content
