#pragma once
#include "app/HeadlessDriver.h"

namespace sky::app {

// The game's answers to the driver: how --level is applied and how scripted UI commands act.
HeadlessHooks programHooks();
// Scripted click, press, release, drag, swipe and advert commands on the UI toolkit.
ScriptUiActions scriptUiActions();

} // namespace sky::app
