/*
 * Turns stored progress into lock overlays and starts the chosen level. Opening the panel clears
 * the overlays, then UnLockLevels reads the preference and covers the levels above the highest
 * open index. SelectLevel checks its argument against that same number, so the number must be read
 * before a level is picked. PlayBtnPressed ends in SelectLevel too, taking the index from the
 * description on show.
 */
#include "frontend/LevelSelectionScript.h"

#include <algorithm>
#include <string>
#include <variant>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "state/GameConstants.h"

SKY_METHODS(LevelSelectionScript) {
    m.add("SelectLevel", &LevelSelectionScript::SelectLevel);
    m.add("PlayBtnPressed", &LevelSelectionScript::PlayBtnPressed);
    m.add("BackToMM", &LevelSelectionScript::BackToMM);
    m.add("UnLockLevels", &LevelSelectionScript::UnLockLevels);
}

namespace {
void Show(const sky::Ref<sky::Entity>& e, bool on) {
    if (e) e->setActive(on);
}
} // namespace

int LevelSelectionScript::StoredUnlockedLevel() {
    const sky::PrefValue v = sky::engine().prefs().get(GameConstants::LevelNoPref);
    if (std::holds_alternative<std::monostate>(v)) return 0;
    if (const int* n = std::get_if<int>(&v)) {
        // A stored 7 becomes 4 and -2 becomes 0, so callers can compare the result with level
        // indices directly.
        const int clamped = std::clamp(*n, 0, kLastLevel);
        if (clamped != *n)
            sky::log::warn("\"" + GameConstants::LevelNoPref + "\" holds " + std::to_string(*n) + ", outside 0.." +
                           std::to_string(kLastLevel) + "; using " + std::to_string(clamped));
        return clamped;
    }
    sky::log::warn("\"" + GameConstants::LevelNoPref + "\" is not a whole number; only the first level is open");
    return 0;
}

void LevelSelectionScript::onEnable() {
    // UnLockLevels shows overlays but does not hide them, so they are cleared first; otherwise a
    // level opened since the last visit would stay covered.
    for (const auto& lock : lvl_locks) Show(lock, false);
    Show(Loading, false);
    UnLockLevels();
}

void LevelSelectionScript::UnLockLevels() {
    *HighestStoryToBeUnlocked = StoredUnlockedLevel();
    sky::log::debug("HL :" + std::to_string(*HighestStoryToBeUnlocked));
    // So the key exists from now on; a value of another type is left for the player to keep.
    const sky::PrefValue stored = sky::engine().prefs().get(GameConstants::LevelNoPref);
    // An out-of-range number is also replaced here by its clamped value.
    if (std::holds_alternative<std::monostate>(stored) || std::holds_alternative<int>(stored))
        sky::engine().prefs().setInt(GameConstants::LevelNoPref, *HighestStoryToBeUnlocked);
    // With 2 stored, overlays 0 to 2 stay hidden and 3 and 4 appear.
    for (size_t i = 0; i < lvl_locks.size(); ++i)
        if (static_cast<int>(i) > *HighestStoryToBeUnlocked) Show(lvl_locks[i], true);
}

void LevelSelectionScript::SelectLevel(int LevelButtonNo) {
    if (LevelButtonNo < 0 || LevelButtonNo > *HighestStoryToBeUnlocked) return;
    // Already on its way to a level.
    if (Loading && Loading->activeSelf()) return;
    // The active Loading entity doubles as the mark that a load is under way, which the check
    // above reads.
    Show(Loading, true);
    GameConstants::LEVELNO = LevelButtonNo;
    sky::engine().loadSceneAsync("GamePlay");
}

void LevelSelectionScript::PlayBtnPressed() {
    for (size_t i = 0; i < lvl_Desc.size(); ++i) {
        const sky::Entity* d = lvl_Desc[i].get();
        if (!d || !d->activeInHierarchy()) continue;
        sky::log::debug("lvl" + std::to_string(i));
        // Name and slot must agree: entry 2 starts level index 2 only when it is called "level3".
        if (d->name == "level" + std::to_string(i + 1)) SelectLevel(static_cast<int>(i));
    }
}

void LevelSelectionScript::BackToMM() { Show(MM, true); }
