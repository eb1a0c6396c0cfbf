#pragma once
#include "level/LevelEnums.h"
#include "platform/Behaviour.h"
#include "platform/Fresh.h"
#include "platform/SceneEvent.h"

// One area of a level's checkpoint chain. Completing it waits WaitBeforeCompletion seconds, then
// sends "OnCheckPointComplete" up the hierarchy to the level and raises its own event.
class Level_CheckPoint : public sky::Behaviour {
    SKY_COMPONENT(Level_CheckPoint, sky::Behaviour)
public:
    // A copy starts incomplete with no local counts.
    sky::Fresh<CheckPointStatus> Status{CheckPointStatus::InCompleted};
    Reason CompleteOn = Reason::CheckPointCompleted;
    int ArrestToComplete = 0;
    int KillsToComplete = 0;
    // Whole seconds of scaled time between completion and the report to the level.
    int WaitBeforeCompletion = 0;
    sky::SceneEvent OnCheckPointComplete;
    sky::SceneEvent OnCheckPointSTART;
    sky::SceneEvent OnCheckPointEND;
    sky::Fresh<int> kills;
    sky::Fresh<int> arrests;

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
    bool bothQuotasMet() const { return *kills >= KillsToComplete && *arrests >= ArrestToComplete; }
};
