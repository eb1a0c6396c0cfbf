/*
 * Copies the moves in the slots into the list given by target(), then previews or stores them.
 * onEnable keeps a snapshot of that list, TestCombo and Go overwrite it, and Back restores it; Go
 * and Back both leave through close. The preview runs in steps: AnimateComboNow sets a move on the
 * dummy's animator, and each IncCombo call sets the following one. RememberTimeScale has to run
 * before the game is frozen, because close may give that speed back.
 */
#include "combat/MoveSelectionManager.h"

#include <string>

#include "combat/ComboArrangement.h"
#include "combat/DragMe.h"
#include "combat/DropMe.h"
#include "combat/GenericMoveManager.h"
#include "level/GameManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/animation/Animator.h"
#include "platform/audio/SoundSource.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "state/GameConstants.h"

SKY_METHODS(MoveSelectionManager) {
    m.add("TestCombo", &MoveSelectionManager::TestCombo);
    m.add("AnimateComboNow", &MoveSelectionManager::AnimateComboNow);
    m.add("IncCombo", &MoveSelectionManager::IncCombo);
    m.add("Go", &MoveSelectionManager::Go);
    m.add("ResetBtnPress", &MoveSelectionManager::ResetBtnPress);
    m.add("Back", &MoveSelectionManager::Back);
    m.add("RememberTimeScale", &MoveSelectionManager::RememberTimeScale);
}

namespace {

// Unset references are skipped, so callers can pass optional objects without checking.
void show(const sky::Ref<sky::Entity>& e, bool on) {
    if (sky::Entity* x = e.get()) x->setActive(on);
}

// Move 0 is an empty slot and prints as a dash: 3, 0, 5 becomes "3  -  5".
std::string spaced(const std::vector<int>& moves) {
    std::string out;
    for (int m : moves) out += (out.empty() ? "" : "  ") + (m ? std::to_string(m) : std::string("-"));
    return out;
}

} // namespace

void MoveSelectionManager::start() { instance = this; }

void MoveSelectionManager::onDestroy() {
    if (instance == this) instance = nullptr;
}

void MoveSelectionManager::onEnable() {
    for (auto& e : UIToOff) show(e, false);
    // On its own the screen starts from what the store holds; a level's hero has read it already.
    if (!isGameplay) comboSet = ComboArrangement::stored(dropMe.size(), "MoveSelectionManager");
    // Taken before any slot is copied, and after comboSet is loaded, so that Back returns to the
    // arrangement the screen opened with.
    if (std::vector<int>* t = target()) before_ = *t;
    showCurrent();
}

void MoveSelectionManager::RememberTimeScale() { resumeTimeScale_ = sky::clock().timeScale(); }

// Null inside a level when no hero is bound, so callers check before use.
std::vector<int>* MoveSelectionManager::target() {
    if (!isGameplay) return &comboSet;
    GenericMoveManager* hero = movesArrangement.get();
    return hero ? &hero->moveList : nullptr;
}

void MoveSelectionManager::showCurrent() {
    sky::UiText* text = currentComboText.get();
    std::vector<int>* t = target();
    if (text && t) text->setText("IN PLAY NOW:  " + spaced(*t));
}

void MoveSelectionManager::hint(const std::string& text) {
    if (sky::UiText* h = hintText.get()) h->setText(text);
}

void MoveSelectionManager::showMessages(bool go, bool test) {
    show(NoGoMsg, go);
    show(NoTestMsg, test);
}

void MoveSelectionManager::setPreviewMove(int move) {
    sky::Entity* dummy = dummyPlayer.get();
    if (auto* anim = dummy ? dummy->getComponent<sky::Animator>() : nullptr) anim->setInt("id", move);
}

// ---- preview ----

void MoveSelectionManager::TestCombo() {
    showMessages(false, false);
    // Starts true; one empty slot (id 0) is enough to refuse the test.
    canTest = true;
    for (auto& slot : dropMe)
        if (slot && slot->id == 0) canTest = false;
    if (*canTest) {
        AnimateComboNow();
        return;
    }
    sky::log::debug("InComplete Combo");
    show(NoTestMsg, true);
}

void MoveSelectionManager::AnimateComboNow() {
    std::vector<int>* t = target();
    if (!t) return;
    for (size_t i = 0; i < dropMe.size(); ++i) {
        const int id = dropMe[i] ? dropMe[i]->id : 0;
        if (id == 0) CanGo = false;
        // The list is not resized: with four slots and three entries, the fourth slot is left out.
        if (i < t->size()) (*t)[i] = id;
    }
    // The index survives from an earlier preview and may lie outside the list, in which case the
    // preview starts at the first move.
    if (*indexCount < 0 || *indexCount >= static_cast<int>(t->size())) indexCount = 0;
    if (!t->empty()) setPreviewMove((*t)[static_cast<size_t>(*indexCount)]);
}

