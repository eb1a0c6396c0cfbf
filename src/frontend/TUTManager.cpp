#include "frontend/TUTManager.h"

#include "hero/ZazavoUIManager.h"
#include "hero/vClimbManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/VirtualButton.h"
#include "state/GameConstants.h"

SKY_METHODS(TUTManager) {
    m.add("StartTUT", &TUTManager::StartTUT);
}

namespace {
bool tutorialDone() { return sky::engine().prefs().hasKey(GameConstants::TutorialDonePref); }

// A climb finished at the top lets the current step go on.
void climbedOut() {
    TUTManager* tut = TUTManager::instance;
    if (!tut || !*tut->TUTActive) return;
    if (TutElement* step = tut->CurrentElement()) step->AutoContinue = true;
}
} // namespace

void TUTManager::awake() {
    ZazavoUIManager::tutorialActive = &TUTManager::running;
    vClimbManager::tutorialAutoContinue = &climbedOut;
}

void TUTManager::start() {
    instance = this;
    if (!tutorialDone() && AutoStart) runTutorial();
}

void TUTManager::onDestroy() {
    if (instance == this) instance = nullptr;
}

bool TUTManager::running() { return instance && *instance->TUTActive; }

TutElement* TUTManager::CurrentElement() {
    const int i = *current_;
    return i >= 0 && i < static_cast<int>(UIElements.size()) ? &UIElements[static_cast<size_t>(i)] : nullptr;
}

void TUTManager::StartTUT() {
    if (tutorialDone()) return;
    // A second start while it runs would walk the steps twice at once.
    if (routine_->running()) return;
    for (auto& hidden : hideUI)
        if (hidden) hidden->setActive(false);
    runTutorial();
}

void TUTManager::runTutorial() { *routine_ = startRoutine(TutorialRoutine()); }

sky::Routine TUTManager::TutorialRoutine() {
    for (TutElement& e : UIElements)
        if (e.UIElement) e.UIElement->setActive(false);
    TUTActive = true;
    for (int i = 0; i < static_cast<int>(UIElements.size()); ++i) {
        const float startWait = UIElements[static_cast<size_t>(i)].waitAtStart;
        if (startWait > 0) co_await sky::wait::seconds(startWait);
        current_ = i;
        waiting = true;
        startRoutine(StepDisplay(i));
        auto actionDone = [this] { return !*waiting; };
        co_await sky::wait::until(actionDone);
        ElementCompletion(UIElements[static_cast<size_t>(i)]);
        auto mayGoOn = [this, i] { return UIElements[static_cast<size_t>(i)].AutoContinue; };
        co_await sky::wait::until(mayGoOn);
    }
    TUTCompletionEvent.raise();
    TUTActive = false;
    sky::engine().prefs().setInt(GameConstants::TutorialDonePref, 1);
}

sky::Routine TUTManager::StepDisplay(int step) {
    TutElement& e = UIElements[static_cast<size_t>(step)];
    if (e.UIElement) e.UIElement->setActive(true);
    e.OnStart.raise();
    if (e.waitForMSG > 0) co_await sky::wait::seconds(e.waitForMSG);
    // The player may have acted during the wait: the message of a finished step would freeze the
    // game with nothing left to release it.
    if (*current_ != step || !*waiting) co_return;
    if (MSG_Txt) MSG_Txt->setText(e.MSGText);
    if (MSG) MSG->setActive(true);
    if (e.Pause) sky::clock().setTimeScale(0);
}

void TUTManager::ElementCompletion(TutElement& elmnt) {
    elmnt.OnComplete.raise();
    if (MSG) MSG->setActive(false);
}

void TUTManager::CompleteAction(sky::Transform* sendor) {
    if (!sendor) {
        sky::log::warn("TUTManager: an action report without a control is ignored");
        return;
    }
    if (tutorialDone()) return;
    if (sendor != &transform()) {
        for (const auto& used : *usedElements)
            if (used.get() == sendor) return;
        usedElements->emplace_back(sendor);
    }
    if (!*TUTActive) return;
    sky::clock().setTimeScale(1);
    waiting = false;
}

bool TUTManager::measure(const sky::Ref<sky::Entity>& control, const char* axisX, const char* axisY, bool bothAxes,
                         float& held, float needed) {
    if (control && !control->activeInHierarchy()) return false;
    const bool x = sky::input().axis(axisX) != 0, y = sky::input().axis(axisY) != 0;
    if (bothAxes ? x && y : x || y) held += sky::clock().deltaTime();
    return held > needed;
}

// Both measurements run from the start of the tutorial (or from their control's reveal), whichever
// step is on, and report once. The drag must move both ways at once (a look round, not a flick
// sideways); the stick only has to be off centre, since a key or a gamepad stick past its dead zone
// pushes exactly straight and would otherwise never count.
void TUTManager::update() {
    if (!*TUTActive) return;
    if (!*TouchDone && measure(TouchArea, "Mouse X", "Mouse Y", true, *touchTime, TouchInputTime)) {
        CompleteAction(&transform());
        TouchDone = true;
    }
    if (!*JoyStickDone && measure(JoyStick, "Horizontal", "Vertical", false, *jsTime, JoyStickTime)) {
        CompleteAction(&transform());
        JoyStickDone = true;
    }
}

void TUTManager::reportsOnPress(sky::VirtualButton& control) {
    sky::Ref<sky::Transform> t(&control.transform());
    control.onPressed.bindFunction([t] {
        if (instance && t) instance->CompleteAction(t.get());
    });
}

void TUTManager::reportsOnClick(sky::UiButton& control) {
    sky::Ref<sky::Transform> t(&control.transform());
    control.onClick.bindFunction([t] {
        if (instance && t) instance->CompleteAction(t.get());
    });
}
