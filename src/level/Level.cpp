/*
 * Counts kills, arrests and checkpoints for one mission and turns them into events, leaving the
 * outcome to whatever is bound to them. Starting the level places the hero, hides the checkpoints
 * and opens the first; each completed checkpoint then opens the next. Completion is tested only
 * when a kill, arrest or checkpoint is reported, while the frame update drives nothing but the
 * countdown.
 */
#include "level/Level.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "frontend/CutSceneManager.h"
#include "level/Navigator.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "state/GameConstants.h"

SKY_METHODS(Level) {
    m.add("IncKillCount", &Level::IncKillCount);
    m.add("IncArrestCount", &Level::IncArrestCount);
    m.add("OnCheckPointComplete", &Level::OnCheckPointComplete);
    m.add("OnLevelComplete", &Level::OnLevelComplete);
    m.add("OnLevelFailed", &Level::OnLevelFailed);
    m.add("OnTaskFailed", &Level::OnTaskFailed);
    m.add("OnDeath", &Level::OnDeath);
    m.add("OnTimeUp", &Level::OnTimeUp);
    m.add("OnRevive", &Level::OnRevive);
    m.add("skipCutscene", &Level::skipCutscene);
}

void Level::start() {
    sky::Transform* player = Player.get();
    if (sky::Transform* spawn = PlayerSpawnPoint.get(); player && spawn) {
        player->setPosition(spawn->position());
        player->setRotation(spawn->rotation());
    }
    if (sky::Entity* panel = TimerTxt.get()) panel->setActive(false);
    *currentTime = 0;
    *TimeUp = false;
    *currentTask = 0;
    for (auto& cp : LevelCheckPoint)
        if (sky::Entity* e = cp.get()) e->setActive(false);
    // The target is static, so an old one is dropped here. This must come before
    // activateCheckPoint, which may set the new one.
    Navigator::playerTargetDestination = nullptr;
    if (!LevelCheckPoint.empty()) activateCheckPoint();
    if (MissionType == LevelMissionType::CheckPointBased) ObjectiveComplete = false;
    if (LevelTimerType == TimerType::TimeBased) {
        sky::Entity* panel = TimerTxt.get();
        if (panel && panel->transform().childCount() > 0)
            *TimerValText = panel->transform().child(0).entity().getComponent<sky::UiText>();
        if (!*TimerValText)
            sky::log::error("level \"" + entity().name + "\" counts down but has no timer text under TimerTxt");
        if (panel) panel->setActive(true);
    }
}

void Level::update() {
    if (LevelTimerType == TimerType::TimeBased && !*TimeUp && GameConstants::isGameStarted && !GameConstants::isGameOver)
        runCountdown();
}

// Rounds up, so 0 appears only when the time is really gone. With LevelTime 90 and 24.5 seconds
// elapsed, 65.5 becomes 66 and shows as 1 : 6.
void Level::runCountdown() {
    *currentTime += sky::clock().deltaTime();
    // Never below zero, even when a long frame overshoots the end.
    *remainingTime = std::max(0, static_cast<int>(std::ceil(LevelTime - *currentTime)));
    *min = *remainingTime / 60;
    *seconds = *remainingTime % 60;
    if (sky::UiText* text = TimerValText->get()) text->setText(std::to_string(*min) + " : " + std::to_string(*seconds));
    if (*currentTime > LevelTime) {
        *TimeUp = true;
        // `TimeUp` is already set, so the next frame does not raise this again, and a listener
        // that calls OnRevive finds a countdown to restart.
        LevelTimeUpCallBack.raise();
    }
}

void Level::IncKillCount() {
    ++*currentKills;
    // Raised before the completion test, so listeners see the final count before the level
    // completes.
    KillCountCallBack.raise();
    testCompletion(true);
}

void Level::IncArrestCount() {
    ++*currentArrests;
    testCompletion(false);
}

// Kill missions complete only on a kill and Capture only on an arrest, while the other two accept
// either report. With MaxKills 3 and MaxArrests 1, a Kill_Capture level completes on the third
// kill if the arrest is already in.
void Level::testCompletion(bool afterKill) {
    bool complete = false;
    switch (MissionType) {
        case LevelMissionType::Kill: complete = afterKill && *currentKills >= MaxKills; break;
        case LevelMissionType::Capture: complete = !afterKill && *currentArrests >= MaxArrests; break;
        case LevelMissionType::Kill_Capture: complete = questsMet(); break;
        case LevelMissionType::CheckPointBased: complete = questsMet() && ObjectiveComplete; break;
    }
    if (complete) LevelCompleteCallBack.raise();
}

// Gives null for a bad index as well as for an empty entry, so callers need a single check.
sky::Entity* Level::checkPointAt(int index) const {
    if (index < 0 || index >= static_cast<int>(LevelCheckPoint.size())) return nullptr;
    return LevelCheckPoint[static_cast<size_t>(index)].get();
}

void Level::activateCheckPoint() {
    sky::Entity* cp = checkPointAt(*currentTask);
    if (!cp || cp->activeSelf()) return;
    cp->setActive(true);
    if (Navigation == NavigatorStatus::Available) Navigator::playerTargetDestination = cp;
}

void Level::deactivateCheckPoint() {
    sky::Entity* cp = checkPointAt(*currentTask);
    if (!cp || !cp->activeSelf()) return;
    cp->setActive(false);
}

void Level::OnCheckPointComplete() {
    // Must come before `currentTask` moves on, since the checkpoint to close is looked up by that
    // index.
    deactivateCheckPoint();
    // With three checkpoints, 0 and 1 step on and 2 ends the chain. The cast keeps an empty list
    // at -1 instead of wrapping round to a huge unsigned number.
    if (*currentTask < static_cast<int>(LevelCheckPoint.size()) - 1) {
        ++*currentTask;
        activateCheckPoint();
    } else {
        Navigator::playerTargetDestination = nullptr;
        if (MissionType == LevelMissionType::CheckPointBased) ObjectiveComplete = true;
    }
    // If the quotas are still short after the last checkpoint, a later kill or arrest completes
    // the level through testCompletion.
    if (ObjectiveComplete && questsMet()) LevelCompleteCallBack.raise();
}

void Level::OnLevelComplete() { LevelCompleteCallBack.raise(); }

void Level::OnLevelFailed() { LevelFailCallBack.raise(); }

void Level::OnTaskFailed() { LevelFailCallBack.raise(); }

void Level::OnDeath() { LevelFailCallBack.raise(); }

void Level::OnTimeUp() { *TimeUp = true; }

void Level::OnRevive() {
    // A hero revived after a death with time left keeps the time he had.
    if (LevelTimerType != TimerType::TimeBased || !*TimeUp) return;
    *currentTime = 0;
    *TimeUp = false;
}

void Level::skipCutscene() {
    if (!entity().activeInHierarchy()) return;
    for (auto& entry : cutsceneList) {
        sky::Entity* scene = entry.get();
        if (!scene || !scene->activeSelf()) continue;
        if (auto* manager = scene->getComponent<CutSceneManager>()) manager->FinishCutScene();
    }
}
