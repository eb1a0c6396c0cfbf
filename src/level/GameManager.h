#pragma once
#include <string>

#include "level/LevelEnums.h"
#include "platform/Behaviour.h"
#include "platform/Entity.h"
#include "platform/Fresh.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/SceneEvent.h"
#include "platform/audio/SoundSource.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace sky {
class AdService;
}

enum class FadeType : int { Auto = 0, In = 1, Out = 2 };

// Everything around play in the gameplay scene: the objective dialog that holds the game frozen
// until the player starts, pause, restart, home and next, the complete and fail sequences with their
// dialogs, one revive per level paid by a rewarded video, interstitials, the rate prompt, the fade
// and muting. Play is frozen with time scale 0.
class GameManager : public sky::Behaviour {
    SKY_COMPONENT(GameManager, sky::Behaviour)
public:
    static inline GameManager* instance = nullptr;

    sky::Ref<sky::Entity> PlayerControls;
    sky::Ref<sky::Entity> ObjectiveDLG;
    sky::Ref<sky::Entity> PauseDLG;
    sky::Ref<sky::Entity> LevelCompleteDLG;
    sky::Ref<sky::Entity> LevelFailDLG;
    sky::Ref<sky::Entity> RateUSDLG;
    sky::Ref<sky::Entity> RevivePanel;
    sky::Ref<sky::Entity> MiniMap;
    sky::Ref<sky::Entity> Loading;
    // Inside the level-complete dialog; hidden on the last level.
    sky::Ref<sky::Entity> NextButton;
    sky::Ref<sky::UiImage> FadePanel;
    // The objective line; its entity's sound source plays the typing sound.
    sky::Ref<sky::UiText> ObjectiveText;
    // Seconds of scaled time between a failure and the revive offer.
    float WaitBeforeLF = 2;
    // Seconds of scaled time between completion and the complete dialog.
    float WaitBeforeLC = 2;
    // A copy has not started, revived or subscribed to anything.
    sky::Fresh<bool> revived;
    // The combo screen was opened from play and has frozen the game.
    sky::Fresh<bool> directGameply;
    sky::Fresh<sky::Ref<sky::SoundSource>> GamePlaySound;
    FailReason DefaultFailReason = FailReason::Death;
    sky::Ref<sky::SoundSource> ButtonClickAudioSource;
    // Raised after a revive, so the level can give back what the failure took (a countdown that
    // ran out starts again).
    sky::SceneEvent ReviveCallBack;
    // Whether the scene start shows the objective dialog. A scene whose level opens with a cut
    // scene clears it and binds the cut scene's over-event to ShowObjective instead, so the shots
    // play in running time and the dialog follows them.
    bool ShowObjectiveOnStart = true;

    void StartGame();
    void HideObjective();
    // Freezes play behind the objective dialog (with the controls hidden), as the scene start does.
    // Ignored once play has started: a late cut-scene end must not freeze a running level.
    void ShowObjective();
    void SetObjectiveString(std::string obj);
    void Pause();
    void Resume();
    void Restart();
    void Home();
    void Next();
    void RateUs();
    void RateUsLater();
    void ComboScreenPress();
    void LevelCompleted();
    void LevelFailed();
    void LevelFailReciever(FailReason val);
    void ShowRewaredVideo();
    void DontRevive();
    // Runs the fade over twice `duration`.
    void Fade(float duration, FadeType fadeType);
    void Fade(float duration);
    void MuteAllAudio();
    void UnMuteAllAudio();
    void HideControlls();
    void ShowControlls();
    void ClearCanvas();
    // The ad service's rewarded video was watched to the end: the revive.
    void CompleteReward();

    // A revive offer is waiting to show or showing.
    bool reviveOfferOpen() const { return *reviveOffer_; }

    void onEnable() override;
    void start() override;
    void onDisable() override;
    void onDestroy() override;

private:
    sky::Routine ReviveOfferRoutine();
    sky::Routine FailedSequence(float wait);
    sky::Routine CompleteSequence(float wait);
    sky::Routine TypeObjective(std::string text);
    sky::Routine FadeRoutine(float duration, FadeType type);
    void ClickSound();
    void PlayGameSound();
    void ReviveHero();
    void WithdrawReviveOffer();
    static void Show(const sky::Ref<sky::Entity>& e, bool on);

    sky::Fresh<bool> reviveOffer_;
    // This scene's START was pressed (the game-wide flag may still hold the last scene's).
    sky::Fresh<bool> played_;
    sky::Fresh<sky::RoutineHandle> offerRoutine_;
    sky::Fresh<sky::RoutineHandle> typingRoutine_;
    sky::Fresh<sky::RoutineHandle> fadeRoutine_;
    sky::Fresh<sky::AdService*> subscribedTo_;
    sky::Fresh<int> rewardSubscription_;
};
