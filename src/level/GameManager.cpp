/*
 * Takes the gameplay scene from its frozen start to the complete or fail dialog. The public
 * handlers change time scale, dialogs and audio at once and leave whatever must wait to routines.
 * `isGameOver` is the shared latch: the first completion or final failure sets it, and later
 * reports are dropped. A first failure only opens a revive offer, which is closed by
 * CompleteReward, DontRevive or a completion. Timed waits run on the scaled clock, so a path that
 * starts an ending sequence must undo the offer's freeze first.
 */
#include "level/GameManager.h"

#include <limits>
#include <string>

#include "platform/character/HeroController.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/audio/AudioSystem.h"
#include "platform/services/AdService.h"
#include "state/GameConstants.h"

namespace {
// Every in-level interstitial uses this placement, the revive's rewarded video the other.
constexpr int kInterstitialPlacement = 1;
constexpr int kRewardedPlacement = 2;
constexpr float kReviveHealth = 400;
// An index counted from 0, so there are five levels.
constexpr int kLastLevel = 4;
constexpr int kRatePromptEvery = 3;
} // namespace

SKY_METHODS(GameManager) {
    m.add("StartGame", &GameManager::StartGame);
    m.add("HideObjective", &GameManager::HideObjective);
    m.add("ShowObjective", &GameManager::ShowObjective);
    m.add("SetObjectiveString", &GameManager::SetObjectiveString);
    m.add("Pause", &GameManager::Pause);
    m.add("Resume", &GameManager::Resume);
    m.add("Restart", &GameManager::Restart);
    m.add("Home", &GameManager::Home);
    m.add("Next", &GameManager::Next);
    m.add("RateUs", &GameManager::RateUs);
    m.add("RateUsLater", &GameManager::RateUsLater);
    m.add("ComboScreenPress", &GameManager::ComboScreenPress);
    m.add("LevelCompleted", &GameManager::LevelCompleted);
    m.add("LevelFailed", &GameManager::LevelFailed);
    m.add("LevelFailReciever", &GameManager::LevelFailReciever);
    m.add("ShowRewaredVideo", &GameManager::ShowRewaredVideo);
    m.add("DontRevive", &GameManager::DontRevive);
    // The cast selects the one-argument Fade, which fades with FadeType::Auto.
    m.add("Fade", static_cast<void (GameManager::*)(float)>(&GameManager::Fade));
    m.add("MuteAllAudio", &GameManager::MuteAllAudio);
    m.add("UnMuteAllAudio", &GameManager::UnMuteAllAudio);
    m.add("HideControlls", &GameManager::HideControlls);
    m.add("ShowControlls", &GameManager::ShowControlls);
    m.add("ClearCanvas", &GameManager::ClearCanvas);
    m.add("CompleteReward", &GameManager::CompleteReward);
}

// ---- life ----

void GameManager::onEnable() {
    *subscribedTo_ = &sky::AdService::current();
    *rewardSubscription_ = (*subscribedTo_)->subscribeRewardedCompleted(*this, &GameManager::CompleteReward);
}

void GameManager::onDisable() {
    // Only the service it subscribed to; a replaced service took its handlers with it.
    if (*subscribedTo_ && *subscribedTo_ == &sky::AdService::current())
        (*subscribedTo_)->unsubscribeRewardedCompleted(*rewardSubscription_);
    *subscribedTo_ = nullptr;
}

void GameManager::onDestroy() {
    // Another manager may have taken `instance` over by now, so only the current holder clears it.
    if (instance == this) instance = nullptr;
}

void GameManager::start() {
    instance = this;
    *revived = false;
    *GamePlaySound = entity().getComponent<sky::SoundSource>();
    HideControlls();
    ClearCanvas();
    GameConstants::isGameOver = false;
    GameConstants::isGameStarted = false;
    if (ObjectiveDLG && ShowObjectiveOnStart) {
        sky::clock().setTimeScale(0);
        Show(ObjectiveDLG, true);
    }
}