void MoveSelectionManager::IncCombo() {
    std::vector<int>* t = target();
    if (!t) return;
    indexCount = *indexCount + 1;
    // With four moves, starting from index 0, three calls set the second to fourth moves; the next
    // reaches 4, puts the dummy back on id 0 and rewinds the index.
    if (*indexCount >= static_cast<int>(t->size())) {
        setPreviewMove(0);
        indexCount = 0;
        return;
    }
    setPreviewMove((*t)[static_cast<size_t>(*indexCount)]);
}

// ---- confirm, reset, back ----

void MoveSelectionManager::Go() {
    showMessages(false, false);
    std::vector<int>* t = target();
    CanGo = true;
    std::string text;
    for (size_t i = 0; i < dropMe.size(); ++i) {
        const int id = dropMe[i] ? dropMe[i]->id : 0;
        if (id == 0) CanGo = false;
        // Written even when a later check refuses the confirm; Back can still undo it from the
        // snapshot.
        if (t && i < t->size()) (*t)[i] = id;
        // The ids are joined without a separator, in slot order: 2, 4, 1, 3 is stored as "2413".
        text += std::to_string(id);
    }
    if (!*CanGo) {
        sky::log::debug("NoNext");
        show(NoGoMsg, true);
        return;
    }
    sky::log::debug("Combo =" + text);
    sky::Preferences& prefs = sky::engine().prefs();
    prefs.setString(GameConstants::ComboArrangementPref, text);
    // Flushed before close, which may load another scene.
    prefs.flush();
    close();
}

void MoveSelectionManager::Back() {
    // Escape first puts down an icon carried by keyboard.
    if (DragMe* icon = carried()) {
        // The icon pointer was fetched first, so it can still take the focus once nothing is
        // carried. This press leaves the screen open; the next one closes it.
        letGo();
        focus(&icon->entity());
        return;
    }
    // Restored in place, and only when the lengths match, so the list keeps its size.
    if (std::vector<int>* t = target(); t && t->size() == before_->size()) *t = *before_;
    close();
}

void MoveSelectionManager::close() {
    letGo();
    setPreviewMove(0);
    indexCount = 0;
    for (auto& e : UIToOff) show(e, true);
    show(comboUI, false);
    if (isGameplay) {
        show(MoveSelectionGO, false);
        show(GP_UI, true);
    } else {
        sky::engine().loadScene("MainMenu");
    }
    GameManager* gm = GameManager::instance;
    // Speed and sound are given back only when directGameply is set. The flag is cleared below, so
    // a later close does not repeat this.
    if (!gm || !*gm->directGameply) return;
    sky::clock().setTimeScale(*resumeTimeScale_);
    resumeTimeScale_ = 1.0f;
    gm->directGameply = false;
    // The combo button muted the level and paused its music: both come back with play.
    gm->UnMuteAllAudio();
    // Only paused music is resumed; music that is not paused is left as it is.
    if (sky::SoundSource* music = gm->GamePlaySound->get(); music && music->isPaused()) music->unpause();
}

void MoveSelectionManager::ResetBtnPress() {
    if (!isGameplay) {
        // Everything on the screen starts over; the stored arrangement is unchanged.
        sky::engine().reloadScene();
        return;
    }
    // Inside a level a reload would restart the mission: empty the slots instead.
    for (auto& slot : dropMe)
        if (slot) slot->reset();
    letGo();
    showMessages(false, false);
    setPreviewMove(0);
    // Rewound so that the next preview begins with the first slot.
    indexCount = 0;
}

// ---- keyboard ----

DropMe* MoveSelectionManager::firstEmptySlot() const {
    // When every slot is filled the first one is offered instead, so a carried icon can replace a
    // move.
    for (auto& slot : dropMe)
        if (slot && slot->id == 0) return slot.get();
    return dropMe.empty() ? nullptr : dropMe.front().get();
}

void MoveSelectionManager::focus(sky::Entity* e) {
    if (sky::UiInput* ui = sky::UiInput::current(); ui && e) ui->setSelected(e);
}

void MoveSelectionManager::letGo() {
    carried_ = sky::Ref<DragMe>();
    hint("");
    show(heldMarker, false);
}

void MoveSelectionManager::PickUp(DragMe& icon) {
    carried_ = sky::Ref<DragMe>(&icon);
    hint("Move " + icon.entity().name + " picked up: choose a slot");
    if (sky::Entity* marker = heldMarker.get()) {
        marker->setActive(true);
        auto* at = marker->getComponent<sky::UiRect>();
        auto* on = icon.entity().getComponent<sky::UiRect>();
        if (at && on) at->setScreenPosition(on->screenCentre());
    }
    // Moving the focus to a slot lets the next press put the icon down there.
    if (DropMe* slot = firstEmptySlot()) focus(&slot->entity());
}

void MoveSelectionManager::PutDown(DropMe& slot) {
    DragMe* icon = carried();
    if (!icon) {
        hint("Pick a move first, then its slot");
        return;
    }
    slot.Receive(icon->entity());
    letGo();
    // Back to the icon just placed, so that choosing the next move continues from there.
    focus(&icon->entity());
}
