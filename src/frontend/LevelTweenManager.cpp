/*
 * Steps one position through parallel lists, hiding the entities of the old position and showing
 * those of the new one. The position in indexer is shared by both steps and by UpdateLock, so it
 * changes between the hide and the show, and the lock is refreshed last. Progress comes from the
 * same reader as the level-selection panel, which keeps both views in agreement.
 */
#include "frontend/LevelTweenManager.h"

#include "frontend/LevelSelectionScript.h"
#include "platform/ui/UiButton.h"

SKY_METHODS(LevelTweenManager) {
    m.add("NextLevel", &LevelTweenManager::NextLevel);
    m.add("PreviousLevel", &LevelTweenManager::PreviousLevel);
}

namespace {
using Refs = std::vector<sky::Ref<sky::Entity>>;

void Show(const sky::Ref<sky::Entity>& e, bool on) {
    if (e) e->setActive(on);
}
// Entries a scene left out are skipped.
void ShowAt(const Refs& list, int i, bool on) {
    if (i >= 0 && static_cast<size_t>(i) < list.size()) Show(list[static_cast<size_t>(i)], on);
}
} // namespace

void LevelTweenManager::start() {
    *indexer = 0;
    *HighestStoryToBeUnlocked = LevelSelectionScript::StoredUnlockedLevel();
}

void LevelTweenManager::onEnable() {
    // Read again each time the panel opens, so the first opening (before start) locks right too.
    *HighestStoryToBeUnlocked = LevelSelectionScript::StoredUnlockedLevel();
    ShowPosition(*indexer, true);
    UpdateLock();
}

void LevelTweenManager::ShowPosition(int position, bool on) {
    ShowAt(HerosModels, position, on);
    ShowAt(lvl_Desc, position, on);
    ShowAt(Heros_Desc, position, on);
}

void LevelTweenManager::NextLevel() {
    // The size is cast before 1 is taken off, so an empty list gives -1 and the step is refused.
    const int last = static_cast<int>(UnlockLevels.size()) - 1;
    if (*indexer >= last) return;
    ShowPosition(*indexer, false);
    const int old = (*indexer)++;
    // Going from 3 to 4 also shows HerosModels[5]; PreviousLevel hides it on leaving 4, and the
    // two must stay paired.
    if (old == 3) ShowAt(HerosModels, kExtraModel, true);
    if (*indexer == 4) {
        Show(forwardBtn, false);
    } else {
        Show(forwardBtn, true);
        Show(backwardBtn, true);
    }
    ShowPosition(*indexer, true);
    UpdateLock();
}

void LevelTweenManager::PreviousLevel() {
    if (*indexer <= 0) return;
    if (*indexer == 4) ShowAt(HerosModels, kExtraModel, false);
    // Tested before the decrement: from 1 the step lands on 0, where the backward button has to
    // go.
    if (*indexer != 1) {
        Show(forwardBtn, true);
        Show(backwardBtn, true);
    } else {
        Show(backwardBtn, false);
    }
    ShowPosition(*indexer, false);
    --*indexer;
    ShowPosition(*indexer, true);
    UpdateLock();
}

void LevelTweenManager::UpdateLock() {
    // With 2 stored, positions 0 to 2 can be played and 3 is locked.
    const bool isLocked = *HighestStoryToBeUnlocked < *indexer;
    Show(locked, isLocked);
    if (auto* b = playBtn ? playBtn->getComponent<sky::UiButton>() : nullptr) b->setInteractable(!isLocked);
}