// ---- helpers ----

void GameManager::Show(const sky::Ref<sky::Entity>& e, bool on) {
    // An empty reference is skipped, so a scene can go without any of these panels.
    if (sky::Entity* target = e.get()) target->setActive(on);
}

void GameManager::ClickSound() {
    if (sky::SoundSource* s = ButtonClickAudioSource.get()) s->play();
}

void GameManager::PlayGameSound() {
    sky::SoundSource* s = GamePlaySound->get();
    if (!s) return;
    // A paused track goes on where it stopped.
    if (s->isPaused()) s->unpause();
    else s->play();
}

// ---- buttons ----

void GameManager::StartGame() {
    sky::clock().setTimeScale(1);
    ClickSound();
    Show(MiniMap, true);
    // Level runs its countdown only while this flag is set, so no level time passes behind the
    // opening objective dialog.
    GameConstants::isGameStarted = true;
    *played_ = true;
    PlayGameSound();
    Show(ObjectiveDLG, false);
    ShowControlls();
}

void GameManager::HideObjective() { Show(ObjectiveDLG, false); }

void GameManager::ShowObjective() {
    if (!ObjectiveDLG || *played_) return;
    HideControlls();
    sky::clock().setTimeScale(0);
    Show(ObjectiveDLG, true);
}

void GameManager::SetObjectiveString(std::string obj) {
    sky::UiText* text = ObjectiveText.get();
    if (!text) return;
    // A new objective replaces one still being typed.
    stopRoutine(*typingRoutine_);
    // Objectives are typed out only once DemoPref is stored; until then the whole line appears at
    // once.
    if (sky::engine().prefs().hasKey(GameConstants::DemoPref)) *typingRoutine_ = startRoutine(TypeObjective(std::move(obj)));
    else text->setText(std::move(obj));
}

// Adds one char every two frames, so a line of 30 takes about 60. The text is taken by value
// because the routine goes on after its caller has returned.
sky::Routine GameManager::TypeObjective(std::string text) {
    sky::UiText* line = ObjectiveText.get();
    if (!line) co_return;
    line->setText("");
    std::string shown;
    for (char c : text) {
        sky::SoundSource* typing = line->entity().getComponent<sky::SoundSource>();
        // Started again only after it has run out, so that new letters do not keep cutting the
        // sound off.
        if (typing && !typing->isPlaying()) typing->play();
        shown += c;
        line->setText(shown);
        co_await sky::wait::endOfFrame();
        co_await sky::wait::endOfFrame();
        // Fetched anew after the waits, since the text may have gone while the routine was
        // suspended.
        line = ObjectiveText.get();
        if (!line) co_return;
    }
}

void GameManager::Pause() {
    ClickSound();
    MuteAllAudio();
    // Paused rather than stopped, because PlayGameSound tests isPaused to choose between going on
    // and starting over.
    if (sky::SoundSource* s = GamePlaySound->get()) s->pause();
    sky::clock().setTimeScale(0);
    Show(PauseDLG, true);
}

void GameManager::Resume() {
    // Comes before the click and the music, so that neither starts out muted.
    UnMuteAllAudio();
    ClickSound();
    PlayGameSound();
    ShowControlls();
    Show(MiniMap, true);
    Show(PauseDLG, false);
    sky::clock().setTimeScale(1);
}

void GameManager::Restart() {
    Show(Loading, true);
    ClickSound();
    // A restart from the pause dialog arrives here with time frozen, so the clock is set running
    // before the scene loads.
    sky::clock().setTimeScale(1);
    // The complete and fail sequences show an interstitial of their own, so leaving from their
    // dialogs does not ask for a second.
    if (!GameConstants::isGameOver) sky::AdService::current().showInterstitial(kInterstitialPlacement);
    if (GameConstants::DemoMissionPlaying) {
        // Storing the key here is what makes SetObjectiveString type its lines from then on.
        sky::engine().prefs().setInt(GameConstants::DemoPref, 1);
        GameConstants::DemoMissionPlaying = false;
    }
    sky::engine().loadScene("GamePlay");
}

