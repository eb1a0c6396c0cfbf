#pragma once
#include "level/LevelEnums.h"
#include "platform/Behaviour.h"
#include "platform/SceneEvent.h"

// One area of a level's checkpoint chain. Completing it waits WaitBeforeCompletion seconds, then
// sends "OnCheckPointComplete" up the hierarchy to the level and raises its own event.
class Level_CheckPoint : public sky::Behaviour {
    SKY_COMPONENT(Level_CheckPoint, sky::Behaviour)
public:
    Level_CheckPoint() = default;
    // Configuration only: the copy starts incomplete with no local counts.
    Level_CheckPoint(const Level_CheckPoint& o)
        : sky::Behaviour(o), CompleteOn(o.CompleteOn), ArrestToComplete(o.ArrestToComplete),
          KillsToComplete(o.KillsToComplete), WaitBeforeCompletion(o.WaitBeforeCompletion),
          OnCheckPointComplete(o.OnCheckPointComplete), OnCheckPointSTART(o.OnCheckPointSTART),
          OnCheckPointEND(o.OnCheckPointEND) {}

    CheckPointStatus Status = CheckPointStatus::InCompleted;
    Reason CompleteOn = Reason::CheckPointCompleted;
    int ArrestToComplete = 0;
    int KillsToComplete = 0;
    // Whole seconds of scaled time between completion and the report to the level.
    int WaitBeforeCompletion = 0;
    sky::SceneEvent OnCheckPointComplete;
    sky::SceneEvent OnCheckPointSTART;
    sky::SceneEvent OnCheckPointEND;
    int kills = 0;
    int arrests = 0;

    // Ignored once completed.
    void CheckPointComplete();
    void KillInCheckPoint();
    void ArrestInCheckPoint();
    // The delayed report (called by name after the wait).
    void ReportCheckPoint();

    void onEnable() override;
    void onDisable() override;
    void onTriggerEnter(sky::Collider& other) override;

private:
    bool bothQuotasMet() const { return kills >= KillsToComplete && arrests >= ArrestToComplete; }
};
