/*
 * Runs the shots as a chain of timers: StartSceneState switches on a shot's camera and starts its
 * action and completion routines; when the completion timer runs out, EndSceneState closes the
 * shot and StateCompletd starts the next one or calls FinishCutScene. StateIndex is the place in
 * that chain, while currentState is the shot last started. Subtitles type in a routine of their
 * own, which does not hold the shot up.
 */
#include "frontend/CutSceneManager.h"

#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "state/GameConstants.h"

SKY_METHODS(CutSceneManager) {
    m.add("StartCutScene", &CutSceneManager::StartCutScene);
    m.add("FinishCutScene", &CutSceneManager::FinishCutScene);
    m.add("StartSceneState", &CutSceneManager::StartSceneState);
    m.add("EndSceneState", &CutSceneManager::EndSceneState);
    m.add("StateCompletd", &CutSceneManager::StateCompletd);
}

void CutSceneManager::awake() {
    *TypeSound = entity().getComponent<sky::SoundSource>();
    if (!PlayOnStart) return;
    if (!PlayOnlyOnce) {
        StartCutScene();
        return;
    }
    auto& prefs = sky::engine().prefs();
    if (prefs.getInt(GameConstants::CutscenePref, 0) != 0) {
        // Listeners still get the over-event when the scene is skipped, so whatever waits for it
        // goes ahead.
        CutSceneOverEvent.raise();
        entity().setActive(false);
        return;
    }
    StartCutScene();
    // Stored once playback has begun, not when it ends, so a cut scene broken off midway counts as
    // seen.
    prefs.setInt(GameConstants::CutscenePref, 1);
}

void CutSceneManager::show(const sky::Ref<sky::Entity>& e, bool on) const {
    if (sky::Entity* target = e.get()) target->setActive(on);
}

void CutSceneManager::clearText() {
    if (sky::UiText* text = CutSceneText.get()) text->setText("");
}

CutSceneState* CutSceneManager::current() {
    const int i = *currentState;
    // Covers the initial -1 as well as an empty list; callers must expect null.
    if (i < 0 || i >= static_cast<int>(SceneStates.size())) return nullptr;
    return &SceneStates[static_cast<size_t>(i)];
}

void CutSceneManager::StartCutScene() {
    show(PlayerControlls, false);
    show(CutSceneUI, true);
    show(CutSceneCamera, true);
    if (*StateIndex < 0 || *StateIndex >= static_cast<int>(SceneStates.size())) {
        // Nothing to play: hand play back rather than leave the hero without controls.
        sky::log::warn("CutSceneManager \"" + entity().name + "\": no shot " + std::to_string(*StateIndex) + " to play");
        FinishCutScene();
        return;
    }
    StartSceneState(*StateIndex);
}

void CutSceneManager::StartSceneState(int s) {
    // Checked before any routine is stopped, so a bad index leaves the running shot untouched.
    if (s < 0 || s >= static_cast<int>(SceneStates.size())) {
        sky::log::warn("CutSceneManager \"" + entity().name + "\": no shot " + std::to_string(s));
        return;
    }
    // Shots never overlap: a start while one runs (the console, a second StartCutScene) takes over
    // its timers rather than letting two chains advance.
    stopRoutine(*action_);
    stopRoutine(*completion_);
    CutSceneState& shot = SceneStates[static_cast<size_t>(s)];
    show(shot.vCam, true);
    shot.OnStart.raise();
    *currentState = s;
    if (!shot.texts.empty()) {
        // Two typing routines would write to the same text; a shot without lines leaves the
        // earlier one running.
        stopRoutine(*subtitles_);
        *subtitles_ = startRoutine(Subtitles(shot.texts));
    }
    *action_ = startRoutine(ActionTimer(s, shot.DoSomeThingAfter));
    // A shot that ends before its action never fires it: the end cancels the timer.
    *completion_ = startRoutine(CompletionTimer(shot.StateTime));
}

sky::Routine CutSceneManager::ActionTimer(int shot, float after) {
    co_await sky::wait::seconds(after);
    // Fires only if its own shot is still the current one.
    if (*currentState == shot) SceneStates[static_cast<size_t>(shot)].DoSomeThing.raise();
}

sky::Routine CutSceneManager::CompletionTimer(float after) {
    co_await sky::wait::seconds(after);
    // The order matters: StateCompletd may move currentState on, and EndSceneState must close the
    // old shot before that.
    EndSceneState();
    StateCompletd();
}

void CutSceneManager::EndSceneState() {
    CutSceneState* shot = current();
    if (!shot) return;
    stopRoutine(*action_);
    show(shot->vCam, false);
    shot->OnEnd.raise();
}

void CutSceneManager::StateCompletd() {
    *StateIndex += 1;
    // With three shots, finishing the last takes StateIndex from 2 to 3, which is out of range and
    // ends the scene.
    if (*StateIndex < static_cast<int>(SceneStates.size())) {
        StartSceneState(*StateIndex);
    } else if (!*completed) {
        FinishCutScene();
        *completed = true;
    }
}

// The lines are taken by value because a coroutine outlives the call that starts it and needs its
// own copy.
sky::Routine CutSceneManager::Subtitles(std::vector<StateText> lines) {
    sky::log::detail("Text Cleared At Start ");
    clearText();
    for (const StateText& line : lines) {
        if (sky::SoundSource* s = TypeSound->get()) s->play();
        co_await sky::wait::seconds(line.TimeBeforeShow);
        // Letters fall due every kLetterDelay from the first, so a frame longer than the delay
        // does not slow the line down.
        const double begun = sky::clock().time();
        std::string shown;
        for (size_t i = 0; i < line.sText.size(); ++i) {
            shown += line.sText[i];
            if (sky::UiText* text = CutSceneText.get()) text->setText(shown);
            // After a skip the loop no longer waits, so the rest of the line is filled in and
            // cleared in one go.
            if (*isSkipped) continue;
            // If the wait after the first letter really lasts 0.1 s, the next two are overdue
            // (0.06, 0.09) and appear at once with the fourth, which then waits 0.02 s for its due
            // time of 0.12.
            const double wait = begun + kLetterDelay * static_cast<double>(i + 1) - sky::clock().time();
            if (wait > 0) co_await sky::wait::seconds(wait);
        }
        if (sky::SoundSource* s = TypeSound->get()) s->stop();
        if (!*isSkipped) co_await sky::wait::seconds(line.TimeToShow);
        sky::log::detail("Text Cleared AT End");
        clearText();
    }
}

void CutSceneManager::FinishCutScene() {
    show(PlayerControlls, true);
    show(CutSceneUI, false);
    show(CutSceneCamera, false);
    clearText();
    *isSkipped = true;
    // Raised last, so listeners find the controls back on and the overlay and camera off.
    CutSceneOverEvent.raise();
}