void GameManager::Home() {
    Show(Loading, true);
    ClickSound();
    sky::clock().setTimeScale(1);
    if (!GameConstants::isGameOver) sky::AdService::current().showInterstitial(kInterstitialPlacement);
    sky::engine().loadScene("MainMenu");
}

void GameManager::Next() {
    ClickSound();
    Show(Loading, true);
    GameConstants::LEVELNO += 1;
    // From index 3 the player goes on to 4; from 4 the sum of 5 is brought back to 4, so the last
    // level repeats.
    if (GameConstants::LEVELNO > kLastLevel - 1) GameConstants::LEVELNO = kLastLevel;
    sky::engine().loadScene("GamePlay");
}

void GameManager::RateUs() {
    ClickSound();
    sky::AdService::current().rateUs();
    // CompleteSequence skips the prompt when it reads -1. RateUsLater stores nothing, so after it
    // the prompt can come back.
    sky::engine().prefs().setInt(GameConstants::RateUsPref, -1);
    sky::engine().prefs().flush();
    Show(RateUSDLG, false);
}

void GameManager::RateUsLater() {
    ClickSound();
    Show(RateUSDLG, false);
}

// The same freeze as Pause, but without the click or the pause dialog.
void GameManager::ComboScreenPress() {
    MuteAllAudio();
    if (sky::SoundSource* s = GamePlaySound->get()) s->pause();
    sky::clock().setTimeScale(0);
    *directGameply = true;
}

void GameManager::MuteAllAudio() { sky::AudioSystem::muteAll(scene(), true); }

void GameManager::UnMuteAllAudio() { sky::AudioSystem::muteAll(scene(), false); }

void GameManager::HideControlls() { Show(PlayerControls, false); }

void GameManager::ShowControlls() { Show(PlayerControls, true); }

// Leaves the player controls and the objective dialog as they are, which is why start and both
// ending sequences call HideControlls beside it.
void GameManager::ClearCanvas() {
    Show(LevelCompleteDLG, false);
    Show(LevelFailDLG, false);
    Show(PauseDLG, false);
    Show(RateUSDLG, false);
    Show(RevivePanel, false);
    if (sky::UiImage* fade = FadePanel.get()) fade->entity().setActive(false);
    Show(MiniMap, false);
    Show(Loading, false);
}

// ---- completion ----

void GameManager::LevelCompleted() {
    if (GameConstants::isGameOver) return;
    GameConstants::isGameOver = true;
    // Won while a revive offer was pending: the offer goes, and its freeze with it, or the
    // sequence below would wait forever.
    WithdrawReviveOffer();
    auto& prefs = sky::engine().prefs();
    // The stored value is the highest unlocked index, and it grows only when that very level is
    // won. With 2 stored, winning level 2 stores 3, while replaying level 1 changes nothing.
    // Winning level 4 stores nothing, as no level follows it.
    const int level = GameConstants::LEVELNO;
    // With the key absent only level index 0 is unlocked, as the level selection reads it.
    if (level <= kLastLevel - 1 && level == prefs.getIntInRange(GameConstants::LevelNoPref, 0, kLastLevel, 0))
        prefs.setInt(GameConstants::LevelNoPref, level + 1);
    startRoutine(CompleteSequence(WaitBeforeLC));
}

