/*
 * Types objective sentences into a panel through coroutines that share currentObjective and
 * ShowingObj. Auto mode runs TypeObjective over the whole list, one sentence after another; Manual
 * mode types the sentence at currentObjective and leaves the next to a later request.
 * TypeObjective moves currentObjective on when a sentence ends and then clears ShowingObj, which a
 * waiting ManualRoutine watches.
 */
#include "level/LevelObjective.h"

#include <string>

#include "platform/Log.h"
#include "platform/audio/SoundSource.h"
#include "platform/ui/UiButton.h"

SKY_METHODS(LevelObjective) {
    m.add("ShowCurrentObjective", &LevelObjective::ShowCurrentObjective);
    m.add("ShowObective", &LevelObjective::ShowObective);
    m.add("ShowCurrentObective", &LevelObjective::ShowCurrentObective);
}

void LevelObjective::start() {
    *ShowingObj = false;
    if (DisplayOn == D_On::OnStart) ShowCurrentObjective();
}

void LevelObjective::ShowCurrentObjective() {
    if (sky::Entity* panel = Objective.get(); panel && !panel->activeSelf()) panel->setActive(true);
    if (DisplayType == D_Type::Manual) startRoutine(ManualRoutine());
    else startRoutine(AutoRoutine());
}

void LevelObjective::ShowObective(std::string s) {
    if (sky::Entity* panel = Objective.get()) panel->setActive(true);
    *SingleObj = true;
    // Held off until TypeObjective sees SingleObj at the end of the sentence and switches it back
    // on.
    setButtonInteractable(false);
    startRoutine(TypeObjective(std::move(s)));
}

void LevelObjective::ShowCurrentObective() {
    // With three sentences, 0 to 2 are typed and a counter of 3 returns here.
    if (*currentObjective < 0 || *currentObjective >= count()) return;
    startRoutine(TypeObjective(Objectives[static_cast<size_t>(*currentObjective)]));
}

void LevelObjective::setButtonInteractable(bool on) {
    sky::Entity* panel = Objective.get();
    if (!panel) return;
    if (auto* button = panel->getComponentInChildren<sky::UiButton>(true)) button->setInteractable(on);
}

sky::Routine LevelObjective::TypeObjective(std::string t) {
    *ShowingObj = true;
    if (sky::UiText* line = ObjectiveText.get()) line->setText("");
    std::string shown;
    for (char c : t) {
        // Looked up again for each letter because the text may be destroyed during a wait; the
        // loop then ends early, but the steps after it still run.
        sky::UiText* line = ObjectiveText.get();
        if (!line) break;
        sky::SoundSource* typing = line->entity().getComponent<sky::SoundSource>();
        if (typing && !typing->isPlaying()) typing->play();
        shown += c;
        line->setText(shown);
        co_await sky::wait::fixedStep();
    }
    if (*SingleObj) {
        setButtonInteractable(true);
        *SingleObj = false;
    }
    *currentObjective += 1;
    if (*currentObjective >= count()) {
        // With WaitBeforeDisplay at 2, the last sentence stays up 4 seconds, and ShowingObj stays
        // set until the panel is hidden.
        co_await sky::wait::seconds(2 * WaitBeforeDisplay);
        if (sky::Entity* panel = Objective.get()) panel->setActive(false);
    }
    *ShowingObj = false;
}

sky::Routine LevelObjective::AutoRoutine() {
    for (int i = 0; i < count(); ++i) {
        const sky::RoutineHandle typing = startRoutine(TypeObjective(Objectives[static_cast<size_t>(i)]));
        co_await sky::wait::routine(typing);
        co_await sky::wait::seconds(WaitBeforeDisplay);
    }
}

sky::Routine LevelObjective::ManualRoutine() {
    if (*ShowingObj) {
        auto shown = [this] { return !*ShowingObj; };
        // currentObjective is read after this wait, so the sentence chosen follows the one just
        // typed.
        co_await sky::wait::until(shown);
        co_await sky::wait::seconds(WaitBeforeDisplay);
    }
    // Past the last sentence there is nothing left to request.
    if (*currentObjective >= count()) co_return;
    startRoutine(TypeObjective(Objectives[static_cast<size_t>(*currentObjective)]));
}
