#pragma once
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Entity.h"
#include "platform/Fresh.h"
#include "platform/Ref.h"

// The level-selection panel: lock overlays on the levels not yet unlocked, and the start of an
// unlocked level (its index into LEVELNO, then the gameplay scene in the background).
class LevelSelectionScript : public sky::Behaviour {
    SKY_COMPONENT(LevelSelectionScript, sky::Behaviour)
public:
    // One lock overlay per level index.
    std::vector<sky::Ref<sky::Entity>> lvl_locks;
    // One description per level index, entry i named "level" followed by i + 1.
    std::vector<sky::Ref<sky::Entity>> lvl_Desc;
    sky::Ref<sky::Entity> MM;
    sky::Ref<sky::Entity> Loading;
    sky::Fresh<int> HighestStoryToBeUnlocked;

    void SelectLevel(int LevelButtonNo);
    void PlayBtnPressed();
    void BackToMM();
    void UnLockLevels();

    void onEnable() override;

    // "MaxLevelPref" as the highest unlocked level index, 0 to 4: absent reads 0, a number out of
    // range is logged and brought into it, anything but a number is logged and reads 0.
    static int StoredUnlockedLevel();
    static constexpr int kLastLevel = 4;
};