// With the default wait of 2 seconds the complete dialog comes at 2 and the rate prompt, when due,
// at 4. The interstitial is asked for after whichever of them came last.
sky::Routine GameManager::CompleteSequence(float wait) {
    HideControlls();
    ClearCanvas();
    if (GameConstants::LEVELNO == kLastLevel) Show(NextButton, false);
    co_await sky::wait::seconds(wait);
    MuteAllAudio();
    // The track plays on through the wait and ends only as the dialog appears.
    if (sky::SoundSource* s = GamePlaySound->get()) s->stop();
    Show(LevelCompleteDLG, true);
    auto& prefs = sky::engine().prefs();
    // A negative count would never reach the prompt; the top leaves room for the +1 below.
    const int completed =
        prefs.getIntInRange(GameConstants::LevelCountPref, 0, std::numeric_limits<int>::max() - 1, 0);
    // A count past the cycle (an older save) prompts too rather than never again.
    if (completed >= kRatePromptEvery - 1) {
        // Counts of 0 and 1 become 1 and 2, and the completion that finds 2 is the third, which
        // prompts. A player who has already rated skips the prompt and its extra wait, but the
        // count still goes back to 0.
        if (prefs.getInt(GameConstants::RateUsPref, 0) != -1) {
            co_await sky::wait::seconds(wait);
            Show(RateUSDLG, true);
        }
        // Only once the prompt is up: a player who leaves before it keeps the count, and the
        // prompt comes with the next completion.
        prefs.setInt(GameConstants::LevelCountPref, 0);
    } else {
        prefs.setInt(GameConstants::LevelCountPref, completed + 1);
    }
    sky::AdService::current().showInterstitial(kInterstitialPlacement);
}

// ---- failure and revive ----

void GameManager::LevelFailed() {
    if (GameConstants::isGameOver) return;
    if (!*revived) {
        // One offer at a time: a second report while it is pending (the hero dying in the
        // water) must not stack another.
        if (*reviveOffer_) return;
        *reviveOffer_ = true;
        *offerRoutine_ = startRoutine(ReviveOfferRoutine());
        // `isGameOver` stays false while the offer is open, so the level can still be won before
        // the panel freezes play.
        return;
    }
    // Reached only when the revive has been used, so this failure is final and no second offer is
    // made.
    GameConstants::isGameOver = true;
    WaitBeforeLF = 0;
    startRoutine(FailedSequence(0));
}

void GameManager::LevelFailReciever(FailReason val) {
    const int n = static_cast<int>(val);
    // An enum class can hold numbers without a name, so the range is checked: 0 to 3 pass, while
    // -1 or 4 counts as Death.
    if (n < static_cast<int>(FailReason::Death) || n > static_cast<int>(FailReason::TimeUp)) {
        sky::log::warn("GameManager: unknown fail reason " + std::to_string(n) + "; counting it as a death");
        val = FailReason::Death;
    }
    // The reason is only recorded. LevelFailed does not read it, so each reason leads to the same
    // offer or fail dialog.
    DefaultFailReason = val;
    LevelFailed();
}

sky::Routine GameManager::ReviveOfferRoutine() {
    // A pause holds this wait as well, so the offer cannot come up over the pause dialog.
    co_await sky::wait::seconds(WaitBeforeLF);
    Show(RevivePanel, true);
    // Frozen only after the wait, which would never end with the clock stopped.
    sky::clock().setTimeScale(0);
}

// Showing the video grants nothing yet. The revive happens in CompleteReward, which onEnable
// subscribed to the service's completion report.
void GameManager::ShowRewaredVideo() { sky::AdService::current().showRewardedVideo(kRewardedPlacement); }

void GameManager::DontRevive() {
    if (GameConstants::isGameOver) return;
    *reviveOffer_ = false;
    // An offer still in its wait would otherwise put its panel over the fail dialog and freeze the
    // game again.
    stopRoutine(*offerRoutine_);
    sky::clock().setTimeScale(1);
    Show(RevivePanel, false);
    GameConstants::isGameOver = true;
    startRoutine(FailedSequence(0));
}

