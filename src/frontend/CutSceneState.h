#pragma once
#include <string>
#include <vector>

#include "platform/Entity.h"
#include "platform/Ref.h"
#include "platform/SceneEvent.h"

// One subtitle line of a shot.
struct StateText {
    // Seconds the fully typed line stays.
    float TimeToShow = 2;
    // Seconds of pause before the typing starts.
    float TimeBeforeShow = 0;
    std::string sText;
};

// One shot of a cut scene: its camera is on for StateTime seconds; DoSomeThing fires
// DoSomeThingAfter seconds in (never, when that is past the shot's end).
struct CutSceneState {
    float StateTime = 3;
    float DoSomeThingAfter = 0;
    sky::Ref<sky::Entity> vCam;
    std::vector<StateText> texts;
    sky::SceneEvent DoSomeThing;
    sky::SceneEvent OnStart;
    sky::SceneEvent OnEnd;
};
