#pragma once
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Entity.h"
#include "platform/Fresh.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/ui/UiText.h"

// Types objective sentences into an on-screen panel, one letter per physics step with a typing
// sound: all of them in sequence (Auto) or one per request (Manual).
class LevelObjective : public sky::Behaviour {
    SKY_COMPONENT(LevelObjective, sky::Behaviour)
public:
    // Persisted in scene data: the numbers are fixed.
    enum class D_On : int { OnStart = 0, OnEvent = 1 };
    enum class D_Type : int { Auto = 0, Manual = 1 };

    D_On DisplayOn = D_On::OnStart;
    D_Type DisplayType = D_Type::Auto;
    float WaitBeforeDisplay = 2;
    std::vector<std::string> Objectives;
    // The panel; the first button among its descendants is held off while a single sentence types.
    sky::Ref<sky::Entity> Objective;
    // Where the sentence is typed; its entity's sound source plays the typing sound.
    sky::Ref<sky::UiText> ObjectiveText;
    sky::Fresh<int> currentObjective;
    sky::Fresh<bool> ShowingObj;
    sky::Fresh<bool> SingleObj;

    void ShowCurrentObjective();
    void ShowObective(std::string s);
    void ShowCurrentObective();

    void start() override;

private:
    sky::Routine TypeObjective(std::string t);
    sky::Routine AutoRoutine();
    sky::Routine ManualRoutine();
    void setButtonInteractable(bool on);
    int count() const { return static_cast<int>(Objectives.size()); }
};
