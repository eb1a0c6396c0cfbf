#pragma once
#include <string>

#include "platform/Entity.h"
#include "platform/Ref.h"
#include "platform/SceneEvent.h"

// One step of the tutorial, edited in the scene: the control it reveals, its message, whether it
// freezes the game, and its continue condition.
struct TutElement {
    sky::Ref<sky::Entity> UIElement;
    std::string MSGText;
    // Seconds of scaled time before the step begins.
    float waitAtStart = 0;
    // Seconds between revealing the control and showing the message.
    float waitForMSG = 0;
    // Freeze the game (time scale 0) once the message shows; the step's action releases it.
    bool Pause = false;
    // The continue condition: true goes on at once after the action, false waits until something
    // (a place reached, a climb finished) sets it.
    bool AutoContinue = true;
    sky::SceneEvent OnStart;
    sky::SceneEvent OnComplete;
};
