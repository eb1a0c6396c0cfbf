#pragma once
#include "app/HeadlessDriver.h"

namespace sky::app {

// The game's answers to the driver: how --level is applied and how scripted UI commands act.
HeadlessHooks programHooks();

} // namespace sky::app
