/*
 * Builds the current level's briefing and progress display on the player's HUD: typed sentences, a
 * kill line and short notes. addLevelObjectives picks the level by LEVELNO and builds the widgets;
 * from then on events drive them, with the level's kill callback feeding the kill line and the
 * notes, and the start button or the tutorial's end starting the sentences. The quotas and
 * checkpoints are read while building, so the level must be filled in first, and the start dialog
 * and tutorial must already be in the scene.
 */
#include "content/LevelObjectives.h"

#include <algorithm>
#include <string>
#include <vector>

#include "frontend/TUTManager.h"
#include "level/Level.h"
#include "level/LevelObjective.h"
#include "level/Level_CheckPoint.h"
#include "level/MSG.h"
#include "level/ObjectiveText.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundSource.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UiTheme.h"
#include "state/GameConstants.h"

namespace content {

namespace {

using sky::Color;
using sky::Entity;
using sky::Scene;
using sky::UiBuilder;

// Only exactly 1 takes the singular: 1 gives "1 thug", while 0 and 3 give "0 thugs" and "3 thugs".
std::string count(int n, const std::string& one, const std::string& many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The sentences of each level, indexed like LEVELNO, with the level's own quotas in them.
std::vector<std::string> sentences(int index, const Level& level) {
    // Copied into the text now; a quota changed later would not show in the sentences.
    const int kills = level.MaxKills;
    const int arrests = level.MaxArrests;
    switch (index) {
    case 0: return {"Follow the yellow arrow through the streets.", "Beat every brawler who stands in your way.",
                    "Take down " + count(kills, "thug", "thugs") + " at the corner."};
    case 1: return {"The robbers run the moment they see you.", "Shoot a web to stop one in his tracks.",
                    "Arrest " + count(arrests, "robber", "robbers") + " before they get away."};
    case 2: return {"Gunmen fire from cover: keep moving.", "Take down " + count(kills, "gunman", "gunmen") + ".",
                    "Catch " + count(arrests, "runner", "runners") + " before the getaway boat."};
    case 3: return {"Zip and climb from roof to roof.", "Reach " + count(static_cast<int>(level.LevelCheckPoint.size()), "marker", "markers") +
                                                            " before the clock runs out.",
                    "Keep away from the infected."};
    case 4: return {"The harbour water is at your back.", "Webs only stun a boss: beat them with your fists.",
                    "Dodge the bosses' attacks when the prompt shows.",
                    "Take down all " + std::to_string(kills) + ", bosses and brute too, to end this."};
    // An index past the five written levels gets no sentences, so a new level needs a case here.
    default: return {};
    }
}

// Panel with the typed sentence and its button; the typing sound rides on the line.
LevelObjective& buildObjectivePanel(Scene& scene, Entity& hud, const std::vector<std::string>& lines) {
    const sky::UiTheme& theme = sky::UiTheme::current();
    // Clear of the kill line on the left and the HUD buttons on the right.
    auto& panel = UiBuilder::panel(hud, "ObjectivePanel", {0, 0}, {640, 70});
    // Replaces the placeholder position given to the builder with one measured from the top centre
    // of the HUD.
    panel.entity().getComponent<sky::UiRect>()->pin({0.5f, 1}, {0, -190}, {640, 70});
    auto& line = UiBuilder::text(panel.entity(), "ObjectiveLine", {-45, 0}, {530, 60}, "", theme.type.small + 2);
    line.alignment = sky::TextAlignment::MiddleLeft;
    line.raycastTarget = false;
    auto& typing = line.entity().addComponent<sky::SoundSource>();
    typing.clip = sky::SoundClip::make("ObjectiveTyping", 0.05f);
    sky::UiButton& ok = UiBuilder::button(panel.entity(), "ObjectiveOK", {270, 0}, {80, 50}, "OK");
    // The handler outlives this function, so it holds a Ref and checks it on each click instead of
    // keeping a raw pointer to the panel.
    sky::Ref<Entity> shown(&panel.entity());
    ok.onClick.bindFunction([shown] {
        if (Entity* p = shown.get()) p->setActive(false);
    });
    panel.entity().setActive(false);

    // Off the HUD, so hiding the controls (a dialog) does not end its typing.
    Entity& host = scene.createEntity("LevelObjective");
    auto& objective = host.addComponent<LevelObjective>();
    // OnEvent leaves the start to a call of ShowCurrentObjective, which briefAfterStart wires up;
    // without that wiring nothing here asks for the sentences.
    objective.DisplayOn = LevelObjective::D_On::OnEvent;
    objective.DisplayType = LevelObjective::D_Type::Auto;
    objective.WaitBeforeDisplay = 2;
    objective.Objectives = lines;
    objective.Objective = &panel.entity();
    objective.ObjectiveText = &line;
    return objective;
}

Entity& buildKillLine(Entity& hud, Level& level) {
    const sky::UiTheme& theme = sky::UiTheme::current();
    // On the left edge, under the rage bar of the top left corner.
    Entity& root = UiBuilder::panel(hud, "KillLine", {0, 0}, {260, 76}).entity();
    root.getComponent<sky::UiRect>()->pin({0, 1}, {20, -165}, {260, 76});
    // The opening text comes from the same ObjectiveText::killLine formatter, given the full
    // quota, so the line reads properly before the first kill.
    auto& text = UiBuilder::text(root, "KillText", {0, 12}, {240, 36}, ObjectiveText::killLine(static_cast<float>(level.MaxKills)),
                                 theme.type.small + 4);
    text.bold = true;
    text.raycastTarget = false;
    text.color = theme.palette.warning;
    auto& track = UiBuilder::image(root, "KillBar", {0, -20}, {220, 14}, theme.palette.panelRaised);
    track.raycastTarget = false;
    // The zero size is a placeholder: the fill is stretched over the track below, and being of the
    // Filled kind it shows progress by its filled part.
    auto& fill = UiBuilder::image(track.entity(), "Fill", {0, 0}, {0, 0}, theme.palette.warning);
    fill.raycastTarget = false;
    fill.kind = sky::ImageKind::Filled;
    fill.entity().getComponent<sky::UiRect>()->stretchToParent();
    auto& bar = track.entity().addComponent<sky::UiSlider>();
    bar.fillImage = sky::Ref<sky::UiImage>(&fill);
    // A display, not a control.
    bar.setInteractable(false);
    // Starts the bar empty without raising a change event.
    bar.setValueWithoutNotify(0);
    auto& line = text.entity().addComponent<ObjectiveText>();
    line.totalEnemies = static_cast<float>(level.MaxKills);
    line.slider = &bar;
    // The notes listen to this same callback, so each kill both updates the line and pops a note.
    level.KillCountCallBack.bind(line, &ObjectiveText::EnemyDeath);
    return root;
}

// A short note that hides itself: "Thug down!" and checkpoints reached.
void buildNotes(Entity& hud, Level& level) {
    auto& panel = UiBuilder::panel(hud, "MSGPanel", {0, 0}, {360, 56});
    panel.entity().getComponent<sky::UiRect>()->pin({0.5f, 1}, {0, -270}, {360, 56});
    auto& text = UiBuilder::text(panel.entity(), "MSGText", {0, 0}, {340, 50}, "", sky::UiTheme::current().type.small + 2);
    text.alignment = sky::TextAlignment::MiddleCenter;
    text.raycastTarget = false;
    panel.entity().addComponent<MSG>();
    panel.entity().setActive(false);
    sky::Ref<Entity> note(&panel.entity());
    sky::Ref<sky::UiText> words(&text);
    // Captures the two Refs by value, and each listener below takes its own copy of the lambda, so
    // nothing points back into this function's locals once it returns.
    auto say = [note, words](std::string what) {
        if (sky::UiText* t = words.get()) t->setText(std::move(what));
        if (Entity* n = note.get()) {
            // Off first, so a second note in a row shows its full four seconds.
            n->setActive(false);
            n->setActive(true);
        }
    };
    // The same condition decides whether the kill line exists, so a level without a kill quota
    // gets neither.
    if (level.MaxKills > 0) level.KillCountCallBack.bindFunction([say] { say("Thug down!"); });
    // Counts every entry, including those skipped below for having no Level_CheckPoint, so the
    // numbers follow the list: with three entries and the second skipped, the notes read "1 of 3"
    // and "3 of 3".
    const int total = static_cast<int>(level.LevelCheckPoint.size());
    for (int i = 0; i < total; ++i) {
        Entity* cp = level.LevelCheckPoint[static_cast<size_t>(i)].get();
        auto* checkPoint = cp ? cp->getComponent<Level_CheckPoint>() : nullptr;
        if (!checkPoint) continue;
        const std::string what = "Checkpoint " + std::to_string(i + 1) + " of " + std::to_string(total) + " reached";
        checkPoint->OnCheckPointComplete.bindFunction([say, what] { say(what); });
    }
}

// The sentences start when the player does, or, on a first run's tutorial (which START begins
// first), once it is done: its messages take the top of the screen meanwhile, the kill line too.
void briefAfterStart(Scene& scene, LevelObjective& objective, Entity* killLine) {
    Entity* start = scene.findAny("ObjectiveDLG/StartButton");
    auto* button = start ? start->getComponent<sky::UiButton>() : nullptr;
    // Both ways of starting the sentences are bound below this point, so without the start button
    // neither is wired.
    if (!button) return;
    sky::Ref<LevelObjective> brief(&objective);
    sky::Ref<Entity> line(killLine);
    Entity* tutorialCanvas = scene.findAny("Tutorial");
    TUTManager* tutorial = tutorialCanvas ? tutorialCanvas->getComponent<TUTManager>() : nullptr;
    sky::Ref<TUTManager> lesson(tutorial);
    button->onClick.bindFunction([brief, line, lesson] {
        TUTManager* tut = lesson.get();
        // Read at the click, not while building, because START itself sets the tutorial going.
        // This handler must therefore run after the one that does so; otherwise the sentences
        // would start under the tutorial's messages.
        if (tut && *tut->TUTActive) {
            if (Entity* l = line.get()) l->setActive(false);
            return;
        }
        if (LevelObjective* o = brief.get()) o->ShowCurrentObjective();
    });
    if (TUTManager* tut = tutorial) {
        // Takes over from the early return above: when the tutorial ends, the sentences start and
        // the hidden kill line comes back. A level without a kill line leaves the Ref empty, and
        // the check skips it.
        tut->TUTCompletionEvent.bind(objective, &LevelObjective::ShowCurrentObjective);
        tut->TUTCompletionEvent.bindFunction([line] {
            if (Entity* l = line.get()) l->setActive(true);
        });
    }
}

} // namespace

void addLevelObjectives(Scene& scene, const std::vector<Level*>& levels, Entity* playerControls) {
    // The empty case has to leave before the clamp below, whose upper bound would be -1 and so
    // under its lower one.
    if (!playerControls || levels.empty()) {
        sky::log::warn("LevelObjectives: no controls or no levels to brief");
        return;
    }
    // An out-of-range LEVELNO falls to the nearest level: with five levels, 7 becomes 4 and -1
    // becomes 0.
    const int index = std::clamp(GameConstants::LEVELNO, 0, static_cast<int>(levels.size()) - 1);
    Level* level = levels[static_cast<size_t>(index)];
    if (!level) return;
    LevelObjective& objective = buildObjectivePanel(scene, *playerControls, sentences(index, *level));
    // Null when the level has no kill quota; briefAfterStart accepts that.
    Entity* killLine = level->MaxKills > 0 ? &buildKillLine(*playerControls, *level) : nullptr;
    buildNotes(*playerControls, *level);
    briefAfterStart(scene, objective, killLine);
}

} // namespace content