void GameManager::CompleteReward() {
    // Only the revive's video pays for a revive; a video finishing at any other moment must not
    // unfreeze a paused game or revive a living hero.
    if (!*reviveOffer_ || GameConstants::isGameOver) {
        sky::log::info("GameManager: rewarded video completed with no revive on offer");
        return;
    }
    *reviveOffer_ = false;
    stopRoutine(*offerRoutine_);
    sky::clock().setTimeScale(1);
    ReviveHero();
    GameManager* current = instance ? instance : this;
    Show(current->RevivePanel, false);
    *revived = true;
    // Raised last, with the clock running, the hero revived and `revived` set. A listener that
    // reports a new failure from here therefore gets the final fail dialog and not another offer.
    ReviveCallBack.raise();
}

void GameManager::ReviveHero() {
    // The kit's revive restores health, ends climbs, swings and aiming, and resets the animator.
    if (auto* hero = sky::kit::HeroController::instance) hero->revive(kReviveHealth);
    else sky::log::warn("GameManager: no hero to revive");
}

void GameManager::WithdrawReviveOffer() {
    if (!*reviveOffer_) return;
    *reviveOffer_ = false;
    stopRoutine(*offerRoutine_);
    // A hidden panel means the offer was still waiting and had frozen nothing, so the time scale
    // is left to whoever set it. This has to run before ClearCanvas, which hides the very panel
    // tested here.
    if (sky::Entity* panel = RevivePanel.get(); panel && panel->activeSelf()) sky::clock().setTimeScale(1);
}

// Both callers pass 0, so the dialog follows without a delay of its own. The callers also set
// `isGameOver` beforehand, which keeps a second ending from starting alongside this one.
sky::Routine GameManager::FailedSequence(float wait) {
    HideControlls();
    ClearCanvas();
    co_await sky::wait::seconds(wait);
    MuteAllAudio();
    if (sky::SoundSource* s = GamePlaySound->get()) s->stop();
    Show(LevelFailDLG, true);
    sky::AdService::current().showInterstitial(kInterstitialPlacement);
}

// ---- fade ----

void GameManager::Fade(float duration, FadeType fadeType) {
    // A new fade takes the panel over from one still running.
    stopRoutine(*fadeRoutine_);
    *fadeRoutine_ = startRoutine(FadeRoutine(2 * duration, fadeType));
}

void GameManager::Fade(float duration) { Fade(duration, FadeType::Auto); }

// In goes from clear to opaque in fixed steps and leaves the panel showing. Auto is treated like
// Out: both go from opaque towards clear, frame by frame, and then hide the panel.
sky::Routine GameManager::FadeRoutine(float duration, FadeType type) {
    sky::UiImage* panel = FadePanel.get();
    if (!panel) co_return;
    sky::Color c = panel->color;
    if (type == FadeType::In) {
        c.a = 0;
        panel->color = c;
        panel->entity().setActive(true);
        float elapsed = 0;
        // Time is added before alpha is worked out, so with a positive duration the last pass is
        // already beyond the end and lands on full opacity.
        while (elapsed <= duration) {
            elapsed += sky::clock().fixedDeltaTime();
            // A zero or negative duration jumps straight to opaque.
            c.a = duration > 0 ? sky::math::clamp01(elapsed / duration) : 1.0f;
            panel->color = c;
            co_await sky::wait::fixedStep();
            panel = FadePanel.get();
            if (!panel) co_return;
        }
        co_return;
    }
    c.a = 1;
    panel->color = c;
    panel->entity().setActive(true);
    float elapsed = 0;
    while (true) {
        co_await sky::wait::endOfFrame();
        panel = FadePanel.get();
        if (!panel) co_return;
        elapsed += sky::clock().deltaTime();
        c.a = duration > 0 ? sky::math::clamp01(1 - elapsed / duration) : 0.0f;
        panel->color = c;
        // The panel goes once alpha falls below 0.4, not at 0. Fade(1) runs with a duration of 2,
        // so it is hidden just after 1.2 seconds, where 1 - 1.2 / 2 is 0.4.
        if (c.a < 0.4f || elapsed > duration) {
            panel->entity().setActive(false);
            co_return;
        }
    }
}
