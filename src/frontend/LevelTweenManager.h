#pragma once
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Entity.h"
#include "platform/Fresh.h"
#include "platform/Ref.h"

// The level carousel: one position per level, each with its hero figure, level and hero
// descriptions; the forward and backward buttons step through it without wrapping, and a locked
// position shows the lock badge and greys the play button. The last position shows a second hero.
class LevelTweenManager : public sky::Behaviour {
    SKY_COMPONENT(LevelTweenManager, sky::Behaviour)
public:
    // Its length is the number of positions.
    std::vector<sky::Ref<sky::Entity>> UnlockLevels;
    // By position, plus the extra figure at kExtraModel shown with the last position.
    std::vector<sky::Ref<sky::Entity>> HerosModels;
    std::vector<sky::Ref<sky::Entity>> lvl_Desc;
    std::vector<sky::Ref<sky::Entity>> Heros_Desc;
    sky::Ref<sky::Entity> forwardBtn;
    sky::Ref<sky::Entity> backwardBtn;
    sky::Ref<sky::Entity> locked;
    sky::Ref<sky::Entity> playBtn;
    sky::Fresh<int> indexer;
    sky::Fresh<int> HighestStoryToBeUnlocked;

    static constexpr int kExtraModel = 5;

    void NextLevel();
    void PreviousLevel();

    void onEnable() override;
    void start() override;

private:
    void ShowPosition(int position, bool on);
    void UpdateLock();
};
