#pragma once
#include <vector>

#include "frontend/CutSceneState.h"
#include "platform/Behaviour.h"
#include "platform/Entity.h"
#include "platform/Fresh.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/SceneEvent.h"
#include "platform/audio/SoundSource.h"
#include "platform/ui/UiText.h"

// Plays a list of shots, each with its own camera, timing and subtitle lines typed letter by
// letter with a typing sound; hands the hero's controls back at the end and raises
// CutSceneOverEvent. A play-once cut scene is skipped, over-event and all, once the shared
// "Cutscene" key is set.
class CutSceneManager : public sky::Behaviour {
    SKY_COMPONENT(CutSceneManager, sky::Behaviour)
public:
    // Seconds between two typed letters.
    static constexpr float kLetterDelay = 0.03f;

    bool PlayOnStart = true;
    bool PlayOnlyOnce = false;
    sky::Ref<sky::Entity> PlayerControlls;
    // The overlay: subtitle bar and skip button.
    sky::Ref<sky::Entity> CutSceneUI;
    sky::Ref<sky::Entity> CutSceneCamera;
    sky::Ref<sky::UiText> CutSceneText;
    std::vector<CutSceneState> SceneStates;
    sky::SceneEvent CutSceneOverEvent;
    sky::Fresh<bool> completed;
    sky::Fresh<int> StateIndex;
    sky::Fresh<sky::Ref<sky::SoundSource>> TypeSound;
    // Index into SceneStates of the current shot; -1 before the first.
    sky::Fresh<int> currentState{-1};
    sky::Fresh<bool> isSkipped;

    void StartCutScene();
    void FinishCutScene();
    void StartSceneState(int s);
    void EndSceneState();
    void StateCompletd();

    // The shot being played, if any.
    CutSceneState* current();
    bool subtitlesRunning() const { return subtitles_->running(); }

    void awake() override;

private:
    sky::Routine Subtitles(std::vector<StateText> lines);
    sky::Routine ActionTimer(int shot, float after);
    sky::Routine CompletionTimer(float after);
    void show(const sky::Ref<sky::Entity>& e, bool on) const;
    void clearText();

    sky::Fresh<sky::RoutineHandle> subtitles_;
    sky::Fresh<sky::RoutineHandle> action_;
    sky::Fresh<sky::RoutineHandle> completion_;
};
