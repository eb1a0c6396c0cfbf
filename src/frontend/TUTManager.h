#pragma once
#include <vector>

#include "frontend/TutElement.h"
#include "platform/Behaviour.h"
#include "platform/Entity.h"
#include "platform/Fresh.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/SceneEvent.h"
#include "platform/Transform.h"
#include "platform/ui/UiText.h"

namespace sky {
class UiButton;
class VirtualButton;
}

// The first-run tutorial: walks through its steps in order, each revealing one control with a
// message, freezing the game where marked, waiting for the player's action and then for the step's
// continue condition. Controls report their action once each; the camera drag and the stick push
// are measured here. At the end "TUTDone" is written and the tutorial never runs again; a scene
// load before that starts it over from the first step.
class TUTManager : public sky::Behaviour {
    SKY_COMPONENT(TUTManager, sky::Behaviour)
public:
    static inline TUTManager* instance = nullptr;

    std::vector<TutElement> UIElements;
    // Start by itself when the scene starts (otherwise StartTUT starts it).
    bool AutoStart = false;
    // Seconds the camera drag and the stick push must last.
    float TouchInputTime = 2;
    float JoyStickTime = 1;
    // Optional: the camera touch area and the stick. When set, a measurement runs only while its
    // control is shown, so a drag or push made before its step reveals it is not used up early
    // (it would complete another step, and its own would then wait for ever).
    sky::Ref<sky::Entity> TouchArea;
    sky::Ref<sky::Entity> JoyStick;
    sky::Ref<sky::Entity> MSG;
    sky::Ref<sky::UiText> MSG_Txt;
    sky::SceneEvent TUTCompletionEvent;
    // Hidden when the tutorial is started on request.
    std::vector<sky::Ref<sky::Entity>> hideUI;

    // Runtime.
    sky::Fresh<bool> waiting;
    sky::Fresh<bool> TUTActive;
    sky::Fresh<std::vector<sky::Ref<sky::Transform>>> usedElements;
    sky::Fresh<bool> JoyStickDone;
    sky::Fresh<bool> TouchDone;
    sky::Fresh<float> touchTime;
    sky::Fresh<float> jsTime;

    // The step on screen (or none before the first).
    TutElement* CurrentElement();

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    void StartTUT();
    // A control reports that the player did its action; the manager reports the measured ones
    // with its own transform.
    void CompleteAction(sky::Transform* sendor);
    void ElementCompletion(TutElement& elmnt);

    // Scene wiring: the control reports to the loaded scene's tutorial when pressed (clicked).
    static void reportsOnPress(sky::VirtualButton& control);
    static void reportsOnClick(sky::UiButton& control);
    // The tutorial is running (read by the HUD and the climb).
    static bool running();

private:
    sky::Routine TutorialRoutine();
    sky::Routine StepDisplay(int step);
    void runTutorial();
    static bool measure(const sky::Ref<sky::Entity>& control, const char* axisX, const char* axisY, bool bothAxes,
                        float& held, float needed);

    sky::Fresh<int> current_{-1};
    sky::Fresh<sky::RoutineHandle> routine_;
};
