#pragma once
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Entity.h"
#include "platform/Fresh.h"
#include "platform/Ref.h"

class DragMe;
class DropMe;
class GenericMoveManager;

namespace sky {
class UiText;
}

// The combo-arrangement screen: move icons dropped on the slots, a preview of the arranged moves on
// a stand-in hero, and confirm, which stores the arrangement. Inside a level (`isGameplay`) it
// arranges the hero's own move list with the game frozen behind it; on its own it returns to the
// main menu.
class MoveSelectionManager : public sky::Behaviour {
    SKY_COMPONENT(MoveSelectionManager, sky::Behaviour)
public:
    static inline MoveSelectionManager* instance = nullptr;

    // The combo slots, in play order.
    std::vector<sky::Ref<DropMe>> dropMe;
    bool isGameplay = true;
    // The hero's move manager: its moveList is what the screen arranges inside a level.
    sky::Ref<GenericMoveManager> movesArrangement;
    // What the screen arranges on its own; as long as the slots.
    std::vector<int> comboSet;
    // The preview character (its animator plays the moves by "id").
    sky::Ref<sky::Entity> dummyPlayer;
    sky::Fresh<int> indexCount;
    sky::Fresh<bool> canTest;
    sky::Fresh<bool> CanGo;
    // The level's HUD, hidden while the screen is up.
    std::vector<sky::Ref<sky::Entity>> UIToOff;
    // "Fill every slot" messages for confirm and for test.
    sky::Ref<sky::Entity> NoGoMsg;
    sky::Ref<sky::Entity> NoTestMsg;
    sky::Ref<sky::Entity> comboUI;
    sky::Ref<sky::Entity> MoveSelectionGO;
    sky::Ref<sky::Entity> GP_UI;
    // Shows the arrangement in play now, and what the keyboard is carrying (both optional).
    sky::Ref<sky::UiText> currentComboText;
    sky::Ref<sky::UiText> hintText;
    // Ringed round the icon the keyboard is carrying (optional).
    sky::Ref<sky::Entity> heldMarker;

    void start() override;
    void onEnable() override;
    // Called by the in-level combo button before it freezes the game: closing gives back this
    // speed, so a game frozen already (a tutorial step) stays frozen for what froze it.
    void RememberTimeScale();
    void onDestroy() override;

    void TestCombo();
    void AnimateComboNow();
    // Called by each move state of the preview as it is entered.
    void IncCombo();
    // Confirm.
    void Go();
    void ResetBtnPress();
    // Leaves without storing anything: the arrangement in play stays as it was.
    void Back();

    // Without a pointer: pick an icon up (Return on it, or a tap), then put it on a slot.
    void PickUp(DragMe& icon);
    void PutDown(DropMe& slot);
    DragMe* carried() const { return carried_->get(); }

    // What the slots are copied into: the hero's moveList in a level, else comboSet.
    std::vector<int>* target();

private:
    void close();
    void showMessages(bool go, bool test);
    void showCurrent();
    void hint(const std::string& text);
    // Nothing carried any more: the marker and the hint go.
    void letGo();
    void focus(sky::Entity* e);
    DropMe* firstEmptySlot() const;
    void setPreviewMove(int move);

    sky::Fresh<sky::Ref<DragMe>> carried_;
    sky::Fresh<float> resumeTimeScale_{1.0f};
    // The target as it was when the screen opened, for Back.
    sky::Fresh<std::vector<int>> before_;
};
