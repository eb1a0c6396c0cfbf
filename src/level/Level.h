#pragma once
#include <vector>

#include "level/LevelEnums.h"
#include "platform/Behaviour.h"
#include "platform/Entity.h"
#include "platform/Fresh.h"
#include "platform/Ref.h"
#include "platform/SceneEvent.h"
#include "platform/ui/UiText.h"

// One level's mission: kill and arrest quotas, a chain of checkpoints, an optional countdown, and
// the complete and fail events the scene binds to the game manager. The level keeps no latch: every
// report after the mission holds raises the complete event again and the receiver keeps the first.
class Level : public sky::Behaviour {
    SKY_COMPONENT(Level, sky::Behaviour)
public:
    LevelMissionType MissionType = LevelMissionType::Kill;
    TimerType LevelTimerType = TimerType::NoTime;
    NavigatorStatus Navigation = NavigatorStatus::Notavailable;
    sky::Ref<sky::Transform> PlayerSpawnPoint;
    // The hero's root, placed at the spawn point when the level starts.
    sky::Ref<sky::Transform> Player;
    // The countdown panel; its first child holds the text that shows the time.
    sky::Ref<sky::Entity> TimerTxt;
    sky::Fresh<int> currentTask;
    // In order; each a descendant of the level object, since checkpoints report upwards.
    std::vector<sky::Ref<sky::Entity>> LevelCheckPoint;
    int MaxKills = 0;
    int MaxArrests = 0;
    sky::Fresh<int> currentKills;
    sky::Fresh<int> currentArrests;
    // Countdown length in seconds.
    float LevelTime = 0;
    sky::SceneEvent LevelCompleteCallBack;
    sky::SceneEvent LevelFailCallBack;
    sky::Fresh<float> currentTime;
    sky::Fresh<bool> TimeUp;
    sky::Fresh<sky::Ref<sky::UiText>> TimerValText;
    // Cleared at start for checkpoint-based levels until the last checkpoint completes.
    bool ObjectiveComplete = true;
    // The level's cut scenes, for the skip button.
    std::vector<sky::Ref<sky::Entity>> cutsceneList;
    sky::Fresh<int> min;
    sky::Fresh<int> seconds;
    sky::Fresh<int> remainingTime;
    // Raised when the countdown runs out (once per run; a revive starts another), so the scene can
    // decide that time-out fails the level (the level itself only stops the countdown).
    sky::SceneEvent LevelTimeUpCallBack;
    // Raised with every kill counted, so HUD lines can follow the count.
    sky::SceneEvent KillCountCallBack;

    void IncKillCount();
    void IncArrestCount();
    // Completes the active checkpoint; reached by the checkpoint's upward message.
    void OnCheckPointComplete();
    void OnLevelComplete();
    void OnLevelFailed();
    void OnTaskFailed();
    void OnDeath();
    // Stops the countdown; nothing else.
    void OnTimeUp();
    // The hero was revived. A countdown that ran out starts again from LevelTime: a revive bought
    // for a time-out must give time back, or the level could be won with no limit left.
    void OnRevive();
    // The skip button: finishes every active cut scene of cutsceneList while the level is active.
    void skipCutscene();

    void start() override;
    void update() override;

private:
    bool questsMet() const { return *currentKills >= MaxKills && *currentArrests >= MaxArrests; }
    void testCompletion(bool afterKill);
    void activateCheckPoint();
    void deactivateCheckPoint();
    sky::Entity* checkPointAt(int index) const;
    void runCountdown();
};
