/*
 * Completes a checkpoint by the condition CompleteOn selects: the player entering its trigger, a
 * kill quota, an arrest quota or both. Each condition leads to CheckPointComplete, which changes
 * Status before scheduling ReportCheckPoint, so further kills or entries schedule no second
 * report.
 */
#include "level/Level_CheckPoint.h"

#include <algorithm>

#include "platform/Entity.h"
#include "platform/physics/Collider.h"

SKY_METHODS(Level_CheckPoint) {
    m.add("CheckPointComplete", &Level_CheckPoint::CheckPointComplete);
    m.add("KillInCheckPoint", &Level_CheckPoint::KillInCheckPoint);
    m.add("ArrestInCheckPoint", &Level_CheckPoint::ArrestInCheckPoint);
    m.add("ReportCheckPoint", &Level_CheckPoint::ReportCheckPoint);
}

void Level_CheckPoint::CheckPointComplete() {
    if (*Status != CheckPointStatus::InCompleted) return;
    *Status = CheckPointStatus::Completed;
    // A negative wait counts as zero. The call is made by name, so the string must match the entry
    // in the method table.
    invoke("ReportCheckPoint", static_cast<float>(std::max(0, WaitBeforeCompletion)));
}

void Level_CheckPoint::ReportCheckPoint() {
    entity().sendMessageUpwards("OnCheckPointComplete");
    OnCheckPointComplete.raise();
}

void Level_CheckPoint::KillInCheckPoint() {
    ++*kills;
    if ((CompleteOn == Reason::Kill && *kills >= KillsToComplete) || (CompleteOn == Reason::Kill_Capture && bothQuotasMet()))
        CheckPointComplete();
}

void Level_CheckPoint::ArrestInCheckPoint() {
    ++*arrests;
    // Under Kill_Capture with quotas of 3 kills and 1 arrest, the third kill alone changes
    // nothing; the first arrest then completes the checkpoint.
    if ((CompleteOn == Reason::Capture && *arrests >= ArrestToComplete) ||
        (CompleteOn == Reason::Kill_Capture && bothQuotasMet()))
        CheckPointComplete();
}

void Level_CheckPoint::onEnable() { OnCheckPointSTART.raise(); }

void Level_CheckPoint::onDisable() { OnCheckPointEND.raise(); }

void Level_CheckPoint::onTriggerEnter(sky::Collider& other) {
    if (CompleteOn == Reason::CheckPointCompleted && other.entity().tag.find("Player") != std::string::npos)
        CheckPointComplete();
}
